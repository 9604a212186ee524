/*
 * Takes the hero and monsters from the pool, then links them into a turn ring and starts the
 * fight. The hero comes first because each monster's Init receives it, and StartFight comes last.
 * A failed spawn yields null, which StartFight drops.
 */
#include "battle/sim/fight_setup.h"

#include <algorithm>

#include "core/kernel/game_entry.h"
#include "core/pool/pool_manager.h"
#include "data/data_manager.h"
#include "data/tables/level_tables.h"
#include "engine/core/log.h"

namespace Ostrel {

PlayerInBattle* SpawnHero(engine::RectTransform* parent, int maxRound) {
  PoolManager* pool = GameEntry::Pool();
  auto* hero = pool ? pool->CreateObj<PlayerInBattle>(PlayerInBattle::kTemplateName, parent) : nullptr;
  if (hero) hero->Init(maxRound);
  return hero;
}

MonsterBase* SpawnMonster(engine::RectTransform* parent, std::string_view monsterId, PlayerInBattle* hero,
                          const MonsterHardness& hardness, MonsterBase::DeadAction onDead) {
  DataManager* data = GameEntry::Data();
  PoolManager* pool = GameEntry::Pool();
  const MonsterData* row = data ? data->GetMonsterData(monsterId) : nullptr;
  if (!row || !pool) {
    engine::log::Errorf("Monster 没有怪物{}", monsterId);
    return nullptr;
  }
  auto* monster = pool->CreateObj<MonsterBase>(row->AssetName, parent);
  if (!monster) return nullptr;
  monster->Init(hero, hardness.hp, hardness.atk, hardness.hasRage, std::move(onDead), hardness.isRealValue,
                hardness.dungeon);
  return monster;
}

void StartFight(PlayerInBattle& hero, std::vector<MonsterBase*> monsters) {
  // Nulls go before the cut to two, so {null, a, b} still keeps both monsters.
  std::erase(monsters, nullptr);
  if (monsters.size() > 2) monsters.resize(2);
  hero.CurTargets.assign(monsters.begin(), monsters.end());
  // An empty list clears the hero's links from an earlier fight before the early return.
  hero.Target = hero.Next = monsters.empty() ? nullptr : monsters.front();
  for (std::size_t i = 0; i < monsters.size(); ++i) {
    MonsterBase* m = monsters[i];
    m->Target = &hero;
    // For {a, b} the ring is hero, a, b, hero; for {a} it is hero, a, hero.
    m->Next = i + 1 < monsters.size() ? static_cast<CharacterBase*>(monsters[i + 1]) : &hero;
    m->Other = monsters.size() == 2 ? monsters[1 - i] : nullptr;
  }
  if (monsters.empty()) return;
  hero.DoFight(true);
  for (MonsterBase* m : monsters) m->DoFight(false);
}

}  // namespace Ostrel
