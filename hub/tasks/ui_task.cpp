/*
 * Builds and drives the task pop-up: two activity tracks with reward chests, and below them a
 * scrolling list of task rows. BuildTemplate creates the nodes and binds them to fields, OnInit
 * adds the button listeners and starts the countdown, and OnOpen fills tracks and rows from the
 * task manager, which holds the progress. A claim goes from the row to the manager and then to the
 * panel, which rechecks the chest buttons at once but moves the bars only when the flying icons
 * land. OnClose takes down listeners, tweens and rows, so OnInit and OnOpen must both run before
 * the panel works again.
 */
#include "hub/tasks/ui_task.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/atlas/atlas_manager.h"
#include "core/format/util_extension.h"
#include "core/format/util_format.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/pool/pool_manager.h"
#include "core/sdk/sdk_manager.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/util/util.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_red_point.h"
#include "data/data_manager.h"
#include "data/managers/task_manager.h"
#include "engine/core/clock.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_tweens.h"
#include "hub/hub_widgets.h"

namespace Ostrel {

namespace {

constexpr float kTaskWidth = 1000;
// The home shell's bars stay drawn over its pop-ups: the card stands between
// the resource bar and the tab bar.
constexpr float kTaskHeight = 1560;
constexpr float kTaskRise = 35;
// The width left inside the list: the 1000 wide card less the view's inset of 50 on each side.
constexpr float kTaskRowWidth = 900;
constexpr float kTaskRowHeight = 150;
// Track lays out the bar with this width and UITaskRewardItem::Init places the chests by it, so
// both must go on using the same value or the chests drift off their thresholds.
constexpr float kBarWidth = 560;
constexpr float kChestSize = 96;
constexpr engine::Color kGo{0.2f, 0.55f, 0.9f, 1};
constexpr engine::Color kClaim{0.25f, 0.58f, 0.29f, 1};
constexpr engine::Color kBarBack{0.05f, 0.06f, 0.12f, 1};
constexpr engine::Color kBarFill{0.98f, 0.66f, 0.2f, 1};
using HubWidgets::kRedPointColor;

TaskManager* Tasks() { return GameEntry::Task(); }

using HubWidgets::Fill;

// The cast comes before the division, since whole numbers would give 0 for every value below full:
// 30 of 100 is 0.3. A full of zero or less gives an empty bar instead of a division by zero. The
// result is not capped, so a value past full comes back above 1.
float Ratio(int value, int full) { return full > 0 ? static_cast<float>(value) / static_cast<float>(full) : 0; }

using HubWidgets::SetIconSprite;

using HubWidgets::Show;

void CornerRedPoint(UINode& host, engine::GameObject*& bind) {
  host.Child("RedPoint", [&](UINode& dot) {
    dot.Anchor(1, 1).At(-6, -6).Size(34, 34).Image().Color(kRedPointColor).NoRaycast().Bind(bind);
    dot.Add<UIRedPoint>();
  });
}

// A horizontal bar: its back plate and the fill over it.
void Bar(UINode& parent, float width, float height, engine::ui::Image*& fill) {
  parent.Child("Bar", [&](UINode& back) {
    back.Anchor(0, 0.5f).Pivot(0, 0.5f).At(0, 0).Size(width, height).Image().Color(kBarBack).NoRaycast();
    // The inset of 3 on each side leaves the back plate visible as a rim. The fill starts at 0,
    // and whoever owns the bound image sets its amount later.
    back.Child("Fill", [&](UINode& f) {
      f.Stretch(3, 3, 3, 3)
          .Image()
          .Color(kBarFill)
          .Filled(engine::ui::Image::FillMethod::Horizontal, 0)
          .NoRaycast()
          .Bind(fill);
    });
  });
}

// One track: its label and points, the bar with its five chests at their
// thresholds, the button that opens the chests reached.
void Track(UINode& card, UITask* panel, const char* name, float y, std::string_view label, bool daily) {
  card.Child(name, [&](UINode& row) {
    // The row is 940 wide. The bar runs from 140 to 700, the last chest reaches 48 further to 748,
    // and the claim button starts at 940 - 16 - 150 = 774, so widening any of them uses up a gap
    // of 26.
    row.Anchor(0.5f, 1)
        .Pivot(0.5f, 1)
        .At(0, y)
        .Size(kTaskWidth - 60, 230)
        .Image()
        .Color(Palette::kCardInner)
        .NoRaycast();
    row.Child("Label", [&](UINode& t) {
      t.Anchor(0, 1)
          .Pivot(0, 1)
          .At(24, -10)
          .Size(520, 56)
          .LocText(LocKey(label), 36, engine::ui::TextAnchor::MiddleLeft)
          .BestFit(18, 36)
          .Bold()
          .NoRaycast()
          .TextColor(Palette::kGold);
    });
    row.Child(daily ? "txtDaily" : "txtWeak", [&](UINode& t) {
      t.Anchor(0, 0.5f)
          .Pivot(0.5f, 0.5f)
          .At(70, -30)
          .Size(120, 80)
          .Text("0", 48)
          .BestFit(20, 48)
          .Bold()
          .NoRaycast()
          .TextColor(Palette::kText)
          .Bind(daily ? panel->txtDaily : panel->txtWeak);
    });
    row.Child("Track", [&](UINode& track) {
      track.Anchor(0, 0.5f).Pivot(0, 0.5f).At(140, -30).Size(kBarWidth, 140);
      Bar(track, kBarWidth, 26, daily ? panel->imgDailyProgress : panel->imgWeakProgress);
      // This has to be a reference: the chests pushed below must land in the panel's own list,
      // which OnOpen and CheckCanGetReward walk.
      auto& chests = daily ? panel->_dailyRewardItems : panel->_weakRewardItems;
      for (int i = 0; i < 5; ++i) {
        track.Child("Chest" + std::to_string(i), [&](UINode& c) {
          // Placed on its threshold at the opening.
          c.Anchor(0, 0.5f).Pivot(0.5f, 0.5f).At(kBarWidth * static_cast<float>(i + 1) / 5, 0).Size(kChestSize, 140);
          auto* item = c.Add<UITaskRewardItem>();
          c.Child("txtTarget", [&](UINode& t) {
            t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, 0).Size(kChestSize, 30).Text("", 24).BestFit(12, 24).NoRaycast();
            t.TextColor(Palette::kMuted).Bind(item->txtTarget);
          });
          c.Child("imgFrame", [&](UINode& f) {
            f.Anchor(0.5f, 0.5f).At(0, -4).Size(76, 76).Image().NoRaycast().Bind(item->imgFrame);
            f.Child("imgIcon", [&](UINode& i2) { i2.Stretch(8, 8, 8, 8).Image().NoRaycast().Bind(item->imgIcon); });
            // Created after the icon and inside the frame, so the dark veil and its label are
            // drawn over both.
            f.Child("objHasGet", [&](UINode& m) {
              m.Stretch().Image().Color({0, 0, 0, 0.6f}).NoRaycast().Bind(item->objHasGet);
              m.Child("Label", [](UINode& l) {
                l.Stretch(2, 2, 2, 2).LocText(LocKey("已领取"), 22).BestFit(10, 22).Bold().NoRaycast();
              });
            });
          });
          c.Child("txtReward", [&](UINode& t) {
            t.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 0).Size(kChestSize, 28).Text("", 24).BestFit(12, 24).NoRaycast();
            t.TextColor(Palette::kText).Bind(item->txtReward);
          });
          // Chests are added from left to right, and OnOpen pairs them with the reward tiers by
          // index, so this order must match the order of the tiers.
          chests.push_back(item);
        });
      }
    });
    row.Child(daily ? "btnClaimDaily" : "btnClaimWeak", [&](UINode& b) {
      b.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-16, -30).Size(150, 86).Button().Color(kClaim).Bind(
          daily ? panel->btnClaimDaily : panel->btnClaimWeak);
      ButtonCaption(b, LocKey("领取"), 36);
      // Each track has its own dot, because CheckCanGetReward lights the two independently.
      CornerRedPoint(b, daily ? panel->RedPoint : panel->WeakRedPoint);
    });
  });
}

