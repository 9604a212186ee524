#pragma once
// The pop-up that opens one shop chest: opening it credits the chest's
// coins and makes the draw (the manager grants the result); a tap closes it.
// The announcements and the rate prompt of the game flow wait while it is
// open. Whoever opens it has checked that the chest can draw and has paid.
#include <optional>
#include <string_view>

#include "core/ui/ui_base.h"
#include "data/managers/shop_manager.h"

namespace Ostrel {

class MyButton;
class MyText;

class UIShopSingleDrawData : public UIPanelData {
 public:
  int DrawType = ShopManager::Silver;
};

class UIShopSingleDraw : public UIBaseOf<UIShopSingleDrawData> {
 public:
  static constexpr std::string_view Name = "UIShopSingleDraw";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  MyText* ChestName = nullptr;
  MyText* ItemName = nullptr;
  MyText* Count = nullptr;
  engine::GameObject* SuperIcon = nullptr;
  MyButton* CloseMask = nullptr;

  // What the opening drew; empty when the chest had nothing to give.
  const std::optional<ShopDrawData>& Result() const { return result_; }

  void OnInit(const UIPanelDataPtr& data) override;

  // The chest's name key, by pool type.
  static std::string_view ChestNameKey(int poolType);

 private:
  void SetUiItemByEquipData(const EquipmentData& row, int quality);
  void SetUiItemByRewardData(const RewardData& reward);

  std::optional<ShopDrawData> result_;
};

}  // namespace Ostrel
