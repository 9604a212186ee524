#pragma once
// One tab of the navigation bar: its identity, lock rule and lock tip, red
// dot, and the look it animates between (idle 176 x 172 with the name
// hidden, selected 304 x 192 with the icon raised and the name shown).
#include <array>
#include <functional>
#include <string_view>

#include "data/shell/navigation_types.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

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

class NavigationBarItem : public engine::Component {
 public:
  static constexpr engine::Vec2 kIdleSize{176, 172};
  static constexpr engine::Vec2 kSelectedSize{304, 192};
  static constexpr float kIdleIconY = 7;
  static constexpr float kSelectedIconY = 50;
  static constexpr float kStep = 0.2f;

  ENavigationBar SystemType = ENavigationBar::Home;
  // [0] idle, [1] selected.
  std::array<const engine::gfx::Sprite*, 2> iconSprites{};
  std::array<const engine::gfx::Sprite*, 2> frameSprites{};
  // The frame's colour in each look (the frame art is a tinted plate).
  std::array<engine::Color, 2> frameColors{engine::Color::White(), engine::Color::White()};
  const engine::gfx::Sprite* lockSprite = nullptr;

  // Parts.
  engine::ui::Image* Icon = nullptr;
  MyText* ItemName = nullptr;
  engine::GameObject* RedPoint = nullptr;
  engine::ui::Image* Frame = nullptr;
  MyButton* Button = nullptr;

  bool redPointEnable = false;
  // True while the tab shows its settled selected look; false during the
  // select animation and whenever the tab is locked.
  bool isSelectState = false;
  bool isLock = false;

  // A tap: a locked tab shows its lock tip (tabs without one do nothing),
  // an unlocked one runs the action.
  void AddClickEvent(std::function<void()> action);
  // Fires the tap exactly as a touch would.
  void Invoke();

  bool IsLock() const { return isLock; }
  // True also hides the red dot, shows the lock icon and clears the selected
  // state; false only stores it (the look comes back with OnValidate).
  void IsLock(bool value);
  bool IsSelectState() const { return isSelectState; }
  // On a locked tab stores false and changes nothing else; otherwise snaps
  // to the selected or the idle look.
  void IsSelectState(bool value);
  bool RedPointEnable() const { return redPointEnable; }
  void RedPointEnable(bool value);

  // Re-applies the red dot and the selected state, evaluates the lock rule,
  // and snaps an unlocked tab to its idle look.
  void OnValidate();
  // The animated transitions.
  void DoSelected();
  void DoNotSelected();
  // Snap to the look the named transition starts from.
  void ReadyToNotSelected();
  void ReadyToSelected();

  // The localized text a tap on the locked tab shows; empty for Home and Talent.
  static std::string_view LockTipKey(ENavigationBar tab);
  // The tab's lock rule as the player's progress stands.
  static bool RuleLocks(ENavigationBar tab);

 protected:
  void OnDestroy() override;

 private:
  void SnapSelected();
  void SnapIdle();
  void KillTweens();
  void SetNameAlpha(float a);
  void SetIconSprite(const engine::gfx::Sprite* sprite);
  void SetFrame(int look);
  engine::RectTransform* IconRect() const;
  int clickListener_ = 0;
  // Its button may go before the item when the bar is destroyed.
  engine::Weak<MyButton> listened_;
};

}  // namespace Ostrel
