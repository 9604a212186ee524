/*
 * Runs a skill choice: it settles a rarity, draws the offers, deals them as cards in a tween
 * sequence, and sends the picked skill, or all offers after an advert, to the run. ChooseSkill
 * writes the shared state, the rarity in _picking and the offers in skillDataList, and
 * DoChooseSkillAnimation shows it, so they run in that order both at opening and on a free
 * refresh. A card's position is also its index into the offers. Closing ends in OnClose, which
 * kills the tweens, runs the caller's callback and sends the panel's experience back as an event.
 */
#include "run/skills/ui_choose_skill.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "battle/hud/ui_player_item.h"
#include "battle/sim/character_base.h"
#include "battle/sim/player_in_battle.h"
#include "core/audio/audio_manager.h"
#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "core/sdk/ads_manager.h"
#include "core/sort/random_helper.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/levels/level_data.h"
#include "data/managers/level_manager.h"
#include "data/managers/player_data_manager.h"
#include "core/ui/palette.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "run/screen/ui_battle_scene.h"
#include "run/skills/skill_item.h"
#include "run/skills/skill_pick.h"
#include "run/menu/ui_skills_learned.h"

namespace Ostrel {

namespace {

using UI::UIChooseSkill::SkillItem;

constexpr std::string_view kSound = "YX_jineng";
// A stored flag; until it reads true, UpdateRefreshButtonUI keeps the refresh button hidden.
constexpr std::string_view kFirstSettlementKey = "UISettlementFirstClose";
// Distance between card centres: with cards 300 wide it leaves a gap of 30.
constexpr float kChoiceCardStep = 330;
constexpr float kCardSeconds = 0.1f;
constexpr float kFirstCardDelay = 0.3f;
constexpr float kRefreshPopSeconds = 0.2f;

// Gives 0 when the player data or the attribute row is absent, which leaves the rarity chances at
// their base values.
float AccountValue(AttributeID id) {
  PlayerDataManager* player = GameEntry::PlayerData();
  if (!player) return 0;
  const AttributeData* row = player->Sheet().Find(id);
  return row ? row->RealData() : 0;
}

// Used only as the second number of the advert caption; the uses left are counted in the level
// data.
int AdsLimit() {
  AdsManager* ads = GameEntry::Ads();
  const AdsData* row = ads ? ads->GetAdsData(AdsID::全选技能) : nullptr;
  return row ? row->Limit : 0;
}

// A rarity banner: the quality's colour and its caption.
engine::Color Dim(ColorHelper::EColorType type, float k) {
  const engine::Color c = ColorHelper::FromColor(type);
  return {c.r * k, c.g * k, c.b * k, 1};
}

// The banners share one position, so just one may be active at a time; DoChooseSkillAnimation sees
// to that. The field is a reference to the panel's pointer, which Bind fills.
void Banner(UINode& parent, const char* name, std::string_view key, engine::Color color, engine::GameObject*& field) {
  parent.Child(name, [&](UINode& n) {
    n.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -32).Size(760, 120).Image().Color(color).NoRaycast().Bind(field);
    n.Child("Inner", [](UINode& f) { f.Stretch(8, 8, 8, 8).Image().Color({0, 0, 0, 0.25f}).NoRaycast(); });
    n.Child("Title", [&](UINode& t) {
      t.Stretch(24, 0, 24, 0).LocText(key, 56).BestFit(28, 56).Bold().TextColor(engine::Color::White()).NoRaycast();
    });
  });
}

}  // namespace

// What a and b add to the rarer weights is taken from the first, so the sum stays 1: a = 0.1 and b
// = 0.05 give 0.65, 0.25 and 0.10. The first weight turns negative once a + b exceeds 0.8. The
// picked index serves as the rarity.
int UIChooseSkill::RollRarity(float a, float b) {
  const float weights[] = {0.8f - a - b, 0.15f + a, 0.05f + b};
  return RandomHelper::ProbabilisticPicking(weights);
}

