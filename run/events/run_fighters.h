#pragma once
// Set-up of the run's fighters from the hero's sheet and the monster rows.
// Kept narrow on purpose: the fighters' own set-up (the hero's loadout, a
// monster's sheet from its row) replaces these two calls when it lands.
#include "engine/scene/rect_transform.h"

namespace Ostrel {

class MonsterBase;
class PlayerInBattle;
struct MonsterData;

// The hero with its traveler figure under parent, ready for a run of maxRound rounds a fight.
PlayerInBattle* SpawnRunHero(engine::RectTransform* parent, int maxRound);
// A monster scaled by the hardness multipliers of its row's base HP and attack.
void SetUpRunMonster(MonsterBase& monster, const MonsterData& row, float hphardness, float atkhardness, bool hasRage);

}  // namespace Ostrel