// A button of a task row with its caption.
void RowButton(UINode& row, const char* name, std::string_view caption, engine::Color color, MyButton*& bind) {
  row.Child(name, [&](UINode& b) {
    // The claim and go buttons share this place, as does the claimed label with the same anchor,
    // offset and size. Init therefore has to leave just one of the three visible.
    b.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-16, 0).Size(200, 80).Button().Color(color).Bind(bind);
    ButtonCaption(b, LocKey(caption), 36);
  });
}

}  // namespace

// ---- The task row

engine::GameObject* UITaskItem::BuildTemplate(engine::GameObject* parent) {
  // The nodes are bound to the item's fields here and stay blank; the texts, the fill amount and
  // the choice of button come from Init. The listeners are also left to Init.
  auto root = Build(parent, std::string(Name)).Size(kTaskRowWidth, kTaskRowHeight);
  auto* item = root.Add<UITaskItem>();
  root.Child("Bg", [&](UINode& bg) {
    bg.Stretch().Image().Color(Palette::kCardInner).NoRaycast().Bind(item->Bg);
    bg.Child("txtActiveValue", [&](UINode& t) {
      t.Anchor(0, 0.5f).Pivot(0, 0.5f).At(16, 0).Size(110, 100).Text("", 40).BestFit(18, 40).Bold().NoRaycast();
      t.TextColor(Palette::kGold).Bind(item->txtActiveValue);
    });
    bg.Child("txtDes", [&](UINode& t) {
      t.Anchor(0, 1)
          .Pivot(0, 1)
          .At(140, -14)
          .Size(520, 60)
          .Text("", 34, engine::ui::TextAnchor::MiddleLeft)
          .BestFit(16, 34)
          .NoRaycast()
          .TextColor(Palette::kText)
          .Bind(item->txtDes);
    });
    bg.Child("Progress", [&](UINode& p) {
      // The bar ends at 140 + 420 = 560 and the count text fills 570 to 680, just short of the
      // buttons, which start at 900 - 16 - 200 = 684.
      p.Anchor(0, 0).Pivot(0, 0).At(140, 22).Size(420, 40);
      Bar(p, 420, 24, item->imgProgress);
      p.Child("txtProgress", [&](UINode& t) {
        t.Anchor(1, 0.5f).Pivot(0, 0.5f).At(10, 0).Size(110, 40).Text("", 28).BestFit(14, 28).NoRaycast();
        t.TextColor(Palette::kMuted).Bind(item->txtProgress);
      });
    });
    RowButton(bg, "btnClaim", "领取", kClaim, item->btnClaim);
    RowButton(bg, "btnMove", "前往", kGo, item->btnMove);
    bg.Child("objHasGet", [&](UINode& m) {
      m.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-16, 0).Size(200, 80).NoRaycast().Bind(item->objHasGet);
      m.Child("Label", [](UINode& l) {
        l.Stretch().LocText(LocKey("已领取"), 36).BestFit(16, 36).Bold().NoRaycast().TextColor(Palette::kMuted);
      });
    });
  });
  return root.go();
}

