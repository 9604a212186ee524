#pragma once
// The forge's two pooled cells. UIEquipSynthesisItem shows one owned item
// (frame, icon, part, "+N", level, SSR, worn mask, lock) with the forge's
// selection tick and full mask; the shop screens reuse it as a plain cell.
// UIEquipSynthesisCombineItem shows a general combine material with its
// amount, or the placeholder of what a forge slot asks for.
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

class UIEquipSynthesisItem : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIEquipSynthesisItem";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr float kSize = 180;

  std::shared_ptr<EquipmentData> equipmentData;
  // Picked into a slot: tick shown, taps off.
  bool isSelect = false;

  // By colour index 0..5.
  std::array<const engine::gfx::Sprite*, 6> bgSprites{};
  std::array<const engine::gfx::Sprite*, 6> composCountContainerSprites{};
  std::array<const engine::gfx::Sprite*, 6> equipTypeContainerSprites{};
  // By part 1..4, at part - 1.
  std::array<const engine::gfx::Sprite*, 4> typeIconSprites{};

  engine::ui::Image* Bg = nullptr;
  engine::ui::Image* ComposCountContainer = nullptr;
  MyText* ComposCount = nullptr;
  engine::ui::Image* Frame = nullptr;
  engine::ui::Image* EquipTypeContainer = nullptr;
  engine::ui::Image* TypeIcon = nullptr;
  MyText* EquipLevel = nullptr;
  engine::ui::Image* SupperIcon = nullptr;
  engine::ui::Image* LockIcon = nullptr;
  engine::ui::Image* SelectMask = nullptr;
  MyText* SelectText = nullptr;
  engine::ui::Image* FullMask = nullptr;
  engine::ui::Image* EquipIcon = nullptr;
  engine::ui::Image* SelectIcon = nullptr;
  engine::RectTransform* Container = nullptr;

  MyButton* SelfBt() const { return button_; }
  engine::RectTransform* SelfRT() const;

  // Shows data; the tick, the full mask and isSelect stay as they were.
  void SetData(std::shared_ptr<EquipmentData> data);
  void AddClickEvent(std::function<void()> action);
  void RemoveClickEvent();
  void EnableSelect(bool select);
  // Up: no taps, and the tick goes; down: taps back, the tick as it was.
  void EnableFullMask(bool enable);

  void OnRecycle() override;

 protected:
  void OnDestroyed() override;

 private:
  MyButton* button_ = nullptr;
};

class UIEquipSynthesisCombineItem : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIEquipSynthesisCombineItem";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr float kSize = 180;

  // By colour index 0..5.
  std::array<const engine::gfx::Sprite*, 6> frameSprites{};
  std::array<const engine::gfx::Sprite*, 6> composCountContainerSprites{};
  std::array<const engine::gfx::Sprite*, 6> equipTypeContainerSprites{};
  // By part 1..4, at part - 1.
  std::array<const engine::gfx::Sprite*, 4> equipTypeIconSprites{};

  engine::ui::Image* Bg = nullptr;
  engine::ui::Image* CombineIcon = nullptr;
  engine::ui::Image* ComposCountContainer = nullptr;
  MyText* ComposCount = nullptr;
  MyText* CountText = nullptr;
  engine::ui::Image* EquipTypeContainer = nullptr;
  engine::ui::Image* TypeIcon = nullptr;
  engine::ui::Image* SupperIcon = nullptr;
  engine::ui::Image* FullMask = nullptr;

  MyButton* SelfBt() const { return button_; }

  // The full mask covers the cell; while it is up the cell takes no taps.
  bool IsEnableFullMask() const { return fullMask_; }
  void SetIsEnableFullMask(bool value);
  int Count() const { return count_; }
  void SetCount(int value);

  // The placeholder of a slot that asks for a copy of data itself.
  void SetDate(const EquipmentData& data);
  // The placeholder of a slot that asks for an item of data's feed quality
  // (purple and up show that colour's general material).
  void SetCombineByEquipData(const EquipmentData& data);
  void AddClickEvent(std::function<void()> action);
  void SetCountText(int count);

  void OnRecycle() override;

 protected:
  void OnDestroyed() override;

 private:
  MyButton* button_ = nullptr;
  bool fullMask_ = false;
  int count_ = 0;
};

}  // namespace Ostrel