// May be null, so callers check the result before reading the refresh counts.
LevelData* UIChooseSkill::RunLevel() {
  LevelManager* levels = GameEntry::Level();
  return levels ? levels->CurLevelData() : nullptr;
}

// ------------------------------------------------------------------ template

engine::GameObject* UIChooseSkill::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIChooseSkill>();
  auto frame = PopupFrame::Build(root, panel, PopupFrameSpec(1020, 1400).Card("Background").NoTitle().NoClose());
  frame.mask.Bind(panel->Mask);
  frame.card.Bind(panel->Background).Do([&](UINode& bg) {
    Banner(bg, "SkillHightNormal", "普通技能", Dim(ColorHelper::EColorType::ItemCommon, 0.55f),
           panel->SkillHightNormal);
    Banner(bg, "SkillHightLegendary", "传说技能", Dim(ColorHelper::EColorType::ItemLegendary, 0.7f),
           panel->SkillHightLegendary);
    Banner(bg, "SkillHightMythic", "神话技能", Dim(ColorHelper::EColorType::ItemMythic, 0.7f), panel->SkillHightMythic);
    bg.Child("UIPlayerItem", [&](UINode& n) {
      n.At(0, 300).Size(300, 300);
      UIPlayerItem::BuildWidget(n);
      n.Bind(panel->UIPlayerItem);
    });
    bg.Child("Skills", [&](UINode& row) {
      // The row is 3 * 300 + 2 * 30 = 960 wide, which fits the frame's 1020.
      row.At(0, -190).Size(3 * SkillItem::kWidth + 2 * (kChoiceCardStep - SkillItem::kWidth), SkillItem::kHeight);
      for (int i = 0; i < kOfferCount; ++i) {
        engine::GameObject* card = SkillItem::BuildTemplate(row.go());
        card->set_name("SkillItem" + std::to_string(i + 1));
        // Centres the row on the middle card: indices 0, 1 and 2 land at -330, 0 and 330.
        card->transform()->set_anchoredPosition({static_cast<float>(i - 1) * kChoiceCardStep, 0});
        Node(card).Bind(panel->skillItems[static_cast<std::size_t>(i)]);
      }
    });
    bg.Child("Skill", [&](UINode& b) {
      b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(-250, 48).Size(340, 110).Button().Color(kToggleOff).Bind(panel->Skill);
      b.Child("Label", [](UINode& t) {
        t.Stretch(16, 0, 16, 0).LocText("已学技能", 44).BestFit(24, 44).Bold().TextColor(kText).NoRaycast();
      });
    });
    bg.Child("RefrushButtonContainer", [&](UINode& c) {
      c.Anchor(0.5f, 0).Pivot(0.5f, 0).At(250, 48).Size(340, 110).Bind(panel->RefrushButtonContainer);
      c.Child("RefreshButton", [&](UINode& b) {
        b.Stretch().Button().Color(kButton).Bind(panel->RefreshButton);
        b.Child("AdImg", [&](UINode& a) {
          a.Anchor(0, 0.5f).Pivot(0, 0.5f).At(20, 0).Size(72, 72).Image().Color({0.2f, 0.45f, 0.85f, 1}).NoRaycast();
          a.Child("Play", [](UINode& t) { t.Stretch().Text("▶", 40).TextColor(engine::Color::White()).NoRaycast(); });
          a.Bind(panel->AdImg);
        });
        b.Child("RefreshText", [&](UINode& t) {
          t.Stretch(16, 0, 16, 0)
              .Text("", 44)
              .BestFit(24, 44)
              .Bold()
              .TextColor(kInk)
              .NoRaycast()
              .Bind(panel->RefreshText);
        });
      });
      // The caption over the button, beside it rather than on it.
      c.Child("AdText", [&](UINode& t) {
        t.Anchor(0.5f, 1).Pivot(0.5f, 0).At(0, 8).Size(340, 48).LocText("全选", 32).BestFit(18, 32).TextColor(kGold);
        t.NoRaycast().Bind(panel->AdText);
      });
    });
  });
  return root.go();
}

