/*
 * Creates the run's hero from the pool and writes the starting numbers of both hero and monsters
 * through one shared helper. The hero's numbers are read from its own calculator after its sheet
 * is set, while a monster's come from its table row times the hardness factors.
 */
#include "run/events/run_fighters.h"

#include "battle/sim/hp_bar_base.h"
#include "battle/sim/monster_base.h"
#include "battle/sim/player_in_battle.h"
#include "battle/sim/traveler_base.h"
#include "core/kernel/game_entry.h"
#include "core/pool/pool_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/tables/level_tables.h"

namespace Ostrel {

namespace {

void SetUpSheet(CharacterBase& fighter, int maxRound, float hp, float atk, float def, bool hasRage) {
  fighter.InitData(maxRound);
  if (PlayerDataManager* player = GameEntry::PlayerData()) fighter.SetCurAttribute(player->Sheet().CopyForFight());
  fighter.BasicAtk = atk;
  fighter._realAtk = atk;
  fighter.BasicDef = def;
  fighter.SetCurDef(def);
  if (fighter.HpComponent) fighter.HpComponent->Init(hp, hp, 0, 0, hasRage, &fighter);
}

}  // namespace

PlayerInBattle* SpawnRunHero(engine::RectTransform* parent, int maxRound) {
  PoolManager* pool = GameEntry::Pool();
  if (!pool) return nullptr;
  auto* hero = pool->CreateObj<PlayerInBattle>(PlayerInBattle::kTemplateName, parent);
  if (!hero) return nullptr;
  hero->transform()->set_localPosition(engine::Vec3::Zero());
  engine::GameObject* character = hero->gameObject()->Find("Character");
  // Without a "Character" child the figure is created with a null parent; without a figure the
  // hero is still returned, its animation pointers left as they were.
  if (auto* figure = pool->CreateObj<TravelerBase>(TravelerBase::kDefaultAssetName,
                                                   character ? character->transform() : nullptr)) {
    figure->Init();
    hero->SpAnim = figure->Skeleton;
    hero->SpWeaponVFX = figure->VfxWeapon;
  }
  // The sheet has to be set before the three Final values are read; SetUpSheet then repeats both
  // steps and writes the results over them.
  hero->InitData(maxRound);
  if (PlayerDataManager* player = GameEntry::PlayerData()) hero->SetCurAttribute(player->Sheet().CopyForFight());
  const float atk = hero->DMGCalculator.FinalAtk();
  const float def = hero->DMGCalculator.FinalDef();
  const float hp = hero->DMGCalculator.FinalHp();
  SetUpSheet(*hero, maxRound, hp, atk, def, true);
  // The bar shows when a fight starts.
  if (hero->HpComponent) hero->HpComponent->SetShown(false);
  return hero;
}

void SetUpRunMonster(MonsterBase& monster, const MonsterData& row, float hphardness, float atkhardness, bool hasRage) {
  monster.Rare = row.Rare;
  // A BaseHp of 200 with hphardness 1.5 starts the bar at 300 of 300; defence is 0 and the round
  // limit is fixed at 30.
  SetUpSheet(monster, 30, row.BaseHp * hphardness, row.BaseATK * atkhardness, 0, hasRage);
}

}  // namespace Ostrel
