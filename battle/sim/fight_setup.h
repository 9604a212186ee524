#pragma once
// The entry points that put a fight on a stage, for the run screen, the
// tower and the dungeons:
//
//   PlayerInBattle* hero = SpawnHero(stage, 30);              // once per run (15 per tower fight)
//   MonsterBase* a = SpawnMonster(stage, "蜥蜴兵", hero, {.hp = 1.2f, .atk = 1.1f}, onDead);
//   MonsterBase* b = SpawnMonster(stage, "独眼怪", hero, {...}, onDead);
//   StartFight(*hero, {a, b});                              // links the turns and starts them
//
// Each monster's onDead runs exactly once: at once when its partner fights
// on, after the hero's walk back for the last one. Everything made here is
// pooled; the host recycles it (RecycleSelf(true)) when it closes.
#include <string_view>
#include <vector>

#include "battle/sim/monster_base.h"
#include "battle/sim/player_in_battle.h"

namespace Ostrel {

// How hard a spawned monster is. hp and atk multiply the row's base values,
// or are the values themselves when isRealValue (the dungeons). dungeon
// adds its modifiers to the sheet.
struct MonsterHardness {
  float hp = 1;
  float atk = 1;
  bool hasRage = false;
  bool isRealValue = false;
  const DungeonData* dungeon = nullptr;
};

// The hero from the saved loadout under parent, built with that round limit.
PlayerInBattle* SpawnHero(engine::RectTransform* parent, int maxRound);

// A monster of the row named monsterId under parent, built against hero
// (null for a display figure that never fights). Null, with an error
// logged, for an unknown row or a row without a template.
MonsterBase* SpawnMonster(engine::RectTransform* parent, std::string_view monsterId, PlayerInBattle* hero,
                          const MonsterHardness& hardness, MonsterBase::DeadAction onDead = {});

// The turn links of a fight of one or two monsters: the hero targets the
// first and hands its turn to it, the first hands on to the second (or to
// the hero), the second to the hero; every monster targets the hero and
// partners know each other. Then the hero starts (DoFight(true)) and the
// monsters wait for their turn. Null entries are dropped.
void StartFight(PlayerInBattle& hero, std::vector<MonsterBase*> monsters);

}  // namespace Ostrel
