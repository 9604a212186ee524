#pragma once
// Canvases and canvas groups.
//
// UI world space is the root canvas's own space: canvas units, origin at the
// canvas's bottom-left corner, y up. The root canvas's rectangle is the
// screen divided by the scale factor, which comes from the reference
// resolution (1080 x 1920) matched on width, height or a blend of both.
// Screen pixels are canvas units times the scale factor.
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

class Canvas : public UIBehaviour {
 public:
  static constexpr Vec2 kReferenceResolution{1080, 1920};

  unsigned Roles() const override { return kRoleCanvas; }

  int sortingOrder() const { return sortingOrder_; }
  void set_sortingOrder(int order) { sortingOrder_ = order; }
  // A nested canvas with override sorting draws (and takes input) at its own
  // sorting order instead of in its parent's place.
  bool overrideSorting() const { return overrideSorting_; }
  void set_overrideSorting(bool v) { overrideSorting_ = v; }

  Vec2 referenceResolution() const { return referenceResolution_; }
  void set_referenceResolution(Vec2 r);
  // 0 matches the width, 1 the height, between blends them (logarithmically).
  float matchWidthOrHeight() const { return match_; }
  void set_matchWidthOrHeight(float m);

  // A canvas with no live canvas above it.
  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // Screen pixels per canvas unit (of the root canvas).
  float scaleFactor();
  // Size of the root canvas in canvas units.
  Vec2 canvasSize();
  // Sorting order that decides where this canvas's content draws.
  int EffectiveSortingOrder();

  // Pixel size of the screen area the UI covers (the app sets it from the window).
  static void SetScreenSize(Vec2 pixels);
  static Vec2 ScreenSize() { return screenSize_; }
  // The first live root canvas; cameras and input map through it.
  static Canvas* Primary();
  static const std::vector<Canvas*>& All() { return all_; }
  // Lays every root canvas over the screen (cheap when nothing changed).
  static void RefreshAll();

  // Scale factor for a screen size, reference resolution and match factor.
  static float ComputeScaleFactor(Vec2 screen, Vec2 reference, float match);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ApplyRootSize();

  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  Vec2 referenceResolution_ = kReferenceResolution;
  float match_ = 0.5f;
  static inline Vec2 screenSize_{1080, 1920};
  static inline std::vector<Canvas*> all_;
};

// Alpha and input switches for a whole subtree. Nested groups multiply their
// alpha and combine their switches, unless a group ignores its parents.
class CanvasGroup : public UIBehaviour {
 public:
  unsigned Roles() const override { return kRoleCanvasGroup; }
  float alpha() const { return alpha_; }
  void set_alpha(float a) { alpha_ = Clamp01(a); }
  bool interactable() const { return interactable_; }
  void set_interactable(bool v);
  // Off: nothing under the group takes the pointer; it falls through to what lies below.
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void set_blocksRaycasts(bool v) { blocksRaycasts_ = v; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void set_ignoreParentGroups(bool v);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // True when the group changes whether anything under it is interactable.
  bool Restricts() const { return !interactable_ || ignoreParentGroups_; }

  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

// Combined state of the groups over an object.
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};
// Folds the groups from go (included) up to the top.
GroupState GroupStateOf(const GameObject* go);
// Tells the live selectables in go's subtree that the groups above them changed.
void NotifyGroupsChanged(GameObject* go);
// The scene's hook for a moved object: its selectables hear of it when the
// move changes whether the groups above let them be used.
void OnParentChanged(GameObject* go, GameObject* oldParent);
// Applies one group on top of the state of its parents.
inline GroupState Combine(const GroupState& parent, const CanvasGroup& g) {
  if (g.ignoreParentGroups()) return {g.alpha(), g.interactable(), g.blocksRaycasts()};
  return {parent.alpha * g.alpha(), parent.interactable && g.interactable(),
          parent.blocksRaycasts && g.blocksRaycasts()};
}

}  // namespace engine::ui
