#pragma once
// Interactive widgets: Selectable (the base with interactable and press
// transitions), Button, Toggle with ToggleGroup, and Slider.
#include <vector>

#include "engine/ui/event_interfaces.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

struct ColorBlock {
  Color normalColor = Color::White();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
};

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class Transition { None, ColorTint, Scale };
  enum class State { Normal, Highlighted, Pressed, Disabled };

  unsigned Roles() const override { return kRoleSelectable; }

  bool interactable() const { return interactable_; }
  void set_interactable(bool v);
  // Interactable itself and under canvas groups that allow interaction.
  bool IsInteractable() const;

  Transition transition() const { return transition_; }
  void set_transition(Transition t);
  const ColorBlock& colors() const { return colors_; }
  void set_colors(const ColorBlock& c);
  // Scale of the pressed widget relative to its scale before the press.
  float pressedScale() const { return pressedScale_; }
  void set_pressedScale(float s) { pressedScale_ = s; }
  // The graphic the colour transition tints; the object's own graphic unless set.
  Graphic* targetGraphic() const;
  void set_targetGraphic(Graphic* g);

  bool IsPressed() const { return pressed_ && IsInteractable(); }
  bool IsPointerInside() const { return inside_; }
  State CurrentState() const;

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

  // The state is shown when it changes, not every frame: on the widget's own
  // changes, and when the canvas groups above it change (a group's switches,
  // a group coming or going, the widget moving under other groups).
  void OnGroupsChanged() { ApplyState(); }

 protected:
  void OnEnable() override;
  void Start() override { ApplyState(); }  // a graphic added after the widget is tinted too
  void OnDisable() override;
  void ApplyState();

 private:
  bool interactable_ = true;
  Transition transition_ = Transition::ColorTint;
  ColorBlock colors_;
  float pressedScale_ = 0.9f;
  Weak<Graphic> targetGraphic_;
  bool targetSet_ = false;
  bool pressed_ = false;
  bool inside_ = false;
  State shown_ = State::Normal;
  bool scaled_ = false;
  Vec3 scaleBeforePress_ = Vec3::One();
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  UIEvent<>& onClick() { return onClick_; }
  // A tap: runs the click listeners when the button is live and interactable.
  void OnPointerClick(PointerEventData& e) override;
  void Press();

 private:
  UIEvent<> onClick_;
};

class Toggle;

class ToggleGroup : public UIBehaviour {
 public:
  bool allowSwitchOff() const { return allowSwitchOff_; }
  void set_allowSwitchOff(bool v) { allowSwitchOff_ = v; }
  void RegisterToggle(Toggle* t);
  void UnregisterToggle(Toggle* t);
  // Turns every other toggle of the group off.
  void NotifyToggleOn(Toggle* t, bool sendCallback = true);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  Toggle* GetFirstActiveToggle() const;
  void SetAllTogglesOff(bool sendCallback = true);
  // With switching off disallowed: exactly one toggle on (the first, if none is).
  void EnsureValidState();
  const std::vector<Toggle*>& toggles() const { return toggles_; }

 protected:
  void Start() override { EnsureValidState(); }

 private:
  bool allowSwitchOff_ = false;
  std::vector<Toggle*> toggles_;
};

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  bool isOn() const { return isOn_; }
  // Fires onValueChanged when the state changes.
  void set_isOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  UIEvent<bool>& onValueChanged() { return onValueChanged_; }
  ToggleGroup* group() const { return group_.Get(); }
  void set_group(ToggleGroup* g);
  // The check mark, shown while on.
  Graphic* graphic() const { return graphic_.Get(); }
  void set_graphic(Graphic* g);

  void OnPointerClick(PointerEventData& e) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphic();
  bool isOn_ = false;
  Weak<ToggleGroup> group_;
  Weak<Graphic> graphic_;
  UIEvent<bool> onValueChanged_;
};

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void set_minValue(float v);
  void set_maxValue(float v);
  bool wholeNumbers() const { return whole_; }
  void set_wholeNumbers(bool v);
  float value() const { return value_; }
  void set_value(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void set_normalizedValue(float n);
  Direction direction() const { return direction_; }
  void set_direction(Direction d);
  UIEvent<float>& onValueChanged() { return onValueChanged_; }
  RectTransform* fillRect() const { return fill_.Get(); }
  void set_fillRect(RectTransform* r);
  RectTransform* handleRect() const { return handle_.Get(); }
  void set_handleRect(RectTransform* r);

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

 private:
  void Set(float v, bool notify);
  float Clamp(float v) const;
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& e);
  float min_ = 0, max_ = 1, value_ = 0;
  bool whole_ = false;
  Direction direction_ = Direction::LeftToRight;
  Weak<RectTransform> fill_, handle_;
  UIEvent<float> onValueChanged_;
};

}  // namespace engine::ui
