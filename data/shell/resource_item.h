#pragma once
// One item of the resource bar: an icon that is also the item's shortcut, a
// plus mark, a red dot and the value text.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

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

class ResourceItem : public engine::Component {
 public:
  MyButton* ResourceIcon = nullptr;
  engine::ui::Image* IconImage = nullptr;
  engine::GameObject* AddIcon = nullptr;
  engine::GameObject* RedPoint = nullptr;
  MyText* ResourceValue = nullptr;

  // From the layout; re-applied when the bar initialises.
  bool addIconEnable = false;
  bool enableRedPoint = false;

  void AddIconEnable(bool value);
  void EnableRedPoint(bool value);
  // Both flags as they stand.
  void ApplyFlags();
  // A tap on the icon runs the action.
  void AddClickEvent(std::function<void()> action);
  void RemoveAllClickEvents();
  void SetIcon(const engine::gfx::Sprite* sprite);
  // By its name in the icon atlas.
  void SetIcon(std::string_view iconName);
  void SetValue(const std::string& text);

 protected:
  void OnDestroy() override;

 private:
  std::vector<int> listeners_;
  // The icon lives on a child, which goes first when the item is destroyed.
  engine::Weak<MyButton> listened_;
};

}  // namespace Ostrel
