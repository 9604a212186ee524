#pragma once
// A pooled skeletal-animation effect as the fight drives it: played at a
// world position (a bone of a fighter), a one-shot gives itself back to its
// pool when its animation completes, a looping one (a lasting status) is
// given back by its owner, and either tells its owner when it is back so
// that the owner drops it from its live effects. The HUD's effect widgets
// (UISkeletonVFX, UIPetSkeletonVFX, UIMonsterVFX) derive from it and bring
// their templates; the fight takes them by template name.
#include <functional>
#include <string>
#include <string_view>

#include "core/pool/pool_obj.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/core/math.h"

namespace Ostrel {

// The colour an effect's burst is drawn in, from words of its name (fire
// orange, frost cyan, poison purple, healing green, shields blue, lightning
// and holy light gold, hits pale yellow).
engine::Color EffectColor(std::string_view vfxName);

class SkeletonEffect : public PoolObj {
 public:
  // Told, once the effect is back in its pool, the effect's name and the
  // effect.
  using RecycleAction = std::function<void(const std::string& vfxName, SkeletonEffect* vfx)>;

  // The skeletal graphic; shown only while an effect plays.
  engine::anim::SkeletonFigure* Skeleton = nullptr;
  // Colours the graphic for the effect played (set by the template).
  std::function<void(engine::Color)> Tint;

  // Drops the callbacks of the animation played before, places the graphic
  // at pos (world), plays vfxName on track 0 (looping when isLoop) and
  // returns its entry. A one-shot returns the effect to its pool when it
  // completes. onRecycle is kept for the next recycling.
  engine::anim::TrackEntryPtr Play(engine::Vec3 pos, std::string_view vfxName, bool isLoop,
                                   RecycleAction onRecycle = {});
  // The same with the graphic's skeleton data swapped first (a monster's
  // own hit effects come from the monster's data).
  engine::anim::TrackEntryPtr Play(std::string_view asset, engine::Vec3 pos, std::string_view vfxName,
                                   RecycleAction onRecycle = {});

  // The effect last played, and its entry (null once recycled).
  const std::string& VfxName() const { return _vfxName; }
  const engine::anim::TrackEntryPtr& CurrentEntry() const { return _trackEntry; }

  // The pool's own recycling, then the graphic stops and hides, then the
  // recycle action runs (once: the next use brings its own).
  void OnRecycle() override;

 protected:
  // Whether Play logs the effect it plays.
  virtual bool LogsPlay() const { return true; }

 private:
  engine::anim::TrackEntryPtr _trackEntry;
  RecycleAction _onRecycle;
  std::string _vfxName;
};

}  // namespace Ostrel
