/*
 * Shows the run's message cards: a text, an optional day, and reward lines that pop in below. Most
 * showing methods set background and message, then start Grow, whose callback adds the lines once
 * the card has settled. Creating a line also records it, so the card's height follows the count
 * and recycling can return the rows to the pool. Some adders change the hero or send events while
 * others only display, so the caller chooses between granting and showing. Lucky days roll on the
 * card's own threshold table; travel days run as a coroutine that waits for a mini-game's result.
 */
#include "run/events/ui_level_event_info.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "battle/sim/character_base.h"
#include "core/atlas/atlas_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/pool/pool_manager.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/levels/level_data.h"
#include "data/managers/collection_manager.h"
#include "data/managers/level_manager.h"
#include "data/managers/talent_manager.h"
#include "data/skills/skill_data.h"
#include "data/tables/level_tables.h"
#include "data/tables/traveler_tables.h"
#include "engine/assets/data_folder.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "run/minigames/ui_adv_lucky_treasure.h"
#include "run/minigames/ui_adv_treasure_dig.h"
#include "run/run_ui_helpers.h"
#include "run/screen/ui_battle_scene.h"
#include "run/skills/ui_choose_skill.h"

namespace Ostrel {

namespace {

constexpr std::string_view kLuckyTablePath = "Templates/UILevelEventInfo.json";
constexpr float kBaseHeight = 150;
// The card's texts keep clear of its frame's rim.
constexpr float kTextInset = 64;
// The index is the card's mood: 0 plain, 1 bad luck, 2 minor win, 3 big win.
constexpr const char* kCards[] = {"Img_gobattle_card0", "Img_gobattle_card1", "Img_gobattle_card2",
                                  "Img_gobattle_card3"};


using run_ui::Localized;

// The localized key with its "XX" replaced by value.
std::string Fill(std::string_view key, const std::string& value) {
  // A text without "XX" comes back unchanged, so the value then does not appear at all.
  std::string text = Localized(key);
  if (auto at = text.find("XX"); at != std::string::npos) text.replace(at, 2, value);
  return text;
}

// Takes the reward's table record when there is one and a bare record otherwise, then sets the
// amount to n. The result is not null, which lets ShowTravelMsg multiply GoldReward's amount
// without a check.
std::shared_ptr<RewardData> Make(RewardID id, int n) {
  DataManager* tables = GameEntry::Data();
  std::shared_ptr<RewardData> reward = tables ? tables->GetRewardData(id) : nullptr;
  if (!reward) reward = std::make_shared<RewardData>(id, n);
  reward->Reward = n;
  return reward;
}

// An ID that does not parse becomes None, which falls into the default branches of the switches
// below.
RewardID IdOf(const RewardData& reward) { return ParseId<RewardID>(reward.ID).value_or(RewardID::None); }

// The colour format of a chest or treasure-coin line; empty for other rewards.
std::string_view ChestFormat(RewardID id) {
  // The empty result doubles as the test for rewards that get no chest line; AddChestLine and both
  // battle-result cards rely on it.
  switch (id) {
    case RewardID::青铜宝箱: return "<color=#ffffff>{0} +{1}</color>";
    case RewardID::白银宝箱: return "<color=#6ed9ff>{0} +{1}</color>";
    case RewardID::黄金宝箱: return "<color=#ffea61>{0} +{1}</color>";
    case RewardID::宠物宝箱: return "<color=#ff9520>{0} +{1}</color>";
    case RewardID::钻石宝箱: return "<color=#ff442f>{0} +{1}</color>";
    case RewardID::宝藏银币: return "<color=#ffffff>{0} +{1}</color>";
    default: return {};
  }
}

std::string FormatChest(std::string_view format, const std::string& name, int amount) {
  std::string text(format);
  if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, name);
  if (auto at = text.find("{1}"); at != std::string::npos) text.replace(at, 3, std::to_string(amount));
  return text;
}

void ReadKeys(const nlohmann::json& row, const char* field, std::vector<std::string>& into) {
  // A missing or non-array field leaves the list empty, and entries that are not strings are
  // skipped. Neither fails the table; GetMsg turns an empty list into an empty text.
  if (auto it = row.find(field); it != row.end() && it->is_array())
    for (const auto& key : *it)
      if (key.is_string()) into.push_back(key.get<std::string>());
}

}  // namespace

// ------------------------------------------------------------------ the lucky table

std::optional<std::vector<LuckyEventData>> ParseLuckyEventDatas(std::string_view text, std::string_view source) {
  // All or nothing: one bad row rejects the whole table. Rows keep their order from the text,
  // which matters because RollLuckyEvent takes the first match and ShowTravelMsg picks rows by
  // position.
  std::optional<nlohmann::json> json = engine::ParseJson(text, source);
  if (!json) return std::nullopt;
  if (!json->is_array()) {
    engine::log::Errorf("{}: 幸运事件表应为数组", source);
    return std::nullopt;
  }
  std::vector<LuckyEventData> rows;
  for (std::size_t i = 0; i < json->size(); ++i) {
    const nlohmann::json& row = (*json)[i];
    // For a row that is not an object both iterators are set to end(), so the single test below
    // covers that case together with missing or mistyped fields.
    const auto type = row.is_object() ? row.find("Type") : row.end();
    const auto threshold = row.is_object() ? row.find("Probability") : row.end();
    if (type == row.end() || !type->is_string() || threshold == row.end() || !threshold->is_number()) {
      engine::log::Errorf("{}: 第{}行缺少Type或Probability", source, i + 1);
      return std::nullopt;
    }
    LuckyEventData data;
    const std::string name = type->get<std::string>();
    if (name == "Normal") data.Type = LuckyEventType::Normal;
    else if (name == "BadLuck") data.Type = LuckyEventType::BadLuck;
    else if (name == "MinorWin") data.Type = LuckyEventType::MinorWin;
    else if (name == "BigWin") data.Type = LuckyEventType::BigWin;
    else {
      engine::log::Errorf("{}: 第{}行的Type“{}”不是LuckyEventType", source, i + 1, name);
      return std::nullopt;
    }
    // This is the upper bound of a roll, not the row's own chance; see RollLuckyEvent.
    data.Probability = threshold->get<float>();
    ReadKeys(row, "ExpKeys", data.ExpKeys);
    ReadKeys(row, "AtkKeys", data.AtkKeys);
    ReadKeys(row, "HpKeys", data.HpKeys);
    ReadKeys(row, "DefKeys", data.DefKeys);
    ReadKeys(row, "RecoveryHpKeys", data.RecoveryHpKeys);
    ReadKeys(row, "GetSkillKeys", data.GetSkillKeys);
    rows.push_back(std::move(data));
  }
  return rows;
}

