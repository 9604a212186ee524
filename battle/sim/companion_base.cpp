/*
 * Switches a companion's looping or single animation only when the clip changes; the base reset
 * merely runs its callback.
 */
#include "battle/sim/companion_base.h"

namespace Ostrel {

void CompanionBase::PlayAnim(std::string_view animName, bool isLoop) {
  if (!SpAnim || _curAnimClip == animName) return;
  _curAnimClip.assign(animName);
  _curTrackEntry = SpAnim->state().SetAnimation(0, animName, isLoop);
}

void CompanionBase::Reset(const std::function<void()>& action) {
  if (action) action();
}

}  // namespace Ostrel
