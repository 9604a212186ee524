/*
 * Builds the carnival panel's widget tree in code and runs it while it is open. Opening resets an
 * ended period, starts a one-second countdown and takes the day tabs from the pool; selecting a
 * tab rebuilds the task cards from that day's rows. Later changes arrive as events, from which
 * DoEvent redraws the bar, the tabs or the tip. The tab click, the refresh event and the period
 * reset share selectIndex, a zero-based index into dayItems. Tabs and cards are borrowed from the
 * pool, so closing has to stop the loop and the card sequence and give them back.
 */
#include "hub/carnival/ui_carnival.h"

#include <algorithm>
#include <string>

#include "core/format/util_extension.h"
#include "core/kernel/event_args.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/pool/pool_manager.h"
#include "core/ui/open_panel.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/util/util.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "core/widgets/ui_naughty_ghost.h"
#include "data/data_manager.h"
#include "data/managers/carnival_manager.h"
#include "data/tables/live_tables.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "ids/id_enum.h"
#include "ids/reward_ids.h"
#include "hub/hub_widgets.h"

namespace Ostrel {

namespace {

using UI::UICarnival::ItemTipBubble;
using UI::UICarnival::UICarnivalRewardItem;
using UI::UICarnival::ValueBarRewardItem;

constexpr float kCarnivalWidth = 1000;
// The home shell's bars stay drawn over its pop-ups: the card stands between
// the resource bar and the tab bar.
constexpr float kCarnivalHeight = 1560;
constexpr float kCarnivalRise = 35;
// The activity bar: its track, from the activity number to the equipment prize.
constexpr float kTrackLeft = 190;
// The bar is 940 wide and the track runs from 190 to 790. The equipment holder begins at 940 - 24
// - 180 = 736, so it covers the end of the track.
constexpr float kTrackWidth = 600;
constexpr engine::Color kTrack{0.12f, 0.12f, 0.2f, 1};
constexpr engine::Color kFill{0.98f, 0.72f, 0.2f, 1};
constexpr engine::Color kBubble{0.1f, 0.1f, 0.16f, 0.95f};

// The manager can be null, so the callers here test the pointer before they use it.
CarnivalManager* Carnival() { return GameEntry::Carnival(); }

using HubWidgets::Fill;

// Lays out the bar with a blank number and an empty fill; InitUI later calls ProgressBar::SetData
// to draw the player's progress. Children built later draw over earlier ones, which puts the
// chests in front of the track.
void BuildProgressBar(UINode& card, UICarnival* panel) {
  card.Child("ProgressBar", [&](UINode& bar) {
    bar.Anchor(0.5f, 1)
        .Pivot(0.5f, 1)
        .At(0, -210)
        .Size(kCarnivalWidth - 60, 290)
        .Image()
        .Color(Palette::kCard)
        .NoRaycast();
    // The component has to exist before the children are built, because their Bind calls write
    // into its fields.
    auto* pb = bar.Add<UI::UICarnival::ProgressBar>();
    panel->ProgressBar = pb;
    bar.Child("Activity",
              [&](UINode& a) {
                a.Anchor(0, 0.5f).Pivot(0, 0.5f).At(24, 0).Size(140, 140).Image("Img_gojnh_huoyue").NoRaycast();
                a.Child("ValueText", [&](UINode& t) {
                  t.Anchor(0.5f, 0)
                      .Pivot(0.5f, 0)
                      .At(0, 4)
                      .Size(132, 50)
                      .Text("", 42)
                      .BestFit(20, 42)
                      .Bold()
                      .TextColor(Palette::kGold)
                      .NoRaycast()
                      .Bind(pb->ValueText);
                });
              })
        .Child("Track",
               [&](UINode& t) {
                 t.Anchor(0, 0.5f).Pivot(0, 0.5f).At(kTrackLeft, -50).Size(kTrackWidth, 30).Image().Color(kTrack);
                 t.NoRaycast();
                 t.Child("ValueBar", [&](UINode& f) {
                   f.Stretch(3, 3, 3, 3)
                       .Image()
                       .Color(kFill)
                       .Filled(engine::ui::Image::FillMethod::Horizontal, 0)
                       .NoRaycast()
                       .Bind(pb->ValueBar);
                 });
               })
        // The chests stand over the track at the activity of their milestone.
        .Child("ValueBarList",
               [&](UINode& list) {
                 list.Anchor(0, 0.5f).Pivot(0, 0.5f).At(kTrackLeft, 30).Size(kTrackWidth, 120).Bind(pb->ValueBarList);
                 // The loop stops one short of kMilestones, since the last milestone is the
                 // equipment at the right end. With five milestones on a width of 600, chest 1 is
                 // centred at 120 and chest 4 at 480.
                 for (int k = 1; k <= CarnivalManager::kMilestones - 1; ++k)
                   list.Child("Box" + std::to_string(k), [&](UINode& b) {
                     b.Anchor(0, 0.5f)
                         .Pivot(0.5f, 0.5f)
                         .At(kTrackWidth * static_cast<float>(k) / CarnivalManager::kMilestones, 0)
                         .Size(110, 110)
                         .Image("Img_gojnh_box1")
                         .Button();
                     auto* chest = b.Add<ValueBarRewardItem>();
                     // The index must be the same k that gives the position and the mark below, or
                     // the chest would stand at another milestone's number.
                     chest->index = k;
                     // The wobble is added switched off, so a new chest stands still until its
                     // state is set.
                     chest->_ghost = b.Add<UINaughtyGhost>();
                     chest->_ghost->set_enabled(false);
                     b.Bind(chest->_selfImg).Bind(chest->_selfBt).Bind(chest->_selfRt);
                   });
               })
        .Child("Marks",
               [&](UINode& list) {
                 // Same left edge, width and position formula as the chests, so that each number
                 // stands under its chest. A change to one list has to be made in the other.
                 list.Anchor(0, 0.5f).Pivot(0, 0.5f).At(kTrackLeft, -100).Size(kTrackWidth, 44);
                 for (int k = 1; k <= CarnivalManager::kMilestones - 1; ++k)
                   list.Child("Mark" + std::to_string(k), [&](UINode& v) {
                     v.Anchor(0, 0.5f)
                         .Pivot(0.5f, 0.5f)
                         .At(kTrackWidth * static_cast<float>(k) / CarnivalManager::kMilestones, 0)
                         .Size(110, 44)
                         .Text(std::to_string(k * CarnivalManager::kPointsPerMilestone), 32)
                         .TextColor(Palette::kMuted)
                         .NoRaycast();
                   });
               })
        .Child("EquipHolder", [&](UINode& h) {
          h.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-24, 0).Size(180, 180).Bind(pb->EquipHolder);
          // The label's top edge is tied to the holder's bottom edge, so the number hangs below
          // the equipment cell instead of lying on it.
          h.Child("Value", [](UINode& v) {
            v.Anchor(0.5f, 0)
                .Pivot(0.5f, 1)
                .At(0, 2)
                .Size(150, 44)
                .Text(std::to_string(CarnivalManager::kMilestones * CarnivalManager::kPointsPerMilestone), 32)
                .TextColor(Palette::kMuted)
                .NoRaycast();
          });
        });
  });
}

void BuildTipMask(UINode& root, UICarnival* panel) {
  root.Child("TipMask", [&](UINode& m) {
    // With an alpha of 0.01 the layer can't be seen but still takes taps. It starts inactive
    // because an active one would catch the taps meant for the panel under it.
    m.Stretch().Image().Color({0, 0, 0, 0.01f}).Active(false);
    auto* mask = m.Add<UI::UICarnival::TipMask>();
    mask->_fullScreenPanel = m.Add<UIFullScreenPanel>();
    panel->TipMask = mask;
    m.Child("ItemTipBubble", [&](UINode& b) {
      // The pivot is the middle of the bottom edge, so the bubble rises from the point it is
      // placed at.
      b.Anchor(0.5f, 0.5f).Pivot(0.5f, 0).Size(200, 200).Image().Color(kBubble).NoRaycast();
      auto* bubble = b.Add<ItemTipBubble>();
      mask->TipBubble = bubble;
      b.Bind(bubble->_selfRt);
      b.Child("Reward", [&](UINode& r) {
        r.Anchor(0.5f, 0.5f).Size(UICarnivalRewardItem::kSize, UICarnivalRewardItem::kSize);
        // This icon is built in place and not taken from the pool. It belongs to the bubble, and
        // RecycleAll has nothing to give back for it.
        engine::GameObject* icon = UICarnivalRewardItem::BuildTemplate(r.go());
        bubble->RewardItem = icon->GetComponent<UICarnivalRewardItem>();
        // The bubble only shows; the tap goes to the mask.
        if (bubble->RewardItem && bubble->RewardItem->_selfImage)
          bubble->RewardItem->_selfImage->set_raycastTarget(false);
      });
    });
  });
}

}  // namespace