const std::vector<LuckyEventData>& DefaultLuckyEventDatas() {
  // Loaded on first use and kept for the rest of the program, so a missing or rejected table stays
  // empty and is not read again.
  static const std::vector<LuckyEventData> table = [] {
    std::optional<std::string> text = engine::DataFolder::ReadText(kLuckyTablePath);
    if (!text) {
      engine::log::Errorf("{}: 找不到幸运事件表", kLuckyTablePath);
      return std::vector<LuckyEventData>{};
    }
    std::vector<LuckyEventData> rows = ParseLuckyEventDatas(*text, kLuckyTablePath)
                                           .value_or(std::vector<LuckyEventData>{});
    // Without a row every lucky day would roll nothing, silently.
    if (rows.empty()) engine::log::Errorf("{}: 幸运事件表没有可用的行", kLuckyTablePath);
    return rows;
  }();
  return table;
}


// ------------------------------------------------------------------ templates

engine::GameObject* UILevelEventRewardItem::BuildTemplate(engine::GameObject* parent) {
  // The row is 6 units lower than kLineHeight because the reward list puts a gap of 6 between
  // rows; row and gap together make the kLineHeight that FitHeight counts.
  auto root = Build(parent, std::string(Name))
                  .Size(UILevelEventInfo::kWidth - 2 * kTextInset, UILevelEventInfo::kLineHeight - 6);
  auto* item = root.Add<UILevelEventRewardItem>();
  root.Child("imgIcon",
             [&](UINode& i) {
               i.Anchor(0, 0.5f).Pivot(0, 0.5f).At(0, 0).Size(44, 44).Image().NoRaycast().Bind(item->imgIcon);
             })
      .Child("txtReward", [&](UINode& t) {
        t.Stretch(56, 0, 0, 0)
            .Text("", 30, engine::ui::TextAnchor::MiddleLeft)
            .BestFit(18, 30)
            .TextColor(engine::Color::White())
            .NoRaycast()
            .Bind(item->txtReward);
      });
  return root.go();
}

void UILevelEventRewardItem::Init(std::shared_ptr<::Ostrel::RewardData> reward, const std::string& msg, float scaleTime,
                                  float delay) {
  // Starts invisible at scale 0, so the row already takes part in the card's height while it waits
  // for its delay to pop in.
  transform()->set_localScale(engine::Vec3(0, 0, 1));
  RewardData = std::move(reward);
  if (txtReward) txtReward->set_text(msg);
  if (imgIcon && RewardData && GameEntry::Atlas())
    if (const auto* sprite = GameEntry::Atlas()->LoadSprite(AtlasType::IconAtlas, RewardData->IconName))
      imgIcon->set_sprite(sprite);
  engine::DOScale(transform(), 1.0f, scaleTime).SetDelay(delay).SetEase(engine::Ease::OutBack);
}

engine::GameObject* UILevelEventInfo::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(kWidth, kBaseHeight).Image(kCards[0]).NoRaycast();
  auto* card = root.Add<UILevelEventInfo>();
  card->imgBg = root.Get<engine::ui::Image>();
  root.Child("objDay",
             [&](UINode& d) {
               d.Anchor(0, 1).Pivot(0, 1).At(kTextInset, -10).Size(360, 44).Bind(card->objDay);
               d.Child("txtDay", [&](UINode& t) {
                 t.Stretch()
                     .Text("", 32, engine::ui::TextAnchor::MiddleLeft)
                     .TextColor({0.98f, 0.8f, 0.3f, 1})
                     .NoRaycast()
                     .Bind(card->txtDay);
               });
             })
      .Child("objLine",
             [&](UINode& l) {
               // Starts 52 below the top and is 90 high, so it ends at 142, exactly where the
               // reward list begins (150 - 8).
               l.Anchor(0, 1).Pivot(0, 1).At(kTextInset, -52).Size(kWidth - 2 * kTextInset, 90).Bind(card->objLine);
               l.Child("txtMsg", [&](UINode& t) {
                 t.Stretch()
                     .Text("", 32, engine::ui::TextAnchor::UpperLeft)
                     .BestFit(18, 32)
                     .TextColor(engine::Color::White())
                     .NoRaycast()
                     .Bind(card->txtMsg);
               });
             })
      .Child("objReward", [&](UINode& r) {
        // Built with height 0 and its top edge as pivot, so the rows run downwards into the space
        // FitHeight adds under the base height.
        r.Anchor(0, 1)
            .Pivot(0, 1)
            .At(kTextInset, -kBaseHeight + 8)
            .Size(kWidth - 2 * kTextInset, 0)
            .VLayout(6, engine::ui::TextAnchor::UpperLeft)
            .KeepChildSizes()
            .Bind(card->objReward);
      });
  // The stamps of the lucky outcomes, at the right of the day's row: the
  // message starts below it.
  auto stamp = [&](const char* name, const char* label, engine::Color color, engine::RectTransform*& into) {
    // Stamps are built at scale 0, which is how they are hidden; ShowStamp sets scale 1 and Reset
    // puts 0 back.
    root.Child(name, [&](UINode& s) {
      s.Anchor(1, 1).Pivot(1, 1).At(-20, -8).Size(180, 42).Scale(0).Image().Color(color).NoRaycast().Bind(into);
      s.Child("Label", [&](UINode& t) { t.Stretch(6, 2, 6, 2).LocText(label, 30).BestFit(16, 30).Bold().NoRaycast(); });
    });
  };
  stamp("transBigWin", "大吉", {0.85f, 0.2f, 0.15f, 1}, card->transBigWin);
  stamp("transMinorWin", "小吉", {0.9f, 0.55f, 0.1f, 1}, card->transMinorWin);
  stamp("transBadLuck", "霉运", {0.35f, 0.35f, 0.4f, 1}, card->transBadLuck);
  // Gives the template the same hidden state that a recycled card has.
  card->Reset();
  return root.go();
}