void UITaskItem::Init(const TaskData& task, std::function<void(const TaskData&)> onClaim) {
  // Only the address is kept, so the task must stay where it is in memory for as long as the row
  // shows it. ItemOf also relies on this address to match a row with its task.
  _taskData = &task;
  _onClaim = std::move(onClaim);
  // A pooled row goes through Init again for each new task, but its listeners stay on the buttons.
  // Adding them once is enough, since they read _taskData at the time of the click; adding them
  // each time would make one click claim repeatedly.
  if (!listening_) {
    listening_ = true;
    if (btnClaim) btnClaim->onClick().AddListener([this] { OnClaimClick(); });
    if (btnMove) btnMove->onClick().AddListener([this] { OnMoveClick(); });
  }
  if (txtActiveValue) txtActiveValue->set_text("+" + std::to_string(task.ActiveValue));
  if (txtDes) txtDes->set_text(Fill(UtilExtension::AsLocalization(task.Des), task.TargetCount));
  const bool claimed = task.HasGet();
  // The three states exclude each other: claimed first, then going while the count is short,
  // otherwise ready. With a target of 3, a count of 1 shows the go button and a bar filled to a
  // third, while 3 shows the claim button until the task is claimed.
  const bool going = !claimed && task.CompleteCount() < task.TargetCount;
  Show(btnClaim, !claimed && !going);
  Show(btnMove, going);
  Show(objHasGet, claimed);
  if (imgProgress) imgProgress->set_fillAmount(Ratio(task.CompleteCount(), task.TargetCount));
  if (txtProgress) txtProgress->set_text(std::to_string(task.CompleteCount()) + "/" + std::to_string(task.TargetCount));
}