// Adds the panel component first, since the frame and the Bind calls need it, then hangs the parts
// on the frame's card. No player state is read here; InitUI does that.
engine::GameObject* UICarnival::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UICarnival>();
  auto frame = PopupFrame::Build(root, panel,
                                 PopupFrameSpec(kCarnivalWidth, kCarnivalHeight)
                                     .At(0, kCarnivalRise)
                                     .Card("Background")
                                     .TitleName("NameText")
                                     .CloseName("CloseButton")
                                     .MaskCloses());
  frame.mask.Bind(panel->Mask);
  panel->_panel = frame.mask.Get<UIFullScreenPanel>();
  frame.card.Bind(panel->Background);
  frame.Title().Bind(panel->NameText);
  frame.Close().Bind(panel->CloseButton);
  frame.card
      .Child("TipButton",
             [&](UINode& b) {
               b.Anchor(0, 1).At(64, -64).Size(88, 88).Button().Color(Palette::kTabOff).Bind(panel->TipButton);
               b.Child("Label", [](UINode& l) { l.Stretch().Text("?", 52).Bold().TextColor(engine::Color::White()); });
             })
      .Child("EndTimeText", [&](UINode& t) {
        t.Anchor(0.5f, 1)
            .Pivot(0.5f, 1)
            .At(0, -140)
            .Size(kCarnivalWidth - 120, 60)
            .Text("", 38)
            .BestFit(20, 38)
            .TextColor(Palette::kMuted)
            .NoRaycast()
            .Bind(panel->EndTimeText);
      });
  BuildProgressBar(frame.card, panel);
  frame.card
      .Child(
          "DayItemList",
          [&](UINode& row) {
            // The activity bar ends at 210 + 290 = 500 below the top, so the tabs start 20 under
            // it and end at 630. The 650 of the scroll view leaves the same gap again.
            row.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -520).Size(kCarnivalWidth - 60, 110).HLayout(8).KeepChildSizes();
            row.Bind(panel->DayItemList);
          })
      .Child("ScrollView", [&](UINode& sv) {
        sv.Stretch(40, 40, 40, 650);
        sv.VerticalScroll([&](UINode& c) {
          c.VLayout(16, engine::ui::TextAnchor::UpperCenter).KeepChildSizes().Bind(panel->Content);
        });
        sv.Bind(panel->ScrollView);
      });
  // Built last and on the root, not on the card, so that the tip layer covers the whole panel and
  // draws over it.
  BuildTipMask(root, panel);
  return root.go();
}