void UILevelEventInfo::OnCreated() {
  // Each card keeps its own copy: a big win re-tunes only this card's rolls.
  if (LuckyEventDatas.empty()) LuckyEventDatas = DefaultLuckyEventDatas();
}

// ------------------------------------------------------------------ reward makers

std::shared_ptr<RewardData> UILevelEventInfo::ExpReward(int n) { return Make(RewardID::经验, n); }
std::shared_ptr<RewardData> UILevelEventInfo::AtkReward(int n) { return Make(RewardID::攻击力, n); }
std::shared_ptr<RewardData> UILevelEventInfo::DefReward(int n) { return Make(RewardID::防御力, n); }
std::shared_ptr<RewardData> UILevelEventInfo::HpReward(int n) { return Make(RewardID::生命值, n); }
std::shared_ptr<RewardData> UILevelEventInfo::RecoveryHpReward(int n) { return Make(RewardID::生命值恢复, n); }

std::shared_ptr<RewardData> UILevelEventInfo::GoldReward() {
  DataManager* tables = GameEntry::Data();
  // The table value and the talent bonus are cut to whole coins separately: 205 coins with a bonus
  // of 15 percent gives 205 + 30 = 235, the 0.75 being dropped.
  const float c = tables ? std::trunc(static_cast<float>(tables->GetCoinValue(CoinID::事件大吉))) : 0.0f;
  const TalentManager* talents = GameEntry::Talent();
  const float bonus = talents ? talents->LuckyCoinUp() : 0.0f;
  return Make(RewardID::金币, static_cast<int>(c) + static_cast<int>(bonus * c / 100.0f));
}

std::string UILevelEventInfo::ChangeLineText(RewardID id, int amount) {
  // The sign selects the text and the number is printed without it: -10 for recovery picks the
  // "lost" text with "10%". Zero counts as a loss, and other rewards get an empty line.
  const bool up = amount > 0;
  const std::string percent = std::to_string(std::abs(amount)) + "%";
  switch (id) {
    case RewardID::攻击力: return Fill(up ? "攻击+x" : "攻击-x", percent);
    case RewardID::防御力: return Fill(up ? "防御+x" : "防御-x", percent);
    case RewardID::生命值: return Fill(up ? "生命+x" : "生命-x", percent);
    case RewardID::生命值恢复: return Fill(up ? "恢复x生命" : "失去x生命", percent);
    default: return {};
  }
}

// ------------------------------------------------------------------ lines

UILevelEventRewardItem* UILevelEventInfo::CreateRewardItem(float delay) {
  // Adds an empty row, which the caller fills through Init. Returns null without a pool or a free
  // row; callers then skip the line but still apply the reward.
  PoolManager* pool = GameEntry::Pool();
  auto* item = pool ? pool->CreateObj<UILevelEventRewardItem>(objReward) : nullptr;
  if (!item) return nullptr;
  // Rows are ordered by sibling position, so each new one is moved to the end of the list.
  item->transform()->SetAsLastSibling();
  _rewardItems.push_back(item);
  FitHeight();
  // The list is laid out again when the row's own pop-in starts.
  UtilExtension::Delay2Do(this, delay, [this] {
    if (objReward) engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(objReward);
  });
  return item;
}

void UILevelEventInfo::FitHeight() {
  // Counts rows that are still waiting at scale 0, so a card with three staggered lines takes its
  // full height as soon as they are created. The parent list and the battle screen are then told,
  // since cards below have to move.
  const float lines = static_cast<float>(_rewardItems.size());
  transform()->set_sizeDelta({kWidth, kBaseHeight + lines * kLineHeight});
  if (engine::RectTransform* list = transform()->parent()) engine::ui::LayoutRebuilder::MarkLayoutForRebuild(list);
  UIManager* ui = GameEntry::UI();
  if (UIBattleScene* run = ui ? ui->GetUI<UIBattleScene>() : nullptr) run->OnCardGrew(*this);
}

// Pass needSend as false where the experience is granted elsewhere. The event goes out at once,
// not after delay, and even when no row could be created.
void UILevelEventInfo::AddExp(std::shared_ptr<RewardData> reward, float delay, bool needSend) {
  if (!reward) return;
  if (UILevelEventRewardItem* item = CreateRewardItem(delay))
    item->Init(reward, Fill("经验+x", UtilExtension::int2String(reward->Reward)), _scaleTime, delay);
  if (needSend) EventManager::Send(EventID::AddBattleExp, MakeEventArgs(reward->Reward));
}