void UITaskItem::OnClaimClick() {
  TaskManager* tasks = Tasks();
  // The manager refuses a task not ready or already claimed; then the row
  // stays as it is.
  if (!_taskData || !tasks || !tasks->ClaimTask(*_taskData)) return;
  // The row switches its own look by hand, because nothing calls Init again after a claim.
  Show(btnClaim, false);
  Show(btnMove, false);
  Show(objHasGet, true);
  // The manager has already accepted the claim here, so the panel's callback reads the new totals
  // when it rechecks the chest buttons.
  if (_onClaim) _onClaim(*_taskData);
  // Moves the row to the end of the list, matching the place the sort in OnOpen gives claimed
  // tasks at the next opening.
  transform()->SetAsLastSibling();
}

void UITaskItem::OnMoveClick() {
  if (TaskManager* tasks = Tasks(); tasks && _taskData) tasks->OnMoveClick(*_taskData);
}

void UITaskItem::OnRecycle() {
  // Drops the task pointer and the callback, which captures the panel, so that an idle row in the
  // pool holds on to neither. A click without a task does nothing, as both click handlers test the
  // pointer.
  _taskData = nullptr;
  _onClaim = nullptr;
  PoolObj::OnRecycle();
}

// ---- A chest

bool UITaskRewardItem::HasGet() const {
  TaskManager* tasks = Tasks();
  if (!tasks) return false;
  // The threshold serves as the chest's key with the manager, so ActiveVale and _isDaily must be
  // set before this is asked. Without a manager the chest counts as unclaimed.
  return _isDaily ? tasks->CheckIsGetDailyReward(ActiveVale) : tasks->CheckIsGetWeakReward(ActiveVale);
}

void UITaskRewardItem::Init(int threshold, std::string_view rewardId, int rewardCount, bool isDaily) {
  // These two come first because the HasGet call further down looks the chest up by them.
  ActiveVale = threshold;
  _isDaily = isDaily;
  if (txtTarget) txtTarget->set_text(std::to_string(threshold));
  DataManager* dm = GameEntry::Data();
  if (auto reward = dm ? dm->GetRewardData(rewardId) : nullptr) {
    SetIconSprite(imgFrame, reward->IconFrame);
    SetIconSprite(imgIcon, reward->IconName);
  }
  if (txtReward) txtReward->set_text("x" + std::to_string(rewardCount));
  Show(objHasGet, HasGet());
  // On the bar at its share of the track.
  const float full = static_cast<float>(isDaily ? UITask::kDailyFull : UITask::kWeeklyFull);
  auto* rt = transform();
  // The template's even spacing gives way to the true share: 20 of 100 stands at 112, and 350 of
  // 700 at 280. The cap keeps a threshold beyond the full value on the bar's right end, at 560.
  rt->set_anchoredPosition({kBarWidth * std::min(1.0f, static_cast<float>(threshold) / full), 0});
}

void UITaskRewardItem::DoGet() {
  TaskManager* tasks = Tasks();
  if (!tasks) return;
  const int value = _isDaily ? tasks->DailyActiveValue() : tasks->WeakActiveValue();
  // Reaching the threshold exactly is enough: a value of 40 marks the chest at 40. The mark is
  // only ever switched on here and follows from the points alone; the claim itself is made by the
  // click handlers through the manager.
  if (value >= ActiveVale) Show(objHasGet, true);
}

// ---- The panel

