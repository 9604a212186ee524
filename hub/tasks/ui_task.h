#pragma once
// The daily tasks: one pooled row per task that claims it for activity
// points or goes where it advances, claimed tasks last; the day's track over
// 100 points and the week's over 700, five chests each, with one button per
// track that opens every chest reached; the countdown to the daily reset at
// local midnight. A claim feeds both tracks; their bars move when the first
// flying icon arrives. A pop-up over the home screen, opened with no data.
#include <functional>
#include <string_view>
#include <vector>

#include "core/pool/pool_obj.h"
#include "core/ui/ui_base.h"
#include "data/tables/reward_tables.h"
#include "engine/routine/routine.h"

namespace engine {
class RectTransform;
namespace ui {
class Image;
class ScrollRect;
}  // namespace ui
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;
struct TaskData;

// One task row, taken from its pool for each opening.
class UITaskItem : public PoolObj {
 public:
  static constexpr std::string_view Name = "UITaskItem";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  engine::RectTransform* Bg = nullptr;
  MyText* txtActiveValue = nullptr;
  MyText* txtDes = nullptr;
  engine::ui::Image* imgProgress = nullptr;
  MyText* txtProgress = nullptr;
  MyButton* btnClaim = nullptr;
  MyButton* btnMove = nullptr;
  engine::GameObject* objHasGet = nullptr;
  const TaskData* _taskData = nullptr;
  std::function<void(const TaskData&)> _onClaim;

  void Init(const TaskData& task, std::function<void(const TaskData&)> onClaim);
  void OnClaimClick();
  void OnMoveClick();
  void OnRecycle() override;

 private:
  bool listening_ = false;
};

// One chest of a track.
class UITaskRewardItem : public engine::Component {
 public:
  MyText* txtTarget = nullptr;
  engine::ui::Image* imgFrame = nullptr;
  engine::ui::Image* imgIcon = nullptr;
  MyText* txtReward = nullptr;
  engine::GameObject* objHasGet = nullptr;
  int ActiveVale = 0;
  bool _isDaily = false;

  bool HasGet() const;
  void Init(int threshold, std::string_view rewardId, int rewardCount, bool isDaily);
  // Shows the claimed mark once the track has reached the threshold.
  void DoGet();
};

class UITaskData : public UIPanelData {};

class UITask : public UIBaseOf<UITaskData> {
 public:
  static constexpr std::string_view Name = "UITask";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr int kDailyFull = 100;
  static constexpr int kWeeklyFull = 700;

  std::vector<UITaskRewardItem*> _weakRewardItems;
  std::vector<UITaskRewardItem*> _dailyRewardItems;
  std::vector<UITaskItem*> _taskItems;
  RewardData _activeReward;
  engine::ui::Image* Mask = nullptr;
  engine::RectTransform* Bg = nullptr;
  MyButton* btnClose = nullptr;
  MyText* txtWeak = nullptr;
  MyButton* btnClaimWeak = nullptr;
  engine::GameObject* WeakRedPoint = nullptr;
  engine::ui::Image* imgWeakProgress = nullptr;
  MyText* txtDaily = nullptr;
  MyButton* btnClaimDaily = nullptr;
  engine::GameObject* RedPoint = nullptr;
  engine::ui::Image* imgDailyProgress = nullptr;
  MyText* txtResetCd = nullptr;
  engine::ui::ScrollRect* TaskView = nullptr;
  engine::RectTransform* Content = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnOpen(const UIPanelDataPtr& data) override;
  void OnClose() override;

  void OnClaimClick(const TaskData& task);
  void OnDailyRewardGetClick();
  void OnWeakRewardGetClick();
  void OnCloseClick();
  void CheckCanGetReward();
  // The row of a task, or null.
  UITaskItem* ItemOf(const TaskData& task) const;

 private:
  engine::Routine Reset();
  void DrawResetCountdown();
  engine::RoutineHandle reset_;
  // Counts the closings, so that icons still flying from a closed opening
  // leave the bars alone.
  int opening_ = 0;
  int closeListener_ = 0, dailyListener_ = 0, weakListener_ = 0;
};

}  // namespace Ostrel