// An event has to be listed here and also have a case in DoEvent before the panel reacts to it.
std::span<const EventID> UICarnival::HandledEvents() const {
  return EventList<EventID::ShowCarnivalTipBubble, EventID::ReflushCarnivalProgress, EventID::ReflushCarnival,
                   EventID::ShowCarnivalEffect>;
}

void UICarnival::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  PopupFrame::PopIn(this, Mask, Background);
  // The period is reset before anything is drawn from it.
  if (CarnivalManager* carnival = Carnival(); carnival && carnival->NeedReset()) carnival->Reset();
  // The handle is kept so that OnShow can tell whether the countdown still runs and OnClose can
  // stop it.
  loop_ = engine::StartRoutine(this, LoopToResetTime());
  InitButtonClickEvent();
  InitUI();
}

// Without the test, a loop that still runs would get a second one beside it, and OnClose could
// then stop only the newer.
void UICarnival::OnShow() {
  UIBaseOf::OnShow();
  // Shown again after a hide: the countdown ended with the hide.
  if (!loop_.IsRunning()) loop_ = engine::StartRoutine(this, LoopToResetTime());
}

// OnClose removes the listeners again, so they don't pile up if the panel is initialised once
// more.
void UICarnival::InitButtonClickEvent() {
  if (TipButton) TipButton->onClick().AddListener([] { OpenPanel(PanelID::UICarnivalRule, UILevel::PopUI); });
}

void UICarnival::SetTitle() {
  if (CarnivalManager* carnival = Carnival(); carnival && NameText)
    NameText->set_text(Fill(UtilExtension::AsLocalization(LocKey("七日嘉年华(第XX期)")), carnival->Period()));
}