// ------------------------------------------------------------------ opening

void UIChooseSkill::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  UIChooseSkillData* d = Data();
  // A hero set by the caller is kept; otherwise the open battle scene's player is used. With
  // neither it stays null, and ChooseSkill then works from an empty list of held skills.
  if (!d->CharacterBase)
    if (UIManager* ui = GameEntry::UI())
      if (UIBattleScene* scene = ui->GetUI<UIBattleScene>()) d->CharacterBase = scene->Player;
  // A grade outside the three rarities is held to the nearest one; -1 rolls.
  if (d->ChooseType != -1) d->ChooseType = std::clamp(d->ChooseType, 0, kOfferCount - 1);
  InitState();
  ChooseSkill();
  if (UIPlayerItem) UIPlayerItem->Init(false);
  InitButtonEvent();
  UpdateRefreshButtonUI();
  DoChooseSkillAnimation();
}

void UIChooseSkill::InitState() {
  // Hidden until the opening tween begins; the callback below shows it again, through a weak
  // pointer because the panel may be gone by then.
  if (Background) Background->gameObject()->SetActive(false);
  engine::Tween open = PopupFrame::PopIn(this, Mask, Background);
  engine::Weak<engine::RectTransform> body(Background);
  open.PrependCallback([body] {
    if (engine::RectTransform* b = body.Get()) b->gameObject()->SetActive(true);
  });
}

void UIChooseSkill::ChooseSkill() {
  if (AudioManager* audio = GameEntry::Audio()) audio->PlaySound(kSound);
  const UIChooseSkillData* d = Data();
  if (d->ChooseType == -1) {
    // The attributes are in percent, while RollRarity takes fractions: 5 becomes 0.05.
    const float a = AccountValue(AttributeID::额外传说技能出现概率) / 100.0f;
    const float b = AccountValue(AttributeID::额外神话技能出现概率) / 100.0f;
    _picking = RollRarity(a, b);
  } else {
    _picking = d->ChooseType;
  }
  // Gives the reference below an empty list to bind to when there is no hero.
  static const SkillList kNone;
  const SkillList& held = d->CharacterBase ? d->CharacterBase->CurSkills() : kNone;
  SkillList upgrades;
  // The upgrades are looked up each time but used only when IsAllUpdate is set too. Even then
  // _picking still chooses the banner.
  const bool canUpgrade = SkillManager::TryGetCanLevelUpSkill(kOfferCount, held, upgrades);
  if (d->IsAllUpdate && canUpgrade) {
    skillDataList = std::move(upgrades);
  } else if (SkillManager* skills = GameEntry::Skill()) {
    // The rarity index is cast straight to SkillType, so the enum's order has to match the weights
    // in RollRarity and the order of the banners.
    skillDataList = skills->GetSkillDatasByType(kOfferCount, static_cast<SkillType>(_picking), held);
  } else {
    // Without a skill manager, offers from an earlier draw must not remain.
    skillDataList.clear();
  }
  // Never an empty card to tap.
  std::erase(skillDataList, nullptr);
}

void UIChooseSkill::InitButtonEvent() {
  // A nonzero id means the listener is already in place, which prevents adding it twice. OnClose
  // resets the ids to 0, so a later opening adds the listeners again.
  if (Skill && !skillListener_)
    skillListener_ = Skill->onClick().AddListener([this] { UISkillsLearned::Show(Hero()); });
  if (RefreshButton && !refreshListener_)
    refreshListener_ = RefreshButton->onClick().AddListener([this] { UseRefreshButton(); });
}

