/*
 * Gathers the row classes of the table families and offers one macro list from which code is
 * generated for each table. A user defines a one-argument macro and passes it as X; the
 * preprocessor then applies it to every name in turn. The includes bring the row classes into
 * view, so an expansion can use them as complete types. The table count is taken from the same
 * list and therefore follows every change to it.
 */
#pragma once
// Every configuration table, in load order (alphabetical by table name,
// ignoring case). X(Name): the table "Name", row class NameData, identifier
// enumeration NameID, file "JsonData/Name.json".
#include "data/tables/artifact_tables.h"
#include "data/tables/attribute_tables.h"
#include "data/tables/collection_tables.h"
#include "data/tables/core_tables.h"
#include "data/tables/equipment_tables.h"
#include "data/tables/level_tables.h"
#include "data/tables/live_tables.h"
#include "data/tables/pet_tables.h"
#include "data/tables/reward_tables.h"
#include "data/tables/skill_tables.h"
#include "data/tables/traveler_tables.h"

// Nothing but spaces separates the entries, so X has to bring its own semicolon, comma or
// operator. GameSystem stands before GMShop because case is ignored; byte order would put GMShop
// first. The family lists in table_families.h are generated from this header, so a table added or
// removed here calls for running the generator again.
#define OSTREL_TABLES(X)       \
  X(Ads)                       \
  X(AdventureEvent)            \
  X(Artifact)                  \
  X(ArtifactLv)                \
  X(ArtifactSkill)             \
  X(Attribute)                 \
  X(AttributeType)             \
  X(BattleBuff)                \
  X(BlackMarket)               \
  X(BlackMarketSuit)           \
  X(BlackShop)                 \
  X(CarnivalCard)              \
  X(CarnivalDay)               \
  X(CarnivalProgressBar)       \
  X(CarnivalTask)              \
  X(ChallengeTower)            \
  X(Coin)                      \
  X(CollectionAchievement)     \
  X(CollectionAlbum)           \
  X(CollectionSuit)            \
  X(CollectionUpgrade)         \
  X(DailyReward)               \
  X(DataPoint)                 \
  X(Dungeon)                   \
  X(Equipment)                 \
  X(EquipmentEvolution)        \
  X(EquipmentExtract)          \
  X(EquipmentRageSkill)        \
  X(EquipmentUpgrade)          \
  X(GachaBundle)               \
  X(GachaCountReward)          \
  X(GachaEvent)                \
  X(GachaEventTask)            \
  X(GachaExchange)             \
  X(GachaPrizePool)            \
  X(GameSystem)                \
  X(GMShop)                    \
  X(GradientCard)              \
  X(GradientPanel)             \
  X(GradientPeriodical)        \
  X(IdleIncome)                \
  X(LevelTheme)                \
  X(MiningEndReward)           \
  X(MiningReward)              \
  X(MiningWall)                \
  X(Monster)                   \
  X(MyIAP)                     \
  X(Pass)                      \
  X(Pet)                       \
  X(PetCultivation)            \
  X(PetCultivationProbability) \
  X(PetEggProbability)         \
  X(PetSkill)                  \
  X(PetUpgrade)                \
  X(Reward)                    \
  X(SkillAffixEffect)          \
  X(SkillLifecycle)            \
  X(Talent)                    \
  X(TalentEffect)              \
  X(Task)                      \
  X(TaskReward)                \
  X(Traveler)

namespace Ostrel {
#define OSTREL_COUNT_TABLE(Name) +1
// Expands to 0 +1 +1 and so on, one term per entry, which makes 62 for the list above, known at
// compile time.
inline constexpr int kTableCount = 0 OSTREL_TABLES(OSTREL_COUNT_TABLE);
#undef OSTREL_COUNT_TABLE
}  // namespace Ostrel