void UILevelEventInfo::AddGold(std::shared_ptr<RewardData> reward, float delay, bool needAdd, bool grant) {
  if (!reward) return;
  if (UILevelEventRewardItem* item = CreateRewardItem(delay))
    item->Init(reward, Fill("获得金币+x", UtilExtension::int2String(reward->Reward)), _scaleTime, delay);
  // needAdd and grant are separate switches: this one announces the gold to the run, the other
  // pays it through the data manager. Gold of a lucky day's big win sets both.
  if (needAdd) EventManager::Send(EventID::AddBattleGold, MakeEventArgs(reward->Reward));
  // Like the big win's mini-game prizes, it goes to the wallet and not into
  // the run's totals (which the settlement's advert grants again).
  if (grant && reward->Reward > 0)
    if (DataManager* tables = GameEntry::Data()) tables->AddReward(*reward);
}

// Display only. The four adders below call this and then change the hero, so use it directly when
// the change was already made.
void UILevelEventInfo::AddChangeLine(std::shared_ptr<RewardData> reward, float delay, RewardID id) {
  if (!reward) return;
  if (UILevelEventRewardItem* item = CreateRewardItem(delay))
    item->Init(reward, ChangeLineText(id, reward->Reward), _scaleTime, delay);
}

void UILevelEventInfo::AddAtk(std::shared_ptr<RewardData> reward, float delay) {
  AddChangeLine(reward, delay, RewardID::攻击力);
  // Rewards hold whole percents while the attribute call takes a fraction: 7 becomes 0.07 and -5
  // becomes -0.05. Without a player the line shows but nothing changes.
  if (reward && _player) _player->ChangeAttributeData(AttributeID::攻击力, static_cast<float>(reward->Reward) / 100.0f);
}

void UILevelEventInfo::AddDef(std::shared_ptr<RewardData> reward, float delay) {
  AddChangeLine(reward, delay, RewardID::防御力);
  if (reward && _player) _player->ChangeAttributeData(AttributeID::防御, static_cast<float>(reward->Reward) / 100.0f);
}

void UILevelEventInfo::AddMaxHp(std::shared_ptr<RewardData> reward, float delay) {
  AddChangeLine(reward, delay, RewardID::生命值);
  if (reward && _player) _player->ChangeAttributeData(AttributeID::生命, static_cast<float>(reward->Reward) / 100.0f);
}

void UILevelEventInfo::AddHp(std::shared_ptr<RewardData> reward, float delay) {
  AddChangeLine(reward, delay, RewardID::生命值恢复);
  // Unlike the attribute adders this passes the whole percent, so a reward of 25 is handed on as
  // 25, and the bad-luck card's -10 takes health away.
  if (reward && _player) _player->RecoveryHpByMaxHp(static_cast<float>(reward->Reward));
}

void UILevelEventInfo::AddChestLine(const RewardData& reward, float delay) {
  const RewardID id = IdOf(reward);
  const std::string_view format = ChestFormat(id);
  if (format.empty()) return;
  // The coin's ID is printed as it stands, while chest IDs are looked up as localization keys.
  const std::string name = id == RewardID::宝藏银币 ? reward.ID : Localized(reward.ID);
  if (UILevelEventRewardItem* item = CreateRewardItem(delay))
    item->Init(std::make_shared<RewardData>(reward), FormatChest(format, name, reward.Reward), _scaleTime, delay);
}

// ------------------------------------------------------------------ card kinds

void UILevelEventInfo::SetBackground(int index) {
  // The limit of 3 matches the four entries of kCards; raise both together.
  if (!imgBg || index < 0 || index > 3) return;
  if (AtlasManager* atlas = GameEntry::Atlas())
    if (const auto* sprite = atlas->LoadSprite(AtlasType::BattleAtlas, kCards[index])) imgBg->set_sprite(sprite);
}

void UILevelEventInfo::SetMessage(const std::string& msg) {
  message_ = msg;
  if (objLine) objLine->SetActive(true);
  if (txtMsg) txtMsg->set_text(msg);
}

void UILevelEventInfo::Grow(float from, float scale, std::function<void()> settled) {
  transform()->set_localScale(engine::Vec3(from, from, 1));
  // The tween runs with or without a callback. The callback is dropped when the card was destroyed
  // or went back to the pool before the 0.25 seconds passed, so rewards tied to it are then not
  // applied.
  engine::Tween grow = engine::DOScale(transform(), scale, 0.25f).SetEase(engine::Ease::OutBack);
  if (!settled) return;
  engine::Weak<UILevelEventInfo> self(this);
  grow.OnComplete([self, f = std::move(settled)] {
    if (UILevelEventInfo* card = self.Get(); card && card->IsActive) f();
  });
}

void UILevelEventInfo::ShowStamp(engine::RectTransform* stamp) {
  if (stamp) stamp->set_localScale(engine::Vec3(1, 1, 1));
}

// Leaves the day row as it is, which on a fresh or recycled card means hidden.
void UILevelEventInfo::JustShowMsgInfo(const std::string& msg) {
  SetBackground(0);
  SetMessage(msg);
  Grow(transform()->localScale().x, 1);
}

// A day of 0 or less hides the day row and clears its text.
void UILevelEventInfo::ShowMsgInfo(int day, const std::string& msg, float scale) {
  if (objDay) objDay->SetActive(day > 0);
  if (txtDay) txtDay->set_text(day > 0 ? Fill("天x", std::to_string(day)) : std::string());
  SetBackground(0);
  SetMessage(msg);
  Grow(transform()->localScale().x, scale);
}

