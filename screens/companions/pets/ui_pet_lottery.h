#pragma once
// The results of an egg draw: the pets drawn listed one by one (already
// granted by the hatch), the switch that skips the hatch from then on, and
// the button that draws the same again at the price the wallet allows.
#include <string_view>
#include <vector>

#include "core/pool/pool_obj.h"
#include "core/ui/ui_base.h"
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
class UIFullScreenPanel;
struct PetData;

class UIPetLotteryItem : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIPetLotteryItem";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  PetData* petData = nullptr;
  engine::ui::Image* Bg = nullptr;
  engine::ui::Image* PetIcon = nullptr;
  engine::GameObject* P1 = nullptr;

  void SetData(PetData* data);
  void DoAnimation();
  void OnRecycle() override;

 protected:
  void OnDestroyed() override;
};

class UIPetLotteryData : public UIPanelData {
 public:
  std::vector<PetData*> DrawItems;
  int NeedCount = 0;
  int CostCount = 0;
  bool IsAds = false;
};

class UIPetLottery : public UIBaseOf<UIPetLotteryData> {
 public:
  static constexpr std::string_view Name = "UIPetLottery";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr float kStepSeconds = 0.03f;

  std::vector<UIPetLotteryItem*> _items;
  bool _canClick = false;
  bool _skipAnimation = false;

  engine::GameObject* Mask = nullptr;
  engine::RectTransform* Card = nullptr;
  UIFullScreenPanel* Background = nullptr;
  engine::ui::ScrollRect* ScrollView = nullptr;
  engine::RectTransform* Content = nullptr;
  MyButton* SkipContainer = nullptr;
  engine::GameObject* SelectIcon = nullptr;
  MyButton* DrawButton = nullptr;
  engine::GameObject* CountContainer = nullptr;
  engine::ui::Image* NeedIcon = nullptr;
  MyText* NeedValueText = nullptr;
  UIFullScreenPanel* NoClickMask = nullptr;

  bool IsListing() const { return listing_.IsRunning(); }

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;

  void OnSkipClick();
  void OnNoClickMaskClick();
  void OnDrawClick();

 private:
  void SetDrawButton();
  void ScrollToEnd();
  void Recycle();
  engine::Routine Listing();
  engine::RoutineHandle listing_;
};

}  // namespace Ostrel
