#pragma once
// The gacha's ticket bundles: treasure silver coins for an advert or for
// diamonds, each bundle taken a few times a day, and the countdown to local
// midnight. The day's uses are cleared at the first opening of this pop-up
// or of the event tasks on a later day, not at midnight itself.
#include <array>
#include <string_view>

#include "core/ui/ui_base.h"
#include "engine/routine/routine.h"

namespace engine {
class RectTransform;
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;
struct GachaBundleData;
struct RewardData;

namespace UI::UIGachaBundle {

// One bundle, placed in the panel's template.
class UIGachaBundleItem : public engine::Component {
 public:
  const GachaBundleData* gachaBundleData = nullptr;
  const RewardData* rewardData = nullptr;

  MyText* NameText = nullptr;
  MyText* LimitText = nullptr;
  MyButton* Button = nullptr;
  engine::ui::Image* NeedIcon = nullptr;
  MyText* NeedText = nullptr;
  engine::ui::Image* RewardFrame = nullptr;
  engine::ui::Image* RewadIcon = nullptr;
  MyText* RewardCountText = nullptr;

  void SetData(const GachaBundleData& row);
  void OnButtonClick();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::ui::Image* btImg();
  engine::ui::Image* _btImg = nullptr;
};

}  // namespace UI::UIGachaBundle

class UIGachaBundleData : public UIPanelData {};

class UIGachaBundle : public UIBaseOf<UIGachaBundleData> {
 public:
  static constexpr std::string_view Name = "UIGachaBundle";
  static constexpr int kItems = 3;
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  std::array<UI::UIGachaBundle::UIGachaBundleItem*, kItems> _items{};
  engine::ui::Image* Mask = nullptr;
  engine::RectTransform* Background = nullptr;
  engine::RectTransform* TopPanel = nullptr;
  MyText* TimeText = nullptr;
  engine::RectTransform* ItemContainer = nullptr;
  MyButton* BackButton = nullptr;

  // A new day: the bundles' uses and the event tasks are cleared.
  static void InitGachaDayData();
  void InitPanel();
  // "Ends in hh:mm:ss" to the next local midnight.
  void DrawCountdown();

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;

 private:
  engine::Routine LoopDo();
  engine::RoutineHandle loop_;
};

}  // namespace Ostrel