void UILevelEventInfo::ShowGetSkillInfo(const SkillData& skill) {
  JustShowMsgInfo(Fill("你学习了技能x", skill.Name()));
}

void UILevelEventInfo::ShowLevelUpInfo(int level) { JustShowMsgInfo(Fill("你升到了x级", std::to_string(level))); }

// With apply set, the hero changes as the lines appear; without it they are display only.
// Experience is shown but not sent in either case.
void UILevelEventInfo::ShowChangeAttributeInfo(const std::string& msg, std::vector<std::shared_ptr<RewardData>> rewards,
                                               bool apply) {
  if (objReward) objReward->gameObject()->SetActive(true);
  SetBackground(0);
  SetMessage(msg);
  Grow(transform()->localScale().x, 1, [this, apply, list = std::move(rewards)] {
    // Lines start at 0, one and two _delayTime and so on. A null entry takes no time slot, but a
    // reward of an unlisted kind still does.
    float delay = 0;
    for (const auto& reward : list) {
      if (!reward) continue;
      const RewardID id = IdOf(*reward);
      switch (id) {
        case RewardID::经验: AddExp(reward, delay, false); break;
        case RewardID::攻击力: apply ? AddAtk(reward, delay) : AddChangeLine(reward, delay, id); break;
        case RewardID::防御力: apply ? AddDef(reward, delay) : AddChangeLine(reward, delay, id); break;
        case RewardID::生命值: apply ? AddMaxHp(reward, delay) : AddChangeLine(reward, delay, id); break;
        case RewardID::生命值恢复: apply ? AddHp(reward, delay) : AddChangeLine(reward, delay, id); break;
        default: break;
      }
      delay += _delayTime;
    }
  });
}

void UILevelEventInfo::ShowBattleResultRewad(UIBattleScene* ui, int exp,
                                             std::vector<std::shared_ptr<RewardData>> rewards, float scale) {
  (void)ui;
  if (objDay) objDay->SetActive(false);
  SetBackground(0);
  SetMessage(Localized("战斗胜利"));
  if (objReward) objReward->gameObject()->SetActive(true);
  // Every line only shows: the kills granted the rewards, and exp is what
  // the experience handler adds.
  Grow(transform()->localScale().x, scale, [this, exp, list = std::move(rewards)] {
    if (exp > 0) AddExp(ExpReward(exp), 0, false);
    // k is raised before use, so the first reward comes one _delayTime after the experience line,
    // also when there was no experience. Rewards without a line still use up a slot.
    int k = 0;
    for (const auto& reward : list) {
      if (!reward) continue;
      const RewardID id = IdOf(*reward);
      if (id == RewardID::金币) {
        AddGold(reward, static_cast<float>(++k) * _delayTime, true);
      } else if (!ChestFormat(id).empty()) {
        AddChestLine(*reward, static_cast<float>(++k) * _delayTime);
      } else {
        ++k;
      }
    }
  });
}

void UILevelEventInfo::ShowBattleResultRewadByTravel(const std::vector<std::shared_ptr<RewardData>>& rewards) {
  if (objDay) objDay->SetActive(false);
  SetBackground(0);
  SetMessage(Localized("战斗胜利"));
  if (objReward) objReward->gameObject()->SetActive(true);
  // No callback here: the lines are created at once while the card is still growing, all with
  // delay 0. Gold is not announced to the run, and treasure coins get no line, unlike in
  // ShowBattleResultRewad.
  Grow(transform()->localScale().x, 0.85f);
  for (const auto& reward : rewards) {
    if (!reward) continue;
    const RewardID id = IdOf(*reward);
    if (id == RewardID::金币) AddGold(reward, 0, false);
    else if (id != RewardID::宝藏银币 && !ChestFormat(id).empty()) AddChestLine(*reward, 0);
  }
}

void UILevelEventInfo::ShowBigWinMsg(const std::string& msg, std::shared_ptr<RewardData> reward, float scale) {
  if (objReward) objReward->gameObject()->SetActive(true);
  Grow(transform()->localScale().x, scale);
  ShowStamp(transBigWin);
  SetBackground(3);
  SetMessage(msg);
  // Shows the gold line without announcing it to the run.
  AddGold(std::move(reward), 0, false);
}

// ------------------------------------------------------------------ lucky days

std::string UILevelEventInfo::GetMsg(const std::vector<std::string>& keys) const {
  if (keys.empty()) return {};
  // The upper bound of Range is exclusive, so the index stays inside the list; the empty list had
  // to be ruled out first.
  return Localized(keys[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(keys.size())))]);
}

// Returns a pointer into the card's own table, so ReTuneAfterBigWin changes later rolls by writing
// through it.
LuckyEventData* UILevelEventInfo::GetLuckyEventData(LuckyEventType type) {
  for (LuckyEventData& row : LuckyEventDatas)
    if (row.Type == type) return &row;
  return nullptr;
}

// Thresholds are cumulative and the first row that reaches the roll wins, so rows must be in
// rising order. With 25, 50, 90 and 100, a roll of 25 takes the first row, 30 the second and 91
// the last. A roll above all thresholds finds nothing.
const LuckyEventData* UILevelEventInfo::RollLuckyEvent(int roll) const {
  for (const LuckyEventData& row : LuckyEventDatas)
    if (static_cast<float>(roll) <= row.Probability) return &row;
  return nullptr;
}