engine::GameObject* UITask::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UITask>();
  PopupFrame frame = PopupFrame::Build(root, panel,
                                       PopupFrameSpec(kTaskWidth, kTaskHeight)
                                           .At(0, kTaskRise)
                                           .Card("Bg")
                                           .CloseName("btnClose")
                                           .OwnCloseAction()
                                           .Title(LocKey("每日任务"))
                                           .MaskCloses());
  frame.mask.Bind(panel->Mask);
  UINode card = frame.card;
  card.Bind(panel->Bg);
  frame.Close().Bind(panel->btnClose);
  card.Child("txtResetCd", [&](UINode& t) {
    t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -118).Size(800, 44).Text("", 30).BestFit(14, 30).NoRaycast();
    t.TextColor(Palette::kMuted).Bind(panel->txtResetCd);
  });
  // The daily track takes 170 to 400 from the card's top and the weekly one 415 to 645. The list
  // below starts at 665, so a taller track means moving the other offsets too.
  Track(card, panel, "Daily", -170, "今日活跃度", true);
  Track(card, panel, "Weak", -415, "本周活跃度", false);
  card.Child("TaskView", [&](UINode& view) {
    view.Stretch(50, 40, 50, 665).VerticalScroll([&](UINode& content) {
      content.VLayout(10, engine::ui::TextAnchor::UpperCenter).KeepChildSizes().Bind(panel->Content);
    });
    // The scroll rect is kept so that OnOpen can hold scrolling back during the opening animation.
    panel->TaskView = view.go()->GetComponent<engine::ui::ScrollRect>();
  });
  return root.go();
}

void UITask::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  DataManager* dm = GameEntry::Data();
  // Copied into the panel so that each claim can fly its icons without another lookup. If the
  // table has no such reward, the field keeps what it held.
  if (auto reward = dm ? dm->GetRewardData(RewardID::活跃度) : nullptr) _activeReward = *reward;
  // An id of 0 means no listener is attached. Testing it keeps a repeated OnInit from adding a
  // second one, and OnClose sets the ids back to 0 so that the next OnInit attaches them again.
  if (btnClose && !closeListener_) closeListener_ = btnClose->onClick().AddListener([this] { OnCloseClick(); });
  if (btnClaimDaily && !dailyListener_)
    dailyListener_ = btnClaimDaily->onClick().AddListener([this] { OnDailyRewardGetClick(); });
  if (btnClaimWeak && !weakListener_)
    weakListener_ = btnClaimWeak->onClick().AddListener([this] { OnWeakRewardGetClick(); });
  // The handle is tested so that two countdown loops never run side by side for one panel.
  if (!reset_.IsRunning()) reset_ = engine::StartRoutine(this, Reset());
}

void UITask::OnOpen(const UIPanelDataPtr& data) {
  UIBaseOf::OnOpen(data);
  // The list cannot be dragged while the card is still popping in; the completion callback below
  // turns scrolling on again. It holds the panel weakly, since the panel may be gone by the time
  // the tween ends.
  if (TaskView) TaskView->set_vertical(false);
  engine::Tween pop = PopupFrame::PopIn(this, Mask, Bg);
  engine::Weak<UITask> self = this;
  pop.OnComplete([self] {
    if (UITask* panel = self.Get(); panel && panel->TaskView) panel->TaskView->set_vertical(true);
  });
  // Filed under Mask, the same key OnClose uses to clear it.
  TweenCacheHelper::AsObjectCache(pop, Mask);
  TaskManager* tasks = Tasks();
  if (!tasks) return;
  // Both totals are read before the chests are filled, so a weekly reset that is due has run by
  // the time the chests ask whether they are claimed.
  const int daily = tasks->DailyActiveValue();
  const int weekly = tasks->WeakActiveValue();  // runs the weekly reset when due
  if (txtDaily) txtDaily->set_text(std::to_string(daily));
  if (txtWeak) txtWeak->set_text(std::to_string(weekly));
  if (imgDailyProgress) imgDailyProgress->set_fillAmount(Ratio(daily, kDailyFull));
  if (imgWeakProgress) imgWeakProgress->set_fillAmount(Ratio(weekly, kWeeklyFull));
  const auto& tiers = tasks->TaskRewardDatas();
  // Tier and chest are matched by index, and the bounds tests let the two lists differ in length:
  // tiers beyond the last chest are passed over, and chests without a tier stay as built.
  for (std::size_t i = 0; i < tiers.size(); ++i) {
    const TaskRewardData& row = tiers[i];
    if (i < _weakRewardItems.size() && _weakRewardItems[i])
      _weakRewardItems[i]->Init(row.WeakActive, row.WeekRewardId, row.WeekRewardCount, false);
    if (i < _dailyRewardItems.size() && _dailyRewardItems[i])
      _dailyRewardItems[i]->Init(row.DailyActive, row.DailyRewardId, row.DailyRewardCount, true);
  }
  // Unclaimed before claimed, ready before not. The order is the rows' own:
  // the table's list stays as loaded, since its index finds rows by place.
  std::vector<const TaskData*> order;
  for (const TaskData& task : tasks->TaskDatas()) order.push_back(&task);
  // With a claimed task A, an unfinished B and a ready C in table order, the rows come out as C,
  // B, A. The stable sort keeps table order among equals, so the list does not shuffle between
  // openings. Only pointers move, which keeps each task's address valid for its row.
  std::stable_sort(order.begin(), order.end(), [](const TaskData* a, const TaskData* b) {
    if (a->HasGet() != b->HasGet()) return !a->HasGet();
    return a->IsReady2Claim() && !b->IsReady2Claim();
  });
  PoolManager* pool = GameEntry::Pool();
  for (const TaskData* task : order) {
    UITaskItem* item = pool && Content ? pool->CreateObj<UITaskItem>(Content) : nullptr;
    if (!item) continue;
    // Remembered so that OnClose can hand the row back to the pool.
    _taskItems.push_back(item);
    item->Init(*task, [this](const TaskData& t) { OnClaimClick(t); });
  }
  CheckCanGetReward();
  DrawResetCountdown();
}

