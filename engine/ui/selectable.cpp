/*
 * Turns pointer events into widget state and shows it. Selectable's handlers change its pressed
 * and inside flags and then call ApplyState, which derives one state from them and tints a graphic
 * or scales the object. Button, Toggle and Slider build on this and check IsInteractable before
 * they act on input. Toggle::Set tells the ToggleGroup when a toggle goes on, and the group then
 * switches the others off itself. Values are stored before their listeners run, so a listener that
 * reads them back sees the new ones.
 */
#include "engine/ui/selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"

namespace engine::ui {

// ------------------------------------------------------------- Selectable

void Selectable::set_interactable(bool v) {
  interactable_ = v;
  // Drops a press in progress, so the widget does not look pressed when it becomes interactable
  // again.
  if (!v) pressed_ = false;
  ApplyState();
}

bool Selectable::IsInteractable() const {
  return interactable_ && gameObject() && GroupStateOf(gameObject()).interactable;
}

void Selectable::set_transition(Transition t) {
  if (transition_ == t) return;
  // Undoes the old transition first, because ApplyState touches only what the current one uses.
  if (Graphic* g = targetGraphic()) g->SetTint(Color::White());
  if (scaled_) {
    transform()->set_localScale(scaleBeforePress_);
    scaled_ = false;
  }
  transition_ = t;
  ApplyState();
}

void Selectable::set_colors(const ColorBlock& c) {
  colors_ = c;
  shown_ = State::Normal;
  ApplyState();
}

Graphic* Selectable::targetGraphic() const {
  // targetSet_ tells a target set to null, which tints nothing, from one that was not set, which
  // falls back to the object's own graphic.
  if (targetSet_) return targetGraphic_.Get();
  return gameObject() ? gameObject()->GetComponent<Graphic>() : nullptr;
}

void Selectable::set_targetGraphic(Graphic* g) {
  // ApplyState reaches only the new target, so the former one would keep its last tint.
  if (Graphic* old = targetGraphic(); old && old != g) old->SetTint(Color::White());
  targetGraphic_ = g;
  targetSet_ = true;
  ApplyState();
}

// The order of the tests is the ranking: disabled hides pressed, and pressed hides highlighted.
Selectable::State Selectable::CurrentState() const {
  if (!IsInteractable()) return State::Disabled;
  if (pressed_) return State::Pressed;
  if (inside_) return State::Highlighted;
  return State::Normal;
}

void Selectable::ApplyState() {
  if (!gameObject()) return;
  // A component that is not active shows Normal, not Disabled, so OnDisable puts the scale back.
  State s = isActiveAndEnabled() ? CurrentState() : State::Normal;
  if (transition_ == Transition::ColorTint) {
    if (Graphic* g = targetGraphic()) {
      Color c = colors_.normalColor;
      switch (s) {
        case State::Normal: c = colors_.normalColor; break;
        case State::Highlighted: c = colors_.highlightedColor; break;
        case State::Pressed: c = colors_.pressedColor; break;
        case State::Disabled: c = colors_.disabledColor; break;
      }
      float m = colors_.colorMultiplier;
      // Capped at 1: with a multiplier of 1.5, a channel of 0.78 comes to 1.17 and is set to 1.
      g->SetTint({std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m), std::min(1.0f, c.a * m)});
    }
  } else if (transition_ == Transition::Scale) {
    bool want = s == State::Pressed;
    // scaled_ lets this happen once per press. ApplyState can run again while pressed, and a
    // second pass would save the reduced scale and shrink 0.9 to 0.81.
    if (want && !scaled_) {
      scaleBeforePress_ = transform()->localScale();
      transform()->set_localScale(scaleBeforePress_ * pressedScale_);
      scaled_ = true;
    } else if (!want && scaled_) {
      transform()->set_localScale(scaleBeforePress_);
      scaled_ = false;
    }
  }
  shown_ = s;
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  ApplyState();
}

void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  ApplyState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  inside_ = true;
  ApplyState();
}