void UILevelEventInfo::ReTuneAfterBigWin() {
  LuckyEventData* minor = GetLuckyEventData(LuckyEventType::MinorWin);
  LuckyEventData* normal = GetLuckyEventData(LuckyEventType::Normal);
  LuckyEventData* bad = GetLuckyEventData(LuckyEventType::BadLuck);
  if (!minor) return;
  // Moves one step per big win, 60 to 70 to 80 to 90, and then stays. Because thresholds are
  // cumulative, raising this one narrows the band above it: if that band ends at 100, going from
  // 80 to 90 halves it from 20 rolls to 10. Tables with other values are left alone.
  if (minor->Probability == 80) {
    minor->Probability = 90;
    if (normal) normal->Probability = 25;
    if (bad) bad->Probability = 50;
  } else if (minor->Probability == 70) {
    minor->Probability = 80;
    if (bad) bad->Probability = 40;
  } else if (minor->Probability == 60) {
    minor->Probability = 70;
  }
}

LuckyEventType UILevelEventInfo::ShowLuckyInfo(int day, int luckyTimes, int digTimes,
                                               std::function<void(std::shared_ptr<RewardData>, int)> bigWinAction) {
  if (objDay) objDay->SetActive(true);
  if (txtDay) txtDay->set_text(Fill("天x", std::to_string(day)));
  SetBackground(0);
  if (objReward) objReward->gameObject()->SetActive(true);
  // Rolls a whole number from 1 to 100.
  const LuckyEventData* rolled = RollLuckyEvent(engine::Random::Range(1, 101));
  // With an empty table or a roll above the last threshold the card still appears, without a
  // message or reward, and reports a normal day.
  if (!rolled) {
    Grow(0, 1);
    return LuckyEventType::Normal;
  }
  // Copied, so the row stays as it was rolled while ShowBigWin changes the table.
  const LuckyEventData row = *rolled;
  switch (row.Type) {
    case LuckyEventType::Normal: {
      SetMessage(GetMsg(row.ExpKeys));
      const int exp = ExpPool[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(ExpPool.size())))];
      // On a normal day the experience is both shown and sent, and only after the card has
      // settled.
      Grow(0, 1, [this, exp] { AddExp(ExpReward(exp), 0, true); });
      return LuckyEventType::Normal;
    }
    case LuckyEventType::BadLuck: ShowBadLuck(row); return LuckyEventType::BadLuck;
    case LuckyEventType::MinorWin: ShowMinorWin(row); return LuckyEventType::MinorWin;
    case LuckyEventType::BigWin: ShowBigWin(row, luckyTimes, digTimes, std::move(bigWinAction)); break;
  }
  return LuckyEventType::BigWin;
}

void UILevelEventInfo::ShowBadLuck(const LuckyEventData& row) {
  SetBackground(1);
  // Five equal cases, two of them about maximum health, so that one is hit two times in five, by 5
  // or 10 percent. Recovery, attack and defence have one case each.
  switch (engine::Random::Range(0, 5)) {
    case 0:
      SetMessage(GetMsg(row.HpKeys));
      Grow(0, 1, [this] { AddMaxHp(HpReward(-5), 0); });
      break;
    case 1:
      SetMessage(GetMsg(row.HpKeys));
      Grow(0, 1, [this] { AddMaxHp(HpReward(-10), 0); });
      break;
    case 2:
      SetMessage(GetMsg(row.RecoveryHpKeys));
      Grow(0, 1, [this] { AddHp(RecoveryHpReward(-10), 0); });
      break;
    case 3:
      SetMessage(GetMsg(row.AtkKeys));
      Grow(0, 1, [this] { AddAtk(AtkReward(-5), 0); });
      break;
    default:
      SetMessage(GetMsg(row.DefKeys));
      Grow(0, 1, [this] { AddDef(DefReward(-5), 0); });
      break;
  }
}

void UILevelEventInfo::ShowMinorWin(const LuckyEventData& row) {
  if (CollectionManager* collection = GameEntry::Collection())
    collection->CompleteAchievement(CollectionAchievement::小吉事件, 1);
  SetBackground(2);
  // Also five equal cases: health, attack and defence gain 7 percent in one each, and the
  // remaining two heal 25 or 30 percent.
  switch (engine::Random::Range(0, 5)) {
    case 0:
      SetMessage(GetMsg(row.HpKeys));
      Grow(0, 1, [this] { AddMaxHp(HpReward(7), 0); });
      break;
    case 1:
      SetMessage(GetMsg(row.AtkKeys));
      Grow(0, 1, [this] { AddAtk(AtkReward(7), 0); });
      break;
    case 2:
      SetMessage(GetMsg(row.DefKeys));
      Grow(0, 1, [this] { AddDef(DefReward(7), 0); });
      break;
    case 3:
      SetMessage(GetMsg(row.RecoveryHpKeys));
      Grow(0, 1, [this] { AddHp(RecoveryHpReward(25), 0); });
      break;
    default:
      SetMessage(GetMsg(row.RecoveryHpKeys));
      Grow(0, 1, [this] { AddHp(RecoveryHpReward(30), 0); });
      break;
  }
}