void UICarnival::InitUI() {
  CarnivalManager* carnival = Carnival();
  PoolManager* pool = GameEntry::Pool();
  if (!carnival || !pool) return;
  SetTitle();
  if (ProgressBar) ProgressBar->SetData();
  const int unlocked = carnival->UnLockDays();
  const auto& days = GameEntry::Data()->GetAllCarnivalDayData();
  for (std::size_t i = 0; i < days.size() && static_cast<int>(i) < kDays; ++i) {
    const int n = static_cast<int>(i) + 1;
    DayItem* item = pool->CreateObj<DayItem>(DayItemList);
    if (!item) continue;
    item->transform()->set_localScale(engine::Vec3::One());
    // With selectIndex 0 and three days unlocked, tab 1 gets 0 (selected), tabs 2 and 3 get 1
    // (open) and tabs 4 to 7 get 2 (locked).
    const int state = n == selectIndex + 1 ? 0 : n - 1 < unlocked ? 1 : 2;
    // The tab keeps a pointer to the table's row, not a copy, so the table must stay in place
    // while the tab is in use.
    item->SetData(&days[i], n, state);
    item->AddClickEvent([this, item] { DayItemClickEvent(item); });
    dayItems.push_back(item);
  }
  if (!dayItems.empty()) ReflushCardList(dayItems[static_cast<std::size_t>(selectIndex)]);
}

void UICarnival::DayItemClickEvent(DayItem* item) {
  CarnivalManager* carnival = Carnival();
  if (!item || !carnival) return;
  // Locked as drawn, or not yet open by the calendar: the lock mask is not
  // the only guard.
  if (item->type == 2 || item->day > carnival->UnLockDays()) return;
  // Days count from 1 and tabs from 0: day 3 is dayItems[2].
  const int i = item->day - 1;
  if (i < 0 || i >= static_cast<int>(dayItems.size())) return;
  // The tab being left is only drawn as open; its type stays as it was. A tap on the selected tab
  // skips this step and just rebuilds the cards, which the ReflushCarnival event relies on.
  if (i != selectIndex) dayItems[static_cast<std::size_t>(selectIndex)]->ChangeState(1);
  selectIndex = i;
  item->ChangeState(0);
  ReflushCardList(item);
}

void UICarnival::ReflushCardList(DayItem* item) {
  if (!item || !item->carnivalDayData) return;
  // Goes back to the top and stops any glide left from the old list, which would otherwise carry
  // the new cards along.
  if (Content) Content->set_anchoredPosition({0, 0});
  if (ScrollView) ScrollView->StopMovement();
  // The sequence must die before the cards are recycled: its callbacks hold raw card pointers and
  // would animate cards that are already back in the pool.
  _reflushTween.Kill();
  _reflushTween = engine::Tweens::Sequence();
  // A card that is already in the pool is passed over, so that none is given back twice.
  for (Card* card : cards)
    if (card && !card->IsInPool()) card->RecycleSelf();
  cards.clear();
  // The day's own cached list (a mutable cache of the row), so the order
  // carries over to the next rebuild.
  auto& rows = const_cast<std::vector<CarnivalCardData*>&>(item->carnivalDayData->CardDataList());
  // Higher states come first and equal ones keep their order: states 1, 2, 1 become 2, 1, 1, with
  // the two 1s in the same order as before.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const CarnivalCardData* a, const CarnivalCardData* b) { return a->State() > b->State(); });
  PoolManager* pool = GameEntry::Pool();
  if (!pool) return;
  for (CarnivalCardData* row : rows) {
    Card* card = pool->CreateObj<Card>(Content);
    if (!card) continue;
    card->transform()->set_localScale(engine::Vec3::One());
    card->SetData(row);
    // Moves the card out of view at once, so it isn't seen standing in place before its turn to
    // slide in.
    card->DoAnimationStart();
    cards.push_back(card);
    // Each card adds one wait, so with 0.15 seconds the first starts at 0.15, the second at 0.30
    // and the third at 0.45. The callback only starts the slide; the sequence doesn't wait for it
    // to end.
    _reflushTween.AppendInterval(animationTime).AppendCallback([card] { card->DoAnimation(); });
  }
}

// Ticks once a second and ends by itself at the first check that finds the panel hidden. The reset
// comes before the time text, so that the text is written for the new period and not for the ended
// one.
engine::Routine UICarnival::LoopToResetTime() {
  while (gameObject() && gameObject()->activeInHierarchy()) {
    if (CarnivalManager* carnival = Carnival(); carnival && carnival->NeedReset()) {
      carnival->Reset();
      ResetUI();
    }
    ReflushTime();
    co_await engine::WaitSeconds(1);
  }
}

