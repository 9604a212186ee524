#pragma once
// A monster as a fighter. Here its kind and facing (mirrored, so its effects
// turn towards the hero); the set-up from its monster row builds on it.
#include "battle/sim/character_base.h"

namespace Ostrel {

class MonsterBase : public CharacterBase {
 public:
  MonsterBase() {
    CharacterType = ::Ostrel::CharacterType::Monster;
    idleAnimName = "idle";
    _vfxAngle = 180;
  }
};

}  // namespace Ostrel