void UIChooseSkill::UpdateRefreshButtonUI() {
  if (!RefreshButton) return;
  const LevelData* level = RunLevel();
  const int free = level ? level->RefreshSkillTimes : 0;
  const int byAds = level ? level->RefreshSkillTimesByAds : 0;
  GameDataManager* store = GameEntry::GameData();
  const bool settled = store && store->GetBool(kFirstSettlementKey, false);
  // Hides the button when neither free nor advert uses are left, or while the stored flag is
  // unset.
  if ((free <= 0 && byAds <= 0) || !settled) {
    RefreshButton->gameObject()->SetActive(false);
    if (AdText) AdText->gameObject()->SetActive(false);
    return;
  }
  RefreshButton->gameObject()->SetActive(true);
  // Free refreshes are spent first; the advert mark and its caption appear once none is left.
  if (AdImg) AdImg->SetActive(free <= 0);
  if (AdText) AdText->gameObject()->SetActive(free <= 0);
  if (!RefreshText) return;
  // Clear of the ad mark when it shows.
  const float left = free <= 0 ? 104.0f : 16.0f;
  // The text stretches with its parent, so sizeDelta is minus the two margins and the position is
  // half their difference. A left margin of 104 gives -120 and 44, which puts the edges 104 from
  // the left and 16 from the right.
  RefreshText->transform()->set_sizeDelta({-(left + 16), 0});
  RefreshText->transform()->set_anchoredPosition({(left - 16) / 2, 0});
  if (free > 0) RefreshText->set_text(fmt::format("{} ({})", UtilExtension::AsLocalization("刷新"), free));
  else RefreshText->set_text(fmt::format("       ({}/{})", byAds, AdsLimit()));
}

void UIChooseSkill::DoChooseSkillAnimation() {
  // The container stays hidden until the sequence completes, so a refresh cannot be tapped while
  // cards are still being dealt.
  if (RefrushButtonContainer) RefrushButtonContainer->gameObject()->SetActive(false);
  for (SkillItem* card : skillItems)
    if (card) card->gameObject()->SetActive(false);
  for (engine::GameObject* banner : Banners())
    if (banner) banner->SetActive(false);
  if (engine::GameObject* banner = Banners()[static_cast<std::size_t>(std::clamp(_picking, 0, kOfferCount - 1))])
    banner->SetActive(true);
  // PlayDoScaleAnimation grows a card from its present scale, and after a refresh that would still
  // be 1.
  for (SkillItem* card : skillItems)
    if (card) card->SetAnimationState();

  engine::Tween seq = engine::Tweens::Sequence();
  seq.AppendInterval(kFirstCardDelay);
  for (std::size_t i = 0; i < skillItems.size(); ++i) {
    SkillItem* card = skillItems[i];
    // Cards without an offer stay inactive: with two offers the third is skipped and takes no time
    // in the sequence.
    if (!card || i >= skillDataList.size()) continue;
    // Cards are reused on a refresh, so the listener of the previous deal has to go before a new
    // one is added.
    card->ClearButtonClickEvent();
    // Passes HoldsSkill's answer rather than the skill's own HasGet, so the card shows an upgrade
    // exactly when SendSkillPick would send one.
    card->SetData(*skillDataList[i], HoldsSkill(Hero(), *skillDataList[i]));
    card->AddClickEvent([this, i] { PickOffer(static_cast<int>(i)); });
    // With all three cards the pops start at 0.3, 0.5 and 0.7 seconds: 0.1 for each scale and 0.1
    // of pause after it. The container follows at 0.9.
    seq.Append(card->PlayDoScaleAnimation());
    seq.AppendInterval(kCardSeconds);
  }
  // The sequence may complete after the container has been destroyed, hence the weak pointer.
  engine::Weak<engine::RectTransform> holder(RefrushButtonContainer);
  seq.OnComplete([holder] {
    engine::RectTransform* c = holder.Get();
    if (!c) return;
    c->gameObject()->SetActive(true);
    c->set_localScale(engine::Vec3::Zero());
    engine::DOScale(c, 1.0f, kRefreshPopSeconds);
  });
  // Filed under this panel's type, the key that OnClose clears.
  TweenCacheHelper::AsTypeCache<UIChooseSkill>(seq);
}

