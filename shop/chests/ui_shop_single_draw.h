#pragma once
// The pop-up that opens one shop chest: opening it credits the chest's
// coins and makes the draw (the manager grants the result); the chest plays
// its opening, then the result rises out of it, and only once it has landed
// does a tap close the pop-up. The announcements and the rate prompt of the
// game flow wait while it is open. Whoever opens it has checked that the
// chest can draw and has paid.
#include <array>
#include <functional>
#include <optional>
#include <string_view>

#include "core/ui/ui_base.h"
#include "data/managers/shop_manager.h"

namespace engine {
class RectTransform;
namespace anim {
class SkeletonFigure;
}
namespace fx {
class ParticleEffect;
}
namespace gfx {
struct Sprite;
}
namespace ui {
class Image;
}
}  // namespace engine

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
  static constexpr std::string_view kChestSkeleton = "ShopChest";
  // The result's rise out of the chest, and its name's pop after it.
  static constexpr float kRiseSeconds = 0.2f;
  static constexpr float kRiseFrom = -300;
  static constexpr float kRiseTo = 336;

  // By quality index.
  std::array<const engine::gfx::Sprite*, 6> frameSprites{};
  std::array<const engine::gfx::Sprite*, 6> iconTypeContainerSprites{};
  std::array<const engine::gfx::Sprite*, 6> iconTypeSprites{};

  MyText* ChestName = nullptr;
  engine::anim::SkeletonFigure* Chest = nullptr;
  engine::fx::ParticleEffect* TreasureEffect = nullptr;
  // The whole result (frame, name, effect), which rises; the frame.
  engine::RectTransform* ItemBlock = nullptr;
  engine::ui::Image* Item = nullptr;
  MyText* ItemName = nullptr;
  engine::ui::Image* EquipTypeContainer = nullptr;
  engine::ui::Image* EquipTypeIcon = nullptr;
  engine::GameObject* SuperIcon = nullptr;
  engine::ui::Image* ItemIcon = nullptr;
  MyText* Count = nullptr;
  engine::fx::ParticleEffect* ItemEffect = nullptr;
  MyButton* CloseMask = nullptr;

  // What the opening drew; empty when the chest had nothing to give.
  const std::optional<ShopDrawData>& Result() const { return result_; }
  // The result has landed and a tap closes the pop-up.
  bool CanClose() const { return closeArmed_; }

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
  bool ClosesOnBack() const override { return closeArmed_; }

  // The chest's name key, by pool type.
  static std::string_view ChestNameKey(int poolType);
  // The chest's look: "bx2" for the adventurer box, "bx3" for the others.
  static std::string_view ChestSkin(int poolType);

 private:
  void SetUiItemByEquipData(const EquipmentData& row, int quality);
  void SetUiItemByRewardData(const RewardData& reward);
  void InitAnimationState(int poolType);
  void InitChestAnimation();
  void OnChestOpened();
  void DoDraw();
  void InitCloseMask();

  std::optional<ShopDrawData> result_;
  std::function<void()> _clearAction;
  bool opened_ = false;
  bool closeArmed_ = false;
};

}  // namespace Ostrel
