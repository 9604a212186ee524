#include "core/widgets/my_button.h"

#include "core/assets/asset_names.h"
#include "core/audio/audio_manager.h"
#include "core/kernel/game_entry.h"
#include "engine/app/app.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/event_system.h"

namespace Ostrel {

namespace {
// Game time is a double summed from float frame steps; a repeat due "at"
// 0.3 s must not slip a frame for a rounding error.
constexpr double kTimeSlack = 1e-6;
}  // namespace

MyButton::MyButton() : ClipName(QAssetBundle::Yx_button_mp3::YX_BUTTON) {}

void MyButton::OnEnable() {
  Button::OnEnable();
  _defaultScale = transform()->localScale();
  clickSound_ = onClick().AddListener([this] {
    if (!IsLongPrassButton) PlayClickSound();
  });
  longPressSound_ = _onLongPrass.AddListener([this] {
    if (IsLongPrassButton) PlayClickSound();
  });
}

void MyButton::OnDisable() {
  Button::OnDisable();
  _isClick = false;
  onClick().RemoveListener(clickSound_);
  _onLongPrass.RemoveListener(longPressSound_);
  clickSound_ = longPressSound_ = 0;
  // A press cut short by the disable would leave the shrunk scale behind, and
  // the next enable would take it as the button's own.
  if (pressAnimated_ || pressTween_.IsActive()) {
    pressTween_.Kill();
    transform()->set_localScale(_defaultScale);
    pressAnimated_ = false;
  }
}

void MyButton::PlayClickSound() {
  if (AudioManager* audio = GameEntry::Audio()) audio->PlaySound(ClipName, false);
}

// Only the press's own tween is replaced: a panel's grow-in or pop on the
// same transform keeps running, and its completion (often the step that
// makes the button live) still fires.
void MyButton::PressTo(float factor) {
  pressTween_.Kill();
  pressTween_ = engine::DOScale(transform(), _defaultScale * factor, kPressDuration);
}

void MyButton::OnPointerDown(engine::ui::PointerEventData& e) {
  Button::OnPointerDown(e);
  if (IsLongPrassButton && IsInteractable()) {
    _isClick = true;
    _interval = kFirstInterval;
    _clickTime = engine::Time::time();
    _onLongPrass.Invoke();
  }
  if (AnimType == 1 || AnimType == 2) {
    PressTo(AnimType == 1 ? 0.9f : 1.1f);
    pressAnimated_ = true;
  }
}

void MyButton::OnPointerUp(engine::ui::PointerEventData& e) {
  Button::OnPointerUp(e);
  if (AnimType == 1 || AnimType == 2) {
    PressTo(1.0f);
    pressAnimated_ = false;
  }
}

void MyButton::OnPointerExit(engine::ui::PointerEventData& e) {
  Button::OnPointerExit(e);
  _isClick = false;
}

void MyButton::Update() {
  if (engine::ui::EventSystem::Get().PointerReleasedThisFrame()) {
    _isClick = false;
    return;
  }
  if (!_isClick) return;
  const double now = engine::Time::time();
  if (now - _clickTime + kTimeSlack < _interval) return;
  _clickTime = now;
  _interval -= kIntervalStep;
  if (_interval < kShortestStep - 1e-4f) _interval = kFastInterval;
  _onLongPrass.Invoke();
}

}  // namespace Ostrel