void UICarnival::ReflushTime() {
  CarnivalManager* carnival = Carnival();
  if (!carnival || !EndTimeText) return;
  EndTimeText->set_text(UtilExtension::AsLocalization(LocKey("结束于")) + ": " + carnival->RemainingTime());
}

void UICarnival::ResetUI() {
  CarnivalManager* carnival = Carnival();
  if (!carnival) return;
  SetTitle();
  if (ProgressBar) ProgressBar->SetData();
  // Has to agree with the tab drawn as selected below, or the next tap would put the wrong tab
  // back to open.
  selectIndex = 0;
  const int unlocked = carnival->UnLockDays();
  // The tabs are reused with their own rows. With one day unlocked, day 1 becomes selected and
  // days 2 to 7 locked.
  for (DayItem* item : dayItems)
    item->SetData(item->carnivalDayData, item->day, item->day == 1 ? 0 : item->day > unlocked ? 2 : 1);
  if (!dayItems.empty()) ReflushCardList(dayItems.front());
}

void UICarnival::DoEvent(int eventID, const EventArgs& args) {
  UIBaseOf::DoEvent(eventID, args);
  switch (static_cast<EventID>(eventID)) {
    case EventID::ShowCarnivalTipBubble: {
      // The arguments are read by position: x, y, z, then the reward. If one is missing the
      // pointer is null and the event is dropped.
      const float* x = EventArg<float>(args, 0);
      const float* y = EventArg<float>(args, 1);
      const float* z = EventArg<float>(args, 2);
      const RewardData* reward = EventArg<RewardData>(args, 3);
      if (TipMask && x && y && z && reward) TipMask->ToShow({*x, *y, *z}, *reward);
      return;
    }
    case EventID::ReflushCarnivalProgress:
      if (ProgressBar) ProgressBar->SetData();
      return;
    case EventID::ReflushCarnival: {
      if (ProgressBar) ProgressBar->SetData();
      for (std::size_t i = 0; i < dayItems.size(); ++i) {
        DayItem* item = dayItems[i];
        // A tab that was left by a tap may still have type 0, which counts as open here; only type
        // 2 stays locked. With selectIndex 2, a first tab of type 0 is therefore drawn as 1.
        const int state = static_cast<int>(i) == selectIndex ? 0 : item->type == 2 ? 2 : 1;
        item->SetData(item->carnivalDayData, item->day, state);
      }
      // Acts as a tap on the selected tab, which ends in DayItemClickEvent and ReflushCardList, so
      // the cards are sorted again by their new states.
      if (selectIndex >= 0 && selectIndex < static_cast<int>(dayItems.size()))
        dayItems[static_cast<std::size_t>(selectIndex)]->Invoke();
      return;
    }
    case EventID::ShowCarnivalEffect: {
      const int* amount = EventArg<int>(args, 0);
      if (!amount || !ProgressBar || !ProgressBar->ValueText) return;
      // The amount is wrapped as a reward only for the animation, which is aimed at the activity
      // number. This case doesn't redraw the bar; the two events above do.
      RewardData activity(RewardID::七日嘉年华活跃度, *amount);
      Util::DoRewardAnim(activity, ProgressBar->ValueText->transform(), {}, *amount);
      return;
    }
    default: return;
  }
}

// Kills the sequence first for the same reason as ReflushCardList. Both lists are emptied so that
// no pointer to a pooled object stays behind, and a later refresh finds no tabs to touch.
void UICarnival::RecycleAll() {
  _reflushTween.Kill();
  for (Card* card : cards)
    if (card && !card->IsInPool()) card->RecycleSelf();
  cards.clear();
  for (DayItem* item : dayItems)
    if (item && !item->IsInPool()) item->RecycleSelf();
  dayItems.clear();
  if (ProgressBar) ProgressBar->ReleaseEquipItem();
}

void UICarnival::OnClose() {
  TweenCacheHelper::ClearTypeCache<UICarnival>();
  if (Mask) engine::DOKill(Mask);
  // Stopped before the recycling, since a tick that finds the period over would call ResetUI on
  // the tabs.
  loop_.Stop();
  RecycleAll();
  // Claims made in the panel can change which red points are due, so they are checked again on
  // leaving.
  EventManager::Send(EventID::CheckRedPoint);
  if (CloseButton) {
    engine::DOKill(CloseButton->transform());
    CloseButton->onClick().RemoveAllListeners();
  }
  if (TipButton) {
    TipButton->onClick().RemoveAllListeners();
    engine::DOKill(TipButton->transform());
  }
  // The base closes last, after the tweens and listeners on the panel's widgets are gone.
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
