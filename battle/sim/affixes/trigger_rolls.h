#pragma once
// The small tests the special-attack and support affixes share: the trigger
// chance, the round gates, the hit-count gate and the queueing of routines.
#include <string>
#include <string_view>

#include "battle/sim/character_base.h"
#include "data/skills/skill_lifecycle_data.h"

namespace Ostrel::affix {

// The row's trigger chance: a draw 0..99 below TP.
inline bool Rolled(const SkillAffixEffectData& a) { return SkillAffixEffectData::GetRandom() < a.LifecycleData->TP; }

inline bool AtStartRound(const SkillAffixEffectData& a) {
  return a.Character->CurRounds == a.LifecycleData->StartRound;
}

inline bool OddRound(const CharacterBase& c) { return c.CurRounds % 2 != 0; }

// How often the hit-count gate passes now: once when the fighter's count is
// the row's, once more at twice the row's when it holds the double combo.
inline int HitCountTriggers(const SkillAffixEffectData& a) {
  const CharacterBase& c = *a.Character;
  const int at = a.LifecycleData->HitCount;
  int n = c.HitCount == at ? 1 : 0;
  if (c.HitCount == 2 * at && c.CheckHasSkill(SkillID::双重连招)) ++n;
  return n;
}

// Queues count routines made by make at the end of the queue, or at its
// front. The names are short enough to stay inside the string.
template <class Make>
void Queue(CharacterBase& c, int count, bool front, std::string_view name, Make make) {
  for (int i = 0; i < count; ++i) c.AddAction(make().Named(std::string(name)), front);
}

}  // namespace Ostrel::affix
