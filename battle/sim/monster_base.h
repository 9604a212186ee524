#pragma once
// A monster as a fighter. Here its kind and facing (mirrored, so its effects
// turn towards the hero), its rank and partner, and how its death hands the
// hero on or ends the fight; the set-up from its monster row builds on it.
#include <functional>

#include "battle/sim/character_base.h"

namespace Ostrel {

class MonsterBase : public CharacterBase {
 public:
  MonsterBase() {
    CharacterType = ::Ostrel::CharacterType::Monster;
    idleAnimName = "idle";
    _vfxAngle = 180;
  }

  // The row's rank: 0 ordinary, 1 elite, 2 boss.
  int Rare = 0;
  // The other monster of a fight of two, or null.
  MonsterBase* Other = nullptr;
  // The death report to the host: at once when a partner fights on, after
  // the hero's walk back when this was the last monster.
  std::function<void(MonsterBase*)> onDead;

  bool IsBoss() const override { return Rare == 2; }
  void DeadEventBefore() override;
  void DeadEvent() override;

 private:
  engine::Tween fadeTween_;
};

}  // namespace Ostrel
