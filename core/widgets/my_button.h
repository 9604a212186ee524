#pragma once
// The game's button: a click sound, an optional press animation, and an
// optional long-press mode that acts on press and repeats faster and faster
// while held (after 0.3 s, 0.2 s, 0.1 s, then every 0.05 s of game time).
#include <string>

#include "engine/core/math.h"
#include "engine/tween/tween.h"
#include "engine/ui/selectable.h"

namespace Ostrel {

class MyButton : public engine::ui::Button {
 public:
  static constexpr float kFirstInterval = 0.3f;
  static constexpr float kIntervalStep = 0.1f;
  static constexpr float kShortestStep = 0.1f;
  static constexpr float kFastInterval = 0.05f;
  static constexpr float kPressDuration = 0.1f;

  MyButton();

  // Sound played on each click, or on each long-press step ("YX_button").
  std::string ClipName;
  // 1: shrink by 10 % while pressed; 2: grow by 10 %; anything else: none.
  int AnimType = 0;
  // Acts on press and repeats while held, instead of acting on click.
  bool IsLongPrassButton = false;

  engine::ui::UIEvent<>& OnLongPrass() { return _onLongPrass; }

  void OnPointerDown(engine::ui::PointerEventData& e) override;
  void OnPointerUp(engine::ui::PointerEventData& e) override;
  void OnPointerExit(engine::ui::PointerEventData& e) override;

  bool IsLongPressing() const { return _isClick; }
  float CurrentInterval() const { return _interval; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void PlayClickSound();
  void PressTo(float factor);

  engine::Vec3 _defaultScale = engine::Vec3::One();
  engine::ui::UIEvent<> _onLongPrass;
  float _interval = kFirstInterval;
  bool _isClick = false;
  double _clickTime = 0;
  // The click sound's listeners on the click and the long-press event while
  // enabled; each plays only in its own mode, so the mode may be set after
  // the button is enabled (as template builders do).
  int clickSound_ = 0, longPressSound_ = 0;
  bool pressAnimated_ = false;
  engine::Tween pressTween_;
};

}  // namespace Ostrel
