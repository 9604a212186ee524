#pragma once
// The forge's small view widgets: a slot (an item over its placeholder),
// the quick-craft button with its two looks, and a two-text description line.
#include <array>
#include <functional>

#include "engine/scene/component.h"

namespace engine {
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
class UIEquipSynthesisItem;
class UIEquipSynthesisCombineItem;

class NeedItem : public engine::Component {
 public:
  UIEquipSynthesisItem* Item = nullptr;
  UIEquipSynthesisCombineItem* CombineItem = nullptr;

  // Nothing placed: the item hidden and the placeholder masked.
  bool IsFree() const;
};

class QuickCraftButton : public engine::Component {
 public:
  engine::ui::Image* Image = nullptr;
  MyButton* Button = nullptr;
  // 0 the off look, 1 the on look.
  std::array<const engine::gfx::Sprite*, 2> imgBgs{};

  void EnableButton(bool enable);
  void AddClickEvent(std::function<void()> action);

 protected:
  void OnDestroy() override;
};

class EquipDesBar : public engine::Component {
 public:
  MyText* LeftText = nullptr;
  MyText* RightText = nullptr;
};

}  // namespace Ostrel
