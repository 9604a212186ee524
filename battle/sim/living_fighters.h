#pragma once
// Liveness checks the fight's source files share.
#include "battle/sim/character_base.h"

namespace Ostrel {

// A fighter that is there and not dead.
inline bool Alive(const CharacterBase* c) { return c && !c->IsDead; }

// The owner's current target while it lives, else null.
inline CharacterBase* LiveTarget(const CharacterBase* owner) {
  return owner && Alive(owner->Target) ? owner->Target : nullptr;
}

}  // namespace Ostrel
