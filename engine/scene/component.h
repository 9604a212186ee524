#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/scene/object.h"

namespace engine {

class GameObject;
class RectTransform;

// The per-frame hooks a component kind overrides; the scene lists a live
// component only for the phases its kind has.
enum FramePhase : unsigned char {
  kPhaseUpdate = 1u << 0,
  kPhaseLateUpdate = 1u << 1,
  kPhaseAll = kPhaseUpdate | kPhaseLateUpdate,
};
// A behaviour attached to a GameObject. Hooks follow the usual engine order:
// Awake once (when first active), OnEnable/OnDisable on each change of
// "active and enabled", Start before the first Update, OnDestroy once.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject* gameObject() const { return owner_; }
  RectTransform* transform() const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool value);
  bool isActiveAndEnabled() const;
  // True from the Destroy call on (the object itself goes at the end of the frame).
  bool IsDestroying() const { return destroying_; }

  // Grows each time the component stops being active and enabled or is
  // destroyed; routines compare it to know whether their host went away.
  std::uint32_t DisableGeneration() const { return disableGeneration_; }
  // Creation order; gives deterministic ordering.
  std::uint64_t Serial() const { return serial_; }

  // Kind bits that let tree walks tell components apart without a cast (the
  // UI's roles); none by default.
  virtual unsigned Roles() const { return 0; }

  // Told right after DisableGeneration grows, while the component still
  // exists (the routine scheduler drops the frames it hosts there).
  static inline void (*generationObserver)(Component*) = nullptr;

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Scene;
  void SetLive(bool live);  // runs OnEnable/OnDisable when the state changes
  void BumpGeneration() {
    ++disableGeneration_;
    if (generationObserver) generationObserver(this);
  }

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // last reported active-and-enabled state
  bool destroying_ = false;
  std::uint32_t disableGeneration_ = 0;
  std::uint64_t serial_ = 0;
  unsigned char phases_ = kPhaseAll;    // the frame hooks its kind overrides
  unsigned char listed_ = 0;            // the scene's phase lists it is on
  std::size_t pendingSlot_ = SIZE_MAX;  // index in the scene's list of starts to come
};

// Tells at compile time whether T overrides Update and LateUpdate: taken
// through a class derived from T, the address of a hook has the type of the
// class that declared it, which is Component itself when T leaves it alone.
template <class T>
struct PhaseProbe : T {
  static constexpr unsigned char Phases() {
    unsigned char p = 0;
    if (!std::is_same_v<decltype(&PhaseProbe::Update), void (Component::*)()>) p |= kPhaseUpdate;
    if (!std::is_same_v<decltype(&PhaseProbe::LateUpdate), void (Component::*)()>) p |= kPhaseLateUpdate;
    return p;
  }
};

// A final kind cannot be probed; it is visited in every phase.
template <class T>
constexpr unsigned char FramePhasesOf() {
  if constexpr (std::is_final_v<T>) return kPhaseAll;
  else return PhaseProbe<T>::Phases();
}

}  // namespace engine