void Selectable::OnPointerExit(PointerEventData&) {
  inside_ = false;
  ApplyState();
}

void Selectable::OnEnable() {
  // Moves in the tree can put a widget under other groups; the scene tells them here.
  GameObject::parentObserver = &OnParentChanged;
  ApplyState();
}

void Selectable::OnDisable() {
  // Forgets the pointer, so the widget does not come back pressed or highlighted.
  pressed_ = false;
  inside_ = false;
  ApplyState();
}

// ----------------------------------------------------------------- Button

void Button::OnPointerClick(PointerEventData&) { Press(); }

// The checks are here so that a call from code meets the same conditions as a tap.
void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick_.Invoke();
}

// ------------------------------------------------------------ ToggleGroup

void ToggleGroup::RegisterToggle(Toggle* t) {
  // Keeps the list free of duplicates, which UnregisterToggle and the walks over it can then rely
  // on.
  if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) { std::erase(toggles_, t); }

void ToggleGroup::NotifyToggleOn(Toggle* on, bool sendCallback) {
  // Listeners may regroup toggles; walk a copy.
  std::vector<Weak<Toggle>> others;
  for (Toggle* t : toggles_)
    if (t != on) others.emplace_back(t);
  // Checked again for each toggle, since an earlier listener may have destroyed it or moved it to
  // another group.
  for (auto& w : others)
    if (Toggle* t = w.Get(); t && t->group() == this) {
      if (t->isOn_) {
        t->isOn_ = false;
        t->ShowGraphic();
        if (sendCallback) t->onValueChanged_.Invoke(false);
      }
    }
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles_)
    if (t->isOn()) out.push_back(t);
  return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
  for (Toggle* t : toggles_)
    if (t->isOn()) return t;
  return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  bool old = allowSwitchOff_;
  // Set refuses to turn off the last toggle while switching off is disallowed, so the rule is
  // lifted for this loop and restored after it.
  allowSwitchOff_ = true;
  std::vector<Weak<Toggle>> all(toggles_.begin(), toggles_.end());
  for (auto& w : all)
    if (Toggle* t = w.Get()) t->Set(false, sendCallback);
  allowSwitchOff_ = old;
}

void ToggleGroup::EnsureValidState() {
  if (toggles_.empty()) return;
  if (!allowSwitchOff_ && !AnyTogglesOn()) {
    toggles_.front()->set_isOn(true);
    return;
  }
  // When several are on, the one registered first stays on.
  if (Toggle* first = GetFirstActiveToggle()) NotifyToggleOn(first);
}

// ----------------------------------------------------------------- Toggle

void Toggle::set_group(ToggleGroup* g) {
  ToggleGroup* old = group_.Get();
  if (old == g) return;
  if (old) old->UnregisterToggle(this);
  group_ = g;
  // An inactive toggle only remembers its group; OnEnable registers it later.
  if (g && isActiveAndEnabled()) {
    g->RegisterToggle(this);
    if (isOn_) g->NotifyToggleOn(this);
  }
}

void Toggle::set_graphic(Graphic* g) {
  graphic_ = g;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  // The mark is hidden through its alpha; its object stays active.
  if (Graphic* g = graphic_.Get()) g->SetCrossAlpha(isOn_ ? 1.0f : 0.0f);
}

void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) return;
  ToggleGroup* g = group_.Get();
  if (g && isActiveAndEnabled() && !on && !g->allowSwitchOff()) {
    // The one toggle on in a group that must keep one stays on.
    bool anotherOn = false;
    for (Toggle* t : g->toggles())
      if (t != this && t->isOn_) anotherOn = true;
    if (!anotherOn) return;
  }
  isOn_ = on;
  ShowGraphic();
  // NotifyToggleOn runs the listeners of other toggles, and one of them may destroy this toggle;
  // the weak reference shows that.
  Weak<Toggle> self(this);
  if (on && g && isActiveAndEnabled()) g->NotifyToggleOn(this, notify);
  // Passes isOn_ rather than on, because those listeners may have changed it meanwhile.
  if (notify && self) onValueChanged_.Invoke(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  set_isOn(!isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group_.Get()) {
    g->RegisterToggle(this);
    // A toggle that comes back while on takes over the group and turns the others off.
    if (isOn_) g->NotifyToggleOn(this);
  }
  ShowGraphic();
}