// ------------------------------------------------------------------ choices

void UIChooseSkill::PickOffer(int i) {
  // The closed check stops a second tap from sending another pick.
  if (IsClosed() || i < 0 || i >= static_cast<int>(skillDataList.size())) return;
  // The offer and the hero are copied to locals because they are needed after CloseUI, when the
  // panel's own members are no longer read.
  const std::shared_ptr<SkillData> offer = skillDataList[static_cast<std::size_t>(i)];
  CharacterBase* hero = Hero();
  if (SkillItem* card = skillItems[static_cast<std::size_t>(i)])
    engine::DOKill(card->Bg ? card->Bg->transform() : nullptr);
  // Closing hands the experience back first, which may start the next level-up.
  if (UIManager* ui = GameEntry::UI()) ui->CloseUI(this);
  SendSkillPick(hero, offer);
}

void UIChooseSkill::UseRefreshButton() {
  LevelData* level = RunLevel();
  // adPending_ blocks further taps from the moment an advert is asked for until its callback.
  if (!level || IsClosed() || adPending_) return;
  if (level->RefreshSkillTimes > 0) {
    // The count is in the level data, so it carries over to the next panel of the run. It drops
    // before UpdateRefreshButtonUI, which then switches to the advert look when 1 becomes 0.
    level->RefreshSkillTimes -= 1;
    ChooseSkill();
    DoChooseSkillAnimation();
    UpdateRefreshButtonUI();
    return;
  }
  if (level->RefreshSkillTimesByAds <= 0) return;
  AdsManager* ads = GameEntry::Ads();
  if (!ads) return;
  // Set before ShowAds, so a callback that came at once would still find it set and clear it.
  adPending_ = true;
  engine::Weak<UIChooseSkill> self(this);
  // Unlike a free refresh, the advert draws no new offers: it hands over all those on show and
  // closes the panel.
  ads->ShowAds(AdsID::全选技能, [self](bool success) {
    UIChooseSkill* panel = self.Get();
    if (!panel || panel->IsClosed()) return;
    // Cleared before the result is checked, so the button works again after a failed advert.
    panel->adPending_ = false;
    if (!success) return;
    // Looks the level up again, as it may have changed during the advert. A use is spent only on
    // success.
    if (LevelData* run = RunLevel()) run->RefreshSkillTimesByAds -= 1;
    // Each offer's event goes out before the close hands the experience back.
    const SkillList offers = panel->skillDataList;
    // Walks a copy, so event handlers that change the panel's own list cannot upset the loop.
    for (const auto& offer : offers) SendSkillPick(panel->Hero(), offer);
    if (UIManager* ui = GameEntry::UI()) ui->CloseUI(panel);
  });
}

// ------------------------------------------------------------------ closing

void UIChooseSkill::OnClose() {
  engine::DOKill(Mask);
  engine::DOKill(Background);
  if (RefreshButton) {
    RefreshButton->onClick().RemoveAllListeners();
    engine::DOKill(RefreshButton->transform());
  }
  // Reset along with the removed listeners; a stale id would keep InitButtonEvent from adding them
  // again.
  refreshListener_ = 0;
  if (Skill) Skill->onClick().RemoveAllListeners();
  skillListener_ = 0;
  TweenCacheHelper::ClearTypeCache<UIChooseSkill>();
  UIChooseSkillData* d = Data();
  // Read before the callback and the base class's OnClose, after which d is not touched. The event
  // at the end goes out even when the amount is 0.
  const int exp = d->Exp;
  if (d->onClose) {
    // Runs a copy, so the callback stays alive even if it replaces or clears d->onClose while
    // running.
    const std::function<void()> onClose = d->onClose;
    onClose();
  }
  UIBaseOf::OnClose();
  // Handed back: the run screen gave it its bonus when it first arrived.
  EventManager::Send(EventID::AddBattleExp, MakeEventArgs(exp, false));
}

}  // namespace Ostrel
