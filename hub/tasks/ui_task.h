#pragma once
// The daily tasks as a player needs them: the day's and the week's activity
// with a button that opens every chest reached, and one line per task with
// its progress and a button to go where it advances, to claim it, or saying
// it is claimed. A pop-up over the home screen; it redraws on RefreshDailyTask.
// The chest art and the per-tier markers come with the home screen's art.
#include <span>
#include <string_view>
#include <vector>

#include "core/ui/ui_base.h"

namespace engine {
class RectTransform;
}

namespace Ostrel {

class MyButton;
class MyText;
struct TaskData;

namespace UITaskParts {

// One task line.
struct Line {
  const TaskData* task = nullptr;
  MyText* txtName = nullptr;
  MyText* txtCount = nullptr;
  MyButton* btnAct = nullptr;
  MyText* txtAct = nullptr;
};

}  // namespace UITaskParts

class UITaskData : public UIPanelData {};

class UITask : public UIBaseOf<UITaskData> {
 public:
  static constexpr std::string_view Name = "UITask";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  MyText* txtDaily = nullptr;
  MyText* txtWeek = nullptr;
  MyButton* btnDailyChest = nullptr;
  MyButton* btnWeekChest = nullptr;
  engine::RectTransform* Content = nullptr;
  std::vector<UITaskParts::Line> lines;

  std::span<const EventID> HandledEvents() const override;
  void OnInit(const UIPanelDataPtr& data) override;
  // Every text and button from the manager's state.
  void Refresh();

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  void OnLineClick(const TaskData* task);
};

}  // namespace Ostrel
