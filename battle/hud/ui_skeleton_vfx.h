#pragma once
// The pooled skeletal-animation effect of the battle. A fighter takes one
// from the pool, plays a named effect at a bone's world position, and a
// one-shot effect gives itself back to the pool when its animation completes
// (a looping one, such as a lasting status, is given back by its owner). Its
// template carries its class name; the battle registers it at boot, so the
// launch preload makes these too.
#include <functional>
#include <string>
#include <string_view>

#include "core/pool/pool_obj.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/core/math.h"

namespace Ostrel {

class UISkeletonVFX : public PoolObj {
 public:
  static constexpr std::string_view Name = "UISkeletonVFX";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  // Told, once the effect is back in its pool, the effect's name and the
  // effect, so that its owner drops it from its live effects.
  using RecycleAction = std::function<void(const std::string& vfxName, UISkeletonVFX* vfx)>;

  // The skeletal graphic; shown only while an effect plays.
  engine::anim::SkeletonFigure* Skeleton = nullptr;

  // Drops the callbacks of the animation played before, places the graphic
  // at pos (world), plays vfxName on track 0 (looping when isLoop) and
  // returns its entry. A one-shot returns the effect to its pool when it
  // completes. onRecycle is kept for the next recycling.
  engine::anim::TrackEntryPtr Play(engine::Vec3 pos, std::string_view vfxName, bool isLoop,
                                   RecycleAction onRecycle = {});

  // The effect last played, and its entry (null once recycled).
  const std::string& VfxName() const { return _vfxName; }
  const engine::anim::TrackEntryPtr& CurrentEntry() const { return _trackEntry; }

  // The pool's own recycling, then the graphic stops and hides, then the
  // recycle action runs (once: the next use brings its own).
  void OnRecycle() override;

 private:
  engine::anim::TrackEntryPtr _trackEntry;
  RecycleAction _onRecycle;
  std::string _vfxName;
};

}  // namespace Ostrel
