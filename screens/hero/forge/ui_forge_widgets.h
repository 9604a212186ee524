#pragma once
// The forge's small view widgets: a slot (an item over its placeholder),
// the quick-craft button with its two looks, and a two-text description line.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

  static constexpr float kHeight = 46;
  // A line of that width under parent, named name.
  static EquipDesBar* Build(engine::GameObject* parent, std::string name, float width);
  // Shows one line per pair under parent, in order: the lines there are
  // are reused, more are made when the pairs outnumber them, and the rest
  // are hidden. lines keeps every line, shown or not.
  static void Fill(engine::GameObject* parent, std::vector<EquipDesBar*>& lines,
                   const std::vector<std::pair<std::string, std::string>>& pairs, std::string_view prefix, float width);
};

}  // namespace Ostrel
