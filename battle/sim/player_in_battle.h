#pragma once
// The hero as a fighter. Here its kind and facing; the set-up from the
// player's loadout builds on it.
#include "battle/sim/character_base.h"

namespace Ostrel {

class PlayerInBattle : public CharacterBase {
 public:
  static constexpr std::string_view kTemplateName = "PlayerInBattle";

  PlayerInBattle() {
    CharacterType = ::Ostrel::CharacterType::Player;
    idleAnimName = "idle_zhandou";
    _vfxAngle = 0;
  }
};

}  // namespace Ostrel