void Toggle::OnDisable() {
  // Out of the list, it no longer counts for the group's queries or for the rule that one stays
  // on.
  if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(this);
  Selectable::OnDisable();
}

// ----------------------------------------------------------------- Slider

float Slider::Clamp(float v) const {
  // std::clamp needs the lower bound first, while min_ may be the larger end.
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  if (whole_) v = std::round(v);
  return v;
}

void Slider::set_minValue(float v) {
  min_ = v;
  Set(value_, true);
  // Set returns early if the value still fits, but its place in the range has changed: 5 in 0..10
  // sits at 0.5, and with a minimum of 4 at about 0.17.
  UpdateVisuals();
}

void Slider::set_maxValue(float v) {
  max_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::set_wholeNumbers(bool v) {
  whole_ = v;
  Set(value_, true);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  if (max_ == min_) return 0;
  // Works for a reversed range too: from 10 to 0, a value of 8 gives -2 / -10 = 0.2.
  return Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::set_normalizedValue(float n) { set_value(Lerp(min_, max_, Clamp01(n))); }

void Slider::set_direction(Direction d) {
  direction_ = d;
  UpdateVisuals();
}

void Slider::set_fillRect(RectTransform* r) {
  fill_ = r;
  UpdateVisuals();
}

void Slider::set_handleRect(RectTransform* r) {
  handle_ = r;
  UpdateVisuals();
}

void Slider::Set(float v, bool notify) {
  float c = Clamp(v);
  // A value that clamps or rounds to the current one raises no event.
  if (c == value_) return;
  value_ = c;
  UpdateVisuals();
  if (notify) onValueChanged_.Invoke(value_);
}

void Slider::UpdateVisuals() {
  const int axis = (direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft) ? 0 : 1;
  const bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
  float n = normalizedValue();
  auto setAxis = [axis](Vec2 v, float value) {
    (axis == 0 ? v.x : v.y) = value;
    return v;
  };
  if (RectTransform* f = fill_.Get()) {
    Vec2 amin{0, 0}, amax{1, 1};
    // A reversed fill grows from the far end: n = 0.3 spans the anchors 0.7 to 1.
    if (reversed) amin = setAxis(amin, 1 - n);
    else amax = setAxis(amax, n);
    f->set_anchorMin(amin);
    f->set_anchorMax(amax);
  }
  if (RectTransform* h = handle_.Get()) {
    float p = reversed ? 1 - n : n;
    // Only the sliding axis changes; the handle keeps its anchors across it.
    h->set_anchorMin(setAxis(h->anchorMin(), p));
    h->set_anchorMax(setAxis(h->anchorMax(), p));
  }
}

void Slider::UpdateDrag(const PointerEventData& e) {
  // The area the value maps over: the handle's or the fill's parent, else the slider.
  RectTransform* area = transform();
  if (RectTransform* h = handle_.Get(); h && h->parent()) area = h->parent();
  else if (RectTransform* f = fill_.Get(); f && f->parent()) area = f->parent();
  Vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, e.position, nullptr, local)) return;
  Rect r = area->rect();
  const int axis = (direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft) ? 0 : 1;
  float size = axis == 0 ? r.width : r.height;
  if (size <= 0) return;
  // In an area starting at -50 and 200 wide, a pointer at 0 gives 50 / 200 = 0.25, which a
  // reversed direction turns into 0.75. Outside the area the value stops at an end.
  float n = Clamp01(((axis == 0 ? local.x - r.x : local.y - r.y)) / size);
  if (direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom) n = 1 - n;
  set_normalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  // The value jumps to the pressed point at once, without waiting for a drag.
  if (IsInteractable()) UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) UpdateDrag(e);
}

}  // namespace engine::ui
