#pragma once
// The seven-day carnival: the period's title and time left, the activity bar
// with its milestone chests and equipment prize, seven day tabs (one more
// opens each calendar day of the period) and the selected day's task cards,
// claimable ones first. The cards and chests claim for themselves and tell
// the panel through the event bus what to draw again. The panel starts the
// next period when it opens after the end, and once a second while shown.
#include <span>
#include <string_view>
#include <vector>

#include "core/ui/ui_base.h"
#include "engine/routine/routine.h"
#include "engine/tween/tween.h"
#include "hub/carnival/carnival_widgets.h"

namespace engine {
class GameObject;
class RectTransform;
namespace ui {
class Graphic;
class ScrollRect;
}  // namespace ui
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;
class UIFullScreenPanel;

class UICarnivalData : public UIPanelData {};

class UICarnival : public UIBaseOf<UICarnivalData> {
 public:
  static constexpr std::string_view Name = "UICarnival";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr int kDays = 7;

  using DayItem = UI::UICarnival::UICarnivalDayItem;
  using Card = UI::UICarnival::UICarnivalCard;

  UIFullScreenPanel* _panel = nullptr;
  float animationTime = 0.15f;
  std::vector<DayItem*> dayItems;
  std::vector<Card*> cards;
  int selectIndex = 0;
  engine::Tween _reflushTween;

  engine::ui::Graphic* Mask = nullptr;
  engine::RectTransform* Background = nullptr;
  MyText* NameText = nullptr;
  MyButton* CloseButton = nullptr;
  MyText* EndTimeText = nullptr;
  MyButton* TipButton = nullptr;
  UI::UICarnival::ProgressBar* ProgressBar = nullptr;
  engine::RectTransform* DayItemList = nullptr;
  engine::ui::ScrollRect* ScrollView = nullptr;
  engine::RectTransform* Content = nullptr;
  UI::UICarnival::TipMask* TipMask = nullptr;

  std::span<const EventID> HandledEvents() const override;
  void OnInit(const UIPanelDataPtr& data) override;
  void OnShow() override;
  void OnClose() override;

  // A tap on a day tab; a locked day changes nothing.
  void DayItemClickEvent(DayItem* item);
  void ReflushCardList(DayItem* item);
  void ReflushTime();
  // The panel after a period reset: new title, empty bar, the first day.
  void ResetUI();

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  void InitUI();
  void InitButtonClickEvent();
  void SetTitle();
  void RecycleAll();
  engine::Routine LoopToResetTime();
  engine::RoutineHandle loop_;
};

}  // namespace Ostrel