void UILevelEventInfo::ShowBigWin(const LuckyEventData& row, int luckyTimes, int digTimes,
                                  std::function<void(std::shared_ptr<RewardData>, int)> bigWinAction) {
  if (CollectionManager* collection = GameEntry::Collection())
    collection->CompleteAchievement(CollectionAchievement::大吉事件, 1);
  // Affects the next roll of this card, since the current row was already chosen.
  ReTuneAfterBigWin();
  SetBackground(3);
  const LevelManager* levels = GameEntry::Level();
  // Mini-games are left out when more than two were already played, or when the player has passed
  // two levels or fewer. The roll then starts at 2: each of the four remaining outcomes has a
  // chance of 1 in 4 instead of 1 in 6.
  const bool noPanels = luckyTimes + digTimes > 2 || !levels || levels->PassedLevel() <= 2;
  const int outcome = engine::Random::Range(noPanels ? 2 : 0, 6);
  // Kept as a local because OnRecycle clears _player; the delayed skill choice uses this copy.
  CharacterBase* hero = _player;
  engine::Weak<UILevelEventInfo> self(this);
  // After the card settled, wait and run f while the card is still out.
  auto later = [this, self](float seconds, std::function<void()> f) {
    UtilExtension::Delay2Do(this, seconds, [self, g = std::move(f)] {
      if (UILevelEventInfo* card = self.Get(); card && card->IsActive) g();
    });
  };
  // Gold lines of a big win reach the wallet as they show.
  auto gold = [this](float delay) { AddGold(GoldReward(), delay, true, true); };
  switch (outcome) {
    case 0:
      if (objReward) objReward->gameObject()->SetActive(false);
      SetMessage(Localized("大吉老虎机1"));
      // The action is handed the prize with a number for its source: 1 for this game, 2 for the
      // dig in the next case. The card waits one second after settling before the panel opens.
      Grow(0, 1, [later, action = std::move(bigWinAction)] {
        later(1, [action] {
          UIAdvLuckyTreasure::Play([action](std::shared_ptr<RewardData> reward) {
            if (action) action(std::move(reward), 1);
          });
        });
      });
      break;
    case 1:
      if (objReward) objReward->gameObject()->SetActive(false);
      SetMessage(Localized(engine::Random::Range(0, 2) == 0 ? "大吉挖宝1" : "大吉挖宝2"));
      Grow(0, 1, [later, action = std::move(bigWinAction)] {
        later(1, [action] {
          UIAdvTreasureDig::Play([action](std::shared_ptr<RewardData> reward) {
            if (action) action(std::move(reward), 2);
          });
        });
      });
      break;
    case 2:
      SetMessage(GetMsg(row.GetSkillKeys));
      Grow(0, 1, [later, gold, hero] {
        gold(0);
        // The skill choice for the card's hero, as a level-up offers it.
        later(1, [hero] {
          auto record = std::make_shared<UIChooseSkillData>();
          record->CharacterBase = hero;
          if (UIManager* ui = GameEntry::UI()) ui->OpenUI<UIChooseSkill>(UILevel::PopUI, std::move(record));
        });
      });
      break;
    case 3:
      SetMessage(GetMsg(row.RecoveryHpKeys));
      Grow(0, 1, [this, gold] {
        AddHp(RecoveryHpReward(60), 0);
        // The gold line comes one step after the healing line, so the two do not pop in together.
        gold(_delayTime);
      });
      break;
    case 4:
      SetMessage(GetMsg(row.HpKeys));
      Grow(0, 1, [this, gold] {
        AddMaxHp(HpReward(21), 0);
        gold(_delayTime);
      });
      break;
    default:
      SetMessage(GetMsg(row.AtkKeys));
      Grow(0, 1, [this, gold] {
        AddAtk(AtkReward(21), 0);
        gold(_delayTime);
      });
      break;
  }
}

// ------------------------------------------------------------------ travel days

