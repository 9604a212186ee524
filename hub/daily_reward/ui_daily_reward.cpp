/*
 * Shows the seven-day sign-in, where the card of the current login day can be claimed. The
 * template builds the cards empty; OnOpen turns the login-day count into a day and a round, picks
 * the reward lists for that round and hands each card its row through Init. A claim is saved under
 * a key made from round and day, and the cards read that key whenever they draw or are tapped, so
 * no second copy of the state has to be kept in step. Before Init a card has no data and ignores
 * taps.
 */
#include "hub/daily_reward/ui_daily_reward.h"

#include <memory>
#include <string>
#include <utility>

#include "core/atlas/atlas_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "core/kernel/game_manager.h"
#include "core/localization/loc_key.h"
#include "core/sdk/sdk_manager.h"
#include "core/ui/open_panel.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/open_records.h"
#include "data/popups/ui_reward.h"
#include "data/rewards/claim_keys.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "hub/hub_widgets.h"

namespace Ostrel {

namespace {

constexpr float kDailyRewardWidth = 1000;
constexpr float kDailyRewardHeight = 1400;
// Three cards and two gaps take 3 * 290 + 2 * 20 = 910 of the 1000 width, which leaves 45 on
// either side.
constexpr float kCardW = 290;
constexpr float kCardH = 330;
constexpr float kGap = 20;
// The RewardType that OnOpen marks as a pet; OnClick opens a preview for those rewards.
constexpr int kPetRewardType = 3;

using HubWidgets::SetIconSprite;

using HubWidgets::Show;

// The card of day index day (1 to 7); the seventh spans the row.
void Card(UINode& card, UIDailyReward* panel, int day) {
  const bool wide = day == 7;
  // Day 5 gives row 1 and column 1, so x is 0 and y is -140 - 350 = -490. Day 7 falls in column 0
  // of row 2, but as the wide card it is centred at x 0 instead.
  const int row = (day - 1) / 3, column = (day - 1) % 3;
  const float w = wide ? kCardW * 3 + kGap * 2 : kCardW;
  const float x = wide ? 0 : (static_cast<float>(column) - 1) * (kCardW + kGap);
  const float y = -140 - static_cast<float>(row) * (kCardH + kGap);
  card.Child("Day" + std::to_string(day), [&](UINode& c) {
    c.Anchor(0.5f, 1).Pivot(0.5f, 1).At(x, y).Size(w, kCardH).Button().Color(UIDailyRewardItem::kOff);
    auto* item = c.Add<UIDailyRewardItem>();
    item->tlgBg = c.go()->GetComponent<engine::ui::Image>();
    // The listener and the item it captures sit on the same object, so it can stay for the card's
    // whole life; OnClose leaves it alone.
    if (auto* button = c.go()->GetComponent<MyButton>()) button->onClick().AddListener([item] { item->OnClick(); });
    c.Child("objSelect", [&](UINode& s) {
      s.Stretch().NoRaycast().Bind(item->objSelect);
      const float t = 8;
      // Each edge spans its whole side: stretched along it, t thick across it.
      const auto edge = [&](const char* name, engine::Vec2 min, engine::Vec2 max, engine::Vec2 pivot,
                            engine::Vec2 delta) {
        s.Child(name, [&](UINode& b) {
          b.Anchors(min, max).Pivot(pivot.x, pivot.y).Image().Color(Palette::kGold).NoRaycast();
          b.rect()->set_sizeDelta(delta);
        });
      };
      // A size delta of 0 keeps the full length of the side and 8 is the thickness. The pivot on
      // the outer edge makes the strip grow inwards, so the frame stays within the card.
      edge("Top", {0, 1}, {1, 1}, {0.5f, 1}, {0, t});
      edge("Bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, t});
      edge("Left", {0, 0}, {0, 1}, {0, 0.5f}, {t, 0});
      edge("Right", {1, 0}, {1, 1}, {1, 0.5f}, {t, 0});
    });
    c.Child("txtDay", [&](UINode& t) {
      t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -12).Size(w - 30, 56).Text("", 36).BestFit(18, 36).Bold().NoRaycast();
      t.TextColor(Palette::kText).Bind(item->txtDay);
    });
    c.Child("Rewards", [&](UINode& r) {
      r.Anchor(0.5f, 0.5f)
          .At(0, -20)
          .Size(w - 20, 200)
          .HLayout(16, engine::ui::TextAnchor::MiddleCenter)
          .KeepChildSizes();
      // Builds every slot a card can have; Init later hides those that its rewards don't fill.
      for (std::size_t j = 0; j < UIDailyRewardItem::kSlots; ++j) {
        r.Child("Slot" + std::to_string(j), [&](UINode& slot) {
          slot.Size(120, 190).Bind(item->slots[j]);
          slot.Child("imgFrame", [&](UINode& f) {
            f.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, 0).Size(120, 120).Image().NoRaycast().Bind(item->imgFrame[j]);
            f.Child("imgIcon",
                    [&](UINode& i) { i.Stretch(10, 10, 10, 10).Image().NoRaycast().Bind(item->imgIcon[j]); });
          });
          slot.Child("txtCount", [&](UINode& t) {
            t.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 0).Size(140, 56).Text("", 32).BestFit(14, 32).Bold().NoRaycast();
            t.TextColor(Palette::kText).Bind(item->txtCount[j]);
          });
        });
      }
    });
    // Added last so that the dark layer and its label cover the day and the rewards.
    c.Child("objHasGet", [&](UINode& m) {
      m.Stretch().Image().Color({0, 0, 0, 0.6f}).NoRaycast().Bind(item->objHasGet);
      m.Child("Label", [](UINode& l) {
        l.Anchor(0.5f, 0.5f).Size(240, 80).LocText(LocKey("已领取"), 40).BestFit(18, 40).Bold().NoRaycast();
      });
    });
    // Cards are added in day order, and OnOpen pairs them with the table rows by index.
    panel->Items.push_back(item);
  });
}

}  // namespace

