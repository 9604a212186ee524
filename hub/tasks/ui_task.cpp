#include "hub/tasks/ui_task.h"

#include <string>

#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/sdk/sdk_manager.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "data/managers/task_manager.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/graphic.h"

namespace Ostrel {

namespace {

constexpr float kWidth = 1000;
// The home shell's bars stay drawn over its pop-ups: the card stands between
// the resource bar and the tab bar.
constexpr float kHeight = 1560;
constexpr float kRise = 35;
constexpr float kLineHeight = 86;
constexpr engine::Color kGo{0.2f, 0.55f, 0.9f, 1};
constexpr engine::Color kClaim{0.25f, 0.58f, 0.29f, 1};
constexpr engine::Color kDone{0.35f, 0.37f, 0.45f, 1};

TaskManager* Tasks() { return GameEntry::Task(); }

std::string Fill(std::string text, int value) {
  if (auto at = text.find("XX"); at != std::string::npos) text.replace(at, 2, std::to_string(value));
  return text;
}

// A total with its label and the button that opens its chests.
void TotalRow(UINode& card, const char* name, float y, MyText*& text, MyButton*& button) {
  card.Child(name, [&](UINode& row) {
    row.Anchor(0.5f, 1)
        .Pivot(0.5f, 1)
        .At(0, y)
        .Size(kWidth - 80, 110)
        .Image()
        .Color(Palette::kCardInner)
        .NoRaycast()
        .Child("Label",
               [&](UINode& t) {
                 t.Anchor(0, 0.5f)
                     .Pivot(0, 0.5f)
                     .At(24, 0)
                     .Size(620, 100)
                     .Text("", 44, engine::ui::TextAnchor::MiddleLeft)
                     .BestFit(24, 44)
                     .TextColor(Palette::kText)
                     .Bind(text);
               })
        .Child("btnChest", [&](UINode& b) {
          b.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-16, 0).Size(240, 86).Button().Color(kClaim).Bind(button).Child(
              "Label", [](UINode& l) {
                l.Stretch(8, 4, 8, 4)
                    .LocText(LocKey("领取"), 40)
                    .BestFit(22, 40)
                    .Bold()
                    .TextColor(engine::Color::White());
              });
        });
  });
}

}  // namespace

engine::GameObject* UITask::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UITask>();
  UINode card = PopupFrame::Build(
                    root, panel,
                    PopupFrameSpec(kWidth, kHeight).At(0, kRise).Card("Background").Title(LocKey("每日任务")))
                    .card;
  TotalRow(card, "Daily", -150, panel->txtDaily, panel->btnDailyChest);
  TotalRow(card, "Week", -272, panel->txtWeek, panel->btnWeekChest);
  card.Child("List", [&](UINode& list) {
    list.Stretch(40, 40, 40, 410).VLayout(6, engine::ui::TextAnchor::UpperCenter).KeepChildSizes().Bind(panel->Content);
  });
  return root.go();
}

std::span<const EventID> UITask::HandledEvents() const { return EventList<EventID::RefreshDailyTask>; }

void UITask::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  if (!Tasks() || !Content) return;
  if (btnDailyChest) btnDailyChest->onClick().AddListener([] { Tasks()->GetDailyReward(); });
  if (btnWeekChest) btnWeekChest->onClick().AddListener([] { Tasks()->GetWeakReward(); });
  for (const TaskData& task : Tasks()->TaskDatas()) {
    UITaskParts::Line line;
    line.task = &task;
    Build(Content, "Task_" + task.ID)
        .Size(kWidth - 80, kLineHeight)
        .Image()
        .Color(Palette::kCardInner)
        .NoRaycast()
        .Child("Name",
               [&](UINode& t) {
                 t.Anchor(0, 0.5f)
                     .Pivot(0, 0.5f)
                     .At(20, 0)
                     .Size(500, 80)
                     .Text("", 34, engine::ui::TextAnchor::MiddleLeft)
                     .BestFit(18, 34)
                     .TextColor(Palette::kText)
                     .Bind(line.txtName);
               })
        .Child("Count",
               [&](UINode& t) {
                 t.Anchor(0, 0.5f)
                     .Pivot(0, 0.5f)
                     .At(530, 0)
                     .Size(140, 80)
                     .Text("", 36)
                     .BestFit(20, 36)
                     .TextColor(Palette::kMuted)
                     .Bind(line.txtCount);
               })
        .Child("btnAct", [&](UINode& b) {
          b.Anchor(1, 0.5f)
              .Pivot(1, 0.5f)
              .At(-12, 0)
              .Size(230, 74)
              .Button()
              .Color(kGo)
              .Bind(line.btnAct)
              .Child("Label", [&](UINode& l) {
                l.Stretch(8, 4, 8, 4)
                    .Text("", 38)
                    .BestFit(20, 38)
                    .Bold()
                    .TextColor(engine::Color::White())
                    .Bind(line.txtAct);
              });
        });
    if (line.btnAct) line.btnAct->onClick().AddListener([this, t = &task] { OnLineClick(t); });
    lines.push_back(line);
  }
  Refresh();
}

void UITask::Refresh() {
  TaskManager* tasks = Tasks();
  if (!tasks) return;
  if (txtDaily)
    txtDaily->set_text(UtilExtension::AsLocalization("今日活跃度") + " " + std::to_string(tasks->DailyActiveValue()));
  if (txtWeek)
    txtWeek->set_text(UtilExtension::AsLocalization("本周活跃度") + " " + std::to_string(tasks->WeakActiveValue()));
  for (UITaskParts::Line& line : lines) {
    const TaskData& task = *line.task;
    if (line.txtName) line.txtName->set_text(Fill(UtilExtension::AsLocalization(task.Des), task.TargetCount));
    if (line.txtCount)
      line.txtCount->set_text(std::to_string(task.CompleteCount()) + "/" + std::to_string(task.TargetCount));
    const bool claimed = task.HasGet(), ready = task.IsReady2Claim();
    if (line.txtAct)
      line.txtAct->set_text(UtilExtension::AsLocalization(claimed ? LocKey("已领取")
                                                          : ready ? LocKey("领取")
                                                                  : LocKey("前往")));
    if (line.btnAct) {
      line.btnAct->set_interactable(!claimed);
      if (auto* image = line.btnAct->gameObject()->GetComponent<engine::ui::Image>())
        image->set_color(claimed ? kDone : ready ? kClaim : kGo);
    }
  }
}

void UITask::OnLineClick(const TaskData* task) {
  TaskManager* tasks = Tasks();
  if (!tasks || !task || task->HasGet()) return;
  if (!task->IsReady2Claim()) {
    tasks->OnMoveClick(*task);
    return;
  }
  if (tasks->ClaimTask(*task))
    if (SDKManager* sdk = GameEntry::SDK()) sdk->SendEvent(DataPointID::任务, {task->ID});
}

void UITask::DoEvent(int eventID, const EventArgs& args) {
  UIBaseOf::DoEvent(eventID, args);
  if (eventID == static_cast<int>(EventID::RefreshDailyTask)) Refresh();
}

}  // namespace Ostrel
