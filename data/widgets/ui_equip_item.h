#pragma once
// The pooled cell of one owned equipment item: a frame by colour, the icon,
// the part badge, the "+N" step, the level, the SSR, lock and can-level marks.
// The equipment screen's list and slots use it, and so do the album detail
// and the carnival bar; its default tap opens the item's detail pop-up, and
// callers that want another tap replace it after Init (ResetEvent).
#include <array>
#include <functional>
#include <memory>
#include <string_view>

#include "core/pool/pool_obj.h"

namespace engine {
class RectTransform;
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
struct EquipmentData;

class UIEquipItem : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIEquipItem";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr float kSize = 180;

  std::shared_ptr<EquipmentData> equipmentData;
  // By colour index 0..5.
  std::array<const engine::gfx::Sprite*, 6> frameSprites{};
  std::array<const engine::gfx::Sprite*, 6> equipTypeContainerSprites{};
  std::array<const engine::gfx::Sprite*, 6> forgeCountContainerSprites{};
  // By part 1..4, at part - 1.
  std::array<const engine::gfx::Sprite*, 4> equipTypeSprites{};

  engine::ui::Image* EquipContainer = nullptr;
  engine::ui::Image* EquipIcon = nullptr;
  engine::ui::Image* EquipTypeContainer = nullptr;
  engine::ui::Image* EquipTypeIcon = nullptr;
  engine::ui::Image* ForgeCountContainer = nullptr;
  engine::ui::Image* EquipFrame = nullptr;
  engine::ui::Image* SuperIcon = nullptr;
  engine::ui::Image* LockIcon = nullptr;
  engine::ui::Image* CanUpgradeIcon = nullptr;  // may be missing
  engine::ui::Image* CanEquipIcon = nullptr;
  MyText* ForgeCountText = nullptr;
  MyText* LevelText = nullptr;
  // The body that pops in and out.
  engine::RectTransform* Container = nullptr;

  MyButton* SelfMyButton() const { return button_; }
  engine::RectTransform* SelfRectTransform() const;

  // Shows data, and makes the tap open its detail pop-up.
  void Init(std::shared_ptr<EquipmentData> data);
  // Replaces every tap listener with action.
  void ResetEvent(std::function<void()> action);
  void ClearEvent();
  // Runs the tap listeners as a tap would.
  void OnClick();

  void OnRecycle() override;

 protected:
  void OnDestroyed() override;

 private:
  MyButton* button_ = nullptr;
};

}  // namespace Ostrel