UITaskItem* UITask::ItemOf(const TaskData& task) const {
  for (UITaskItem* item : _taskItems)
    if (item && item->_taskData == &task) return item;
  return nullptr;
}

void UITask::OnClaimClick(const TaskData& task) {
  if (SDKManager* sdk = GameEntry::SDK()) sdk->SendEvent(DataPointID::任务, {task.ID});
  engine::Weak<UITask> self = this;
  // The weak handle alone would not do: a panel closed and opened again still exists. If the claim
  // was made at count 2, closing raises it to 3, and an icon landing later finds a mismatch and
  // gets null.
  const int opening = opening_;
  // Icons still flying when the panel closes must not touch it.
  auto alive = [self, opening]() -> UITask* {
    UITask* panel = self.Get();
    return panel && panel->opening_ == opening ? panel : nullptr;
  };
  Util::DoRewardAnim(
      _activeReward, txtWeak ? txtWeak->transform() : nullptr,
      [alive] {
        UITask* panel = alive();
        TaskManager* tasks = Tasks();
        if (!panel || !tasks) return;
        // The total is read when the icon lands, not when the claim was made, so after two quick
        // claims the bar and the number both end on the newest value.
        const int weekly = tasks->WeakActiveValue();
        if (panel->imgWeakProgress)
          engine::ui::DOFillAmount(panel->imgWeakProgress, Ratio(weekly, kWeeklyFull), 0.1f)
              .SetEase(engine::Ease::OutQuad);
        if (panel->txtWeak) panel->txtWeak->set_text(std::to_string(weekly));
      },
      8);
  Util::DoRewardAnim(
      _activeReward, txtDaily ? txtDaily->transform() : nullptr,
      [alive] {
        UITask* panel = alive();
        TaskManager* tasks = Tasks();
        if (!panel || !tasks) return;
        const int daily = tasks->DailyActiveValue();
        if (panel->imgDailyProgress)
          engine::ui::DOFillAmount(panel->imgDailyProgress, Ratio(daily, kDailyFull), 0.1f)
              .SetEase(engine::Ease::OutQuad);
        if (panel->txtDaily) panel->txtDaily->set_text(std::to_string(daily));
      },
      8);
  // Runs without waiting for the icons, so a chest button can light up before its bar has moved.
  CheckCanGetReward();
}

