#pragma once
// Sells one reward for diamonds at a fixed price each; the resource bar's
// ticket icon opens it for the tower ticket. As far as the shell needs it:
// it shows the reward and its price, and closes. Counting, buying and the
// reward shown afterwards come with the buy pop-ups.
#include <string_view>

#include "core/ui/ui_base.h"
#include "ids/reward_ids.h"

namespace engine::ui {
class Graphic;
class Image;
}  // namespace engine::ui
namespace engine {
class RectTransform;
}

namespace Ostrel {

class MyButton;
class MyText;

class UIBuyRewardData : public UIPanelData {
 public:
  ::Ostrel::RewardID RewardID = ::Ostrel::RewardID::None;
  // Diamonds per unit.
  int Price = 0;
};

class UIBuyReward : public UIBaseOf<UIBuyRewardData> {
 public:
  static constexpr std::string_view Name = "UIBuyReward";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  // The quantity.
  int Count = 1;
  // The cost of Count at the price.
  int Diamond() { return Data()->Price * Count; }

  engine::ui::Graphic* Mask = nullptr;
  engine::RectTransform* Bg = nullptr;
  engine::ui::Image* Icon = nullptr;
  MyText* txtName = nullptr;
  MyText* txtCount = nullptr;
  MyText* txtDiamond = nullptr;
  MyButton* btnClose = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
  void ClearUIComponents() override;
};

}  // namespace Ostrel
