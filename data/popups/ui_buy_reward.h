#pragma once
// Sells any number of one reward for diamonds at a fixed price each; the
// resource bar's ticket icon opens it for the tower ticket. The popup stays
// open after a purchase, so the player can buy again.
#include <string_view>
#include <vector>

#include "core/ui/ui_base.h"
#include "data/tables/reward_tables.h"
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

  // The quantity, never below 1.
  int Count = 1;
  // The cost of Count at the price.
  int Diamond() { return Data()->Price * Count; }
  // A private copy of the reward row, and the list shown after a purchase.
  RewardData reward;
  std::vector<RewardData> rewards;

  engine::ui::Graphic* Mask = nullptr;
  engine::RectTransform* Bg = nullptr;
  engine::ui::Image* Icon = nullptr;
  MyText* txtName = nullptr;
  MyText* txtBuyCount = nullptr;
  MyText* txtCount = nullptr;
  MyText* txtDiamond = nullptr;
  MyButton* btnAdd = nullptr;
  MyButton* btnReduce = nullptr;
  MyButton* btnDiamond = nullptr;
  MyButton* btnClose = nullptr;

  void OnAddClick();
  void OnReduceClick();
  void OnBuyClick();
  void OnCloseClick();

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
  std::span<const EventID> HandledEvents() const override { return EventList<EventID::RefreshDataUI>; }
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  void ShowCount();
  // The cost, in the danger colour while the diamonds do not cover it.
  void ShowCost();
  std::vector<std::pair<MyButton*, int>> listeners_;
};

}  // namespace Ostrel