// ---- A day card

bool UIDailyRewardItem::IsToday() const { return Data && _curDay == Data->DayIndex(); }

// Claims are kept per round and day: the login-day count of this card in the
// round shown names its key.
bool UIDailyRewardItem::HasGet() const {
  // Without data or a store the day counts as not claimed.
  const GameDataManager* store = GameEntry::GameData();
  if (!Data || !store) return false;
  // The round counts from 0 here: with seven days, day 3 of the second round has the number 1 * 7
  // + 3 = 10. SetHasGet must build the same number, or a claim would not be found again.
  return store->GetBool(DailyLogin::ClaimKey(_round * DailyLogin::kDays + Data->DayIndex()), false);
}

void UIDailyRewardItem::SetHasGet(bool value) {
  if (GameDataManager* store = GameEntry::GameData(); store && Data)
    store->SetBool(DailyLogin::ClaimKey(_round * DailyLogin::kDays + Data->DayIndex()), value);
}

void UIDailyRewardItem::Init(const DailyRewardData& data, std::vector<RewardData> rewardDatas, int curDay, int round) {
  // Only the address is kept, so the table row must outlive the card's use of it.
  Data = &data;
  RewardDatas = std::move(rewardDatas);
  _curDay = curDay;
  _round = round;
  if (txtDay) {
    std::string text = UtilExtension::AsLocalization(LocKey("第XX天"));
    // Replaces the two placeholder letters with the day number; a translation without them is
    // shown as it is.
    if (auto at = text.find("XX"); at != std::string::npos) text.replace(at, 2, std::to_string(data.DayIndex()));
    txtDay->set_text(text);
  }
  for (std::size_t j = 0; j < kSlots; ++j) {
    // Rewards past the last slot aren't drawn, but a claim still grants them, since OnClick goes
    // through the whole list.
    const bool used = j < RewardDatas.size();
    Show(slots[j], used);
    if (!used) continue;
    SetIconSprite(imgFrame[j], RewardDatas[j].IconFrame);
    SetIconSprite(imgIcon[j], RewardDatas[j].IconName);
    if (txtCount[j]) txtCount[j]->set_text("x" + UtilExtension::int2String(RewardDatas[j].Reward));
  }
  Refresh();
}

// A claimed card gets the cover, today's unclaimed card the frame and the lit colour, and the
// others neither. A missed day therefore looks the same as one still to come.
void UIDailyRewardItem::Refresh() {
  const bool claimed = HasGet();
  const bool lit = !claimed && IsToday();
  Show(objHasGet, claimed);
  Show(objSelect, lit);
  if (tlgBg) tlgBg->set_color(lit ? kOn : kOff);
}

