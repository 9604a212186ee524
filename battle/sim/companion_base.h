#pragma once
// The pets and artifacts beside a fighter, as far as the fighter drives
// them here: their figure keeps step with the fighter's walk, run and idle,
// and a reset brings them back. Their own attacks and effects build on this.
#include <functional>
#include <string>
#include <string_view>

#include "core/pool/pool_obj.h"
#include "engine/anim/skeleton_figure.h"

namespace Ostrel {

class CharacterBase;

class CompanionBase : public PoolObj {
 public:
  engine::anim::SkeletonFigure* SpAnim = nullptr;
  CharacterBase* Master = nullptr;
  engine::anim::TrackEntryPtr _curTrackEntry;
  std::string _curAnimClip;

  virtual void Init(CharacterBase* master) { Master = master; }
  // Plays the animation on track 0 unless it is the one playing.
  virtual void PlayAnim(std::string_view animName, bool isLoop);
  // Ends what the companion is doing and brings it home, then runs action.
  virtual void Reset(const std::function<void()>& action = {});
};

// A deployed artifact; the main one stands beside the fighter while it is not attacking.
class ArtifactBase;  // battle/sim/artifact_base.h

}  // namespace Ostrel