engine::Routine UILevelEventInfo::ShowTravelMsg(int luckyTimes, int digTimes, int day, const DailyData* data,
                                                std::function<void(std::shared_ptr<RewardData>, int)> action,
                                                int multiple, std::function<void(int, int)> luckyAction) {
  // Shared with the panel's result, which may come after this card is gone.
  struct Report {
    // Source of the reward: 1 lucky treasure, 2 dig, 3 battle. With 0 the report does not multiply
    // the amount.
    int type = 0;
    // Starts true so that days without a mini-game pass the wait at the end straight away.
    bool complete = true;
    int multiple = 1;
    std::function<void(std::shared_ptr<RewardData>, int)> action;
  };
  auto state = std::make_shared<Report>();
  state->multiple = multiple;
  state->action = std::move(action);
  auto report = [state](std::shared_ptr<RewardData> reward) {
    // With multiple 2, a prize of 50 reaches the action as 100. The action runs before complete is
    // set, so the coroutine goes on only after the reward was handed over.
    if (reward && state->type != 0) reward->Reward *= state->multiple;
    if (state->action) state->action(std::move(reward), state->type);
    state->complete = true;
  };
  if (objDay) objDay->SetActive(true);
  if (txtDay) txtDay->set_text(Fill("天x", std::to_string(day)));
  Grow(transform()->localScale().x, 0.85f);
  // Without data the card still grows with its day, but no message is set and the action is not
  // called.
  if (!data) co_return;
  switch (data->CurLevelEventType) {
    case LevelEventType::Lucky: {
      const auto row = [this](std::size_t i) -> const LuckyEventData* {
        // Travel days take rows by position, so the table has to list normal, bad luck, minor win
        // and big win in that order. The thresholds play no part here: the four outcomes are
        // equally likely.
        return i < LuckyEventDatas.size() ? &LuckyEventDatas[i] : nullptr;
      };
      const int outcome = engine::Random::Range(0, 4);
      if (outcome == 0) {
        SetBackground(0);
        if (const LuckyEventData* r = row(0)) SetMessage(GetMsg(r->ExpKeys));
      } else if (outcome == 1) {
        ShowStamp(transBadLuck);
        SetBackground(1);
        if (const LuckyEventData* r = row(1)) {
          // Selects a message only; no attribute of the hero is changed on a travel day's bad luck
          // or minor win.
          const int pick = engine::Random::Range(0, 5);
          SetMessage(GetMsg(pick <= 1   ? r->HpKeys
                            : pick == 2 ? r->RecoveryHpKeys
                            : pick == 3 ? r->AtkKeys
                                        : r->DefKeys));
        }
      } else if (outcome == 2) {
        ShowStamp(transMinorWin);
        SetBackground(2);
        if (const LuckyEventData* r = row(2)) {
          const int pick = engine::Random::Range(0, 5);
          SetMessage(GetMsg(pick == 0   ? r->HpKeys
                            : pick == 1 ? r->AtkKeys
                            : pick == 2 ? r->DefKeys
                                        : r->RecoveryHpKeys));
        }
      } else {
        ShowStamp(transBigWin);
        SetBackground(3);
        // 0 lucky treasure, 1 dig, 2 gold; each mini-game at most twice a trip.
        int pick = 2;
        if (luckyTimes + digTimes <= 2) {
          // Rolls again until the result is allowed, which ends because gold is accepted every
          // time. With two lucky treasures and no dig played, 0 is rejected and dig and gold each
          // have an even chance.
          for (;;) {
            const int a = engine::Random::Range(0, 3);
            if ((a == 0 && luckyTimes < 2) || (a == 1 && digTimes < 2) || a == 2) {
              pick = a;
              break;
            }
          }
        }
        if (pick == 0 || pick == 1) {
          state->type = pick == 0 ? 1 : 2;
          // Must be cleared before Play, because the panel's result sets it to true and a later
          // write here would undo that.
          state->complete = false;
          if (objReward) objReward->gameObject()->SetActive(false);
          SetMessage(pick == 0 ? Localized("大吉老虎机1")
                               : Localized(engine::Random::Range(0, 2) == 0 ? "大吉挖宝1" : "大吉挖宝2"));
          // Tells the caller which counter to raise, already when the game is picked and before
          // the panel opens.
          if (luckyAction) luckyAction(pick == 0 ? 1 : 0, pick == 0 ? 0 : 1);
          // Half a second: the 0.25 of Grow plus a pause of the same length.
          co_await engine::WaitSeconds(0.25 + 0.25);
          auto result = [report](std::shared_ptr<RewardData> reward) { report(std::move(reward)); };
          const bool opened = pick == 0 ? UIAdvLuckyTreasure::Play(std::move(result))
                                        : UIAdvTreasureDig::Play(std::move(result));
          // A panel that did not open will not report, so the wait below would not end without
          // this.
          if (!opened) state->complete = true;
        } else {
          if (const LuckyEventData* r = row(3)) SetMessage(GetMsg(r->GetSkillKeys));
          if (objReward) objReward->gameObject()->SetActive(true);
          std::shared_ptr<RewardData> reward = GoldReward();
          // The type is 0 here, so report leaves the amount alone. Multiplying it first makes the
          // line on the card show the same figure that the action receives.
          reward->Reward *= multiple;
          AddGold(reward, 0, false);
          report(reward);
          co_await engine::NextFrame();
        }
      }
      break;
    }
    case LevelEventType::Story: ShowMsgInfo(day, Localized(data->StoryKey), 0.85f); break;
    case LevelEventType::Battle: {
      // Set before report so that the battle gold is multiplied.
      state->type = 3;
      DataManager* tables = GameEntry::Data();
      const MonsterData* monster = tables ? tables->GetMonsterData(data->Monster1) : nullptr;
      ShowMsgInfo(day, monster ? GetMsg(monster->EventKeys) : std::string(), 0.85f);
      const TalentManager* talents = GameEntry::Talent();
      const TalentData* stage = talents ? talents->CurTalentData() : nullptr;
      // The upgrade price is capped at 40800 and counts as 0 without a talent stage. With Gold
      // 0.5, a price of 1000 and a bonus of 50 the reward is 750, before report applies multiple.
      // A missing monster gives 0, which is still reported.
      const float price = std::min(stage ? stage->UpgradePrice : 0.0f, 40800.0f);
      const float bonus = talents ? talents->BattleCoinUp() : 0.0f;
      report(Make(RewardID::金币, static_cast<int>((monster ? monster->Gold : 0.0f) * price * (1 + bonus / 100.0f))));
      break;
    }
    case LevelEventType::Adventure:
      ShowMsgInfo(day, data->AdventureEventData ? GetMsg(data->AdventureEventData->Des) : std::string(), 0.85f);
      break;
  }
  // The frame keeps `state` alive; the wait reads it through a plain pointer
  // (g++ 12 destroyed the shared captures of a co_await operand twice).
  const Report* pending = state.get();
  co_await engine::WaitUntil([pending] { return pending->complete; });
}

// ------------------------------------------------------------------ pool

void UILevelEventInfo::Reset() {
  // Hides the parts without touching size or reward rows; those are handled in OnRecycle. The
  // template builder calls it too.
  if (objDay) objDay->SetActive(false);
  if (objLine) objLine->SetActive(false);
  if (objReward) objReward->gameObject()->SetActive(false);
  for (engine::RectTransform* stamp : {transBigWin, transMinorWin, transBadLuck})
    if (stamp) stamp->set_localScale(engine::Vec3(0, 0, 1));
  message_.clear();
}

void UILevelEventInfo::OnRecycle() {
  PoolObj::OnRecycle();
  Reset();
  // Rows go back to the pool themselves; the IsActive test skips one that was already returned.
  for (UILevelEventRewardItem* item : _rewardItems)
    if (item && item->IsActive) item->RecycleSelf();
  // FitHeight multiplies by this list's size, so a leftover entry would make the next message too
  // tall.
  _rewardItems = {};
  // The next user has to set the player again before any line that changes the hero.
  _player = nullptr;
  transform()->set_sizeDelta({kWidth, kBaseHeight});
}

}  // namespace Ostrel