void UIDailyRewardItem::OnClick() {
  if (!Data || HasGet()) return;
  if (IsToday()) {
    // Saved before the rewards are granted, so that a further tap already finds the day claimed
    // and returns above.
    SetHasGet(true);
    if (DataManager* dm = GameEntry::Data())
      for (const RewardData& reward : RewardDatas) dm->AddReward(reward);
    UIReward::ToShow(RewardDatas);
    Refresh();
    EventManager::Send(EventID::RefreshDailyReward);
    if (SDKManager* sdk = GameEntry::SDK(); sdk && !RewardDatas.empty())
      sdk->SendEvent(DataPointID::七日签到, {RewardDatas.front().ID});
    return;
  }
  DataManager* dm = GameEntry::Data();
  // On a day other than today a tap only opens a preview for each pet among the rewards; other
  // rewards do nothing.
  for (const RewardData& reward : RewardDatas) {
    if (!reward.IsPet || !dm) continue;
    PetData* pet = dm->GetPetData(reward.ID);
    if (!pet) continue;
    auto record = std::make_shared<UIPetPreviewData>();
    record->PetData = pet;
    OpenPanel(PanelID::UIPetPreview, UILevel::PopUI, record);
  }
}

// ---- The panel

engine::GameObject* UIDailyReward::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIDailyReward>();
  // The frame leaves the close action to the panel, which adds its own listener in OnInit.
  PopupFrame frame = PopupFrame::Build(root, panel,
                                       PopupFrameSpec(kDailyRewardWidth, kDailyRewardHeight)
                                           .Card("Bg")
                                           .CloseName("btnClose")
                                           .OwnCloseAction()
                                           .Title(LocKey("七日签到"))
                                           .MaskCloses());
  frame.mask.Bind(panel->Mask);
  UINode card = frame.card;
  card.Bind(panel->Bg);
  frame.Close().Bind(panel->btnClose);
  for (int day = 1; day <= DailyLogin::kDays; ++day) Card(card, panel, day);
  return root.go();
}

void UIDailyReward::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  // The pop-in is cached under Mask, the same key by which OnClose clears it.
  TweenCacheHelper::AsObjectCache(PopupFrame::PopIn(this, Mask, Bg), Mask);
  // A listener id other than 0 means one is already in place, so repeated inits don't add another.
  // OnClose sets it back to 0.
  if (btnClose && !closeListener_)
    closeListener_ = btnClose->onClick().AddListener([this] {
      if (UIManager* ui = GameEntry::UI()) ui->CloseUI(this);
    });
}

void UIDailyReward::OnOpen(const UIPanelDataPtr& data) {
  UIBaseOf::OnOpen(data);
  const GameManager* gm = GameEntry::GM();
  const int loginDays = gm ? gm->LoginDays() : 0;
  const int day = DailyLogin::Day(loginDays);
  const int round = DailyLogin::Round(loginDays);
  // The member counts from 1 and picks the reward lists, while the local round counts from 0 and
  // goes into the claim key. Mixing them up would shift the keys by a whole round.
  Round = round + 1;
  DataManager* dm = GameEntry::Data();
  if (!dm) return;
  const auto& rows = dm->GetAllDailyRewardData();
  for (std::size_t i = 0; i < Items.size() && i < rows.size(); ++i) {
    const DailyRewardData& row = rows[i];
    const auto& ids = Round == 1 ? row.FirstRoundRewardId : row.RoundRewardId;
    const auto& counts = Round == 1 ? row.FirstRoundRewardCount : row.RoundRewardCount;
    std::vector<RewardData> rewards;
    for (std::size_t j = 0; j < ids.size(); ++j) {
      auto reward = dm->GetRewardData(ids[j]);
      // An unknown id is left out, but j still moves on, so the later rewards keep their own
      // counts: if the second of three is unknown, the third still takes counts[2].
      if (!reward) continue;
      rewards.push_back(*reward);
      // The amount comes from the day's row, and an id without a count gets 0.
      rewards.back().Reward = j < counts.size() ? counts[j] : 0;
      rewards.back().IsPet = rewards.back().RewardType == kPetRewardType;
    }
    if (Items[i]) Items[i]->Init(row, std::move(rewards), day, round);
  }
}

void UIDailyReward::OnClose() {
  TweenCacheHelper::ClearObjectCache(Mask);
  if (Mask) engine::DOKill(Mask);
  // Removes just the panel's own listener by its id, and leaves others on the button in place.
  if (btnClose && closeListener_) btnClose->onClick().RemoveListener(closeListener_);
  closeListener_ = 0;
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