void UITask::CheckCanGetReward() {
  TaskManager* tasks = Tasks();
  // Both dots go dark first and are lit again only on proof of an open chest, so the early returns
  // below leave none lit by mistake.
  Show(RedPoint, false);
  Show(WeakRedPoint, false);
  if (!tasks) return;
  const auto track = [](const std::vector<UITaskRewardItem*>& chests, int value, MyButton* button,
                        engine::GameObject* dot) {
    if (!button) return;
    // A null chest counts as claimed, and so does an empty list, which therefore hides the button.
    const bool allClaimed = std::all_of(chests.begin(), chests.end(), [](auto* c) { return !c || c->HasGet(); });
    Show(button, !allClaimed);
    if (allClaimed) return;
    auto* graphic = button->gameObject()->GetComponent<engine::ui::Graphic>();
    // Grey is the starting look, and the first chest that is both reached and unclaimed undoes it.
    // At 45 points with chests at 20 and 40, having claimed only the first still lights the
    // button, while having claimed both leaves it grey as long as a higher chest remains.
    UtilExtension::SetGray(graphic);
    for (UITaskRewardItem* chest : chests) {
      if (chest && chest->ActiveVale <= value && !chest->HasGet()) {
        Show(dot, true);
        UtilExtension::Reset(graphic);
        break;
      }
    }
  };
  track(_dailyRewardItems, tasks->DailyActiveValue(), btnClaimDaily, RedPoint);
  track(_weakRewardItems, tasks->WeakActiveValue(), btnClaimWeak, WeakRedPoint);
}

void UITask::OnDailyRewardGetClick() {
  // The marks are set from the current points before the manager is called. The button is then
  // judged by the manager's own record, and the event goes out last so that its listeners find the
  // claim already made.
  for (UITaskRewardItem* chest : _dailyRewardItems)
    if (chest) chest->DoGet();
  if (TaskManager* tasks = Tasks()) tasks->GetDailyReward();
  CheckCanGetReward();
  EventManager::Send(EventID::RefreshDailyTask);
}

void UITask::OnWeakRewardGetClick() {
  for (UITaskRewardItem* chest : _weakRewardItems)
    if (chest) chest->DoGet();
  if (TaskManager* tasks = Tasks()) tasks->GetWeakReward();
  CheckCanGetReward();
  EventManager::Send(EventID::RefreshDailyTask);
}

void UITask::OnCloseClick() {
  // While the panel is not accepting input, the click is dropped rather than queued.
  if (!m_HandleAble) return;
  if (UIManager* ui = GameEntry::UI()) ui->CloseUI(this);
}

void UITask::DrawResetCountdown() {
  if (!txtResetCd) return;
  const engine::TimeSpan left = engine::Clock::NextMidnight() - engine::Clock::Now();
  // The cast drops fractions of a second, so 59.9 seconds left shows as 59. At 23:00:00 the value
  // is 3600.
  const int seconds = static_cast<int>(left.TotalSeconds());
  std::string text = UtilExtension::AsLocalization(LocKey("XX后重置"));
  // Each translation has to contain XX where the time belongs. Only the first one is replaced, and
  // a text without it is shown unchanged.
  if (auto at = text.find("XX"); at != std::string::npos) text.replace(at, 2, UtilFormat::Second2HMS(seconds));
  txtResetCd->set_text(text);
}

engine::Routine UITask::Reset() {
  // The condition is tested again after each wait, so the loop ends by itself within about a
  // second once the panel is hidden, even if nobody stops the handle.
  while (gameObject() && gameObject()->activeInHierarchy()) {
    DrawResetCountdown();
    co_await engine::WaitSeconds(1);
  }
}

void UITask::OnClose() {
  // Raised before anything is taken down, which cuts off the icon callbacks of this opening.
  ++opening_;
  reset_.Stop();
  TweenCacheHelper::ClearObjectCache(Mask);
  if (Mask) engine::DOKill(Mask);
  // The bars may still be filling from a claim that landed just before the close.
  if (imgDailyProgress) engine::DOKill(imgDailyProgress);
  if (imgWeakProgress) engine::DOKill(imgWeakProgress);
  if (btnClose && closeListener_) btnClose->onClick().RemoveListener(closeListener_);
  if (btnClaimDaily && dailyListener_) btnClaimDaily->onClick().RemoveListener(dailyListener_);
  if (btnClaimWeak && weakListener_) btnClaimWeak->onClick().RemoveListener(weakListener_);
  closeListener_ = dailyListener_ = weakListener_ = 0;
  for (UITaskItem* item : _taskItems)
    if (item && !item->IsInPool()) item->RecycleSelf();
  _taskItems.clear();
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
