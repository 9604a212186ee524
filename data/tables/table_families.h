#pragma once
// Written by tools/gen_table_sources.py from data/tables/tables.h and the family headers; do not edit.
// The table families: one per data/tables/<family>_tables.h, each with its
// tables in table order. The loader and the data check have one source per
// family (data/tables/load_<family>.cpp and the hand-written
// data/check/rules_<family>.cpp).
#include "data/tables/tables.h"

#define OSTREL_TABLE_FAMILIES(X) \
  X(Artifact)                    \
  X(Attribute)                   \
  X(Collection)                  \
  X(Core)                        \
  X(Equipment)                   \
  X(Level)                       \
  X(Live)                        \
  X(Pet)                         \
  X(Reward)                      \
  X(Skill)                       \
  X(Traveler)

#define OSTREL_ARTIFACT_TABLES(X) \
  X(Artifact)                     \
  X(ArtifactLv)                   \
  X(ArtifactSkill)

#define OSTREL_ATTRIBUTE_TABLES(X) \
  X(Attribute)                     \
  X(AttributeType)

#define OSTREL_COLLECTION_TABLES(X) \
  X(CollectionAchievement)          \
  X(CollectionAlbum)                \
  X(CollectionSuit)                 \
  X(CollectionUpgrade)

#define OSTREL_CORE_TABLES(X) \
  X(Ads)                      \
  X(Coin)                     \
  X(DataPoint)                \
  X(GameSystem)               \
  X(MyIAP)

#define OSTREL_EQUIPMENT_TABLES(X) \
  X(Equipment)                     \
  X(EquipmentEvolution)            \
  X(EquipmentExtract)              \
  X(EquipmentRageSkill)            \
  X(EquipmentUpgrade)

#define OSTREL_LEVEL_TABLES(X) \
  X(AdventureEvent)            \
  X(ChallengeTower)            \
  X(Dungeon)                   \
  X(LevelTheme)                \
  X(Monster)

#define OSTREL_LIVE_TABLES(X) \
  X(BlackMarket)              \
  X(BlackMarketSuit)          \
  X(BlackShop)                \
  X(CarnivalCard)             \
  X(CarnivalDay)              \
  X(CarnivalProgressBar)      \
  X(CarnivalTask)             \
  X(GachaBundle)              \
  X(GachaCountReward)         \
  X(GachaEvent)               \
  X(GachaEventTask)           \
  X(GachaExchange)            \
  X(GachaPrizePool)           \
  X(GMShop)                   \
  X(GradientCard)             \
  X(GradientPanel)            \
  X(GradientPeriodical)       \
  X(MiningEndReward)          \
  X(MiningReward)             \
  X(MiningWall)               \
  X(Task)                     \
  X(TaskReward)

#define OSTREL_PET_TABLES(X)   \
  X(Pet)                       \
  X(PetCultivation)            \
  X(PetCultivationProbability) \
  X(PetEggProbability)         \
  X(PetSkill)                  \
  X(PetUpgrade)

#define OSTREL_REWARD_TABLES(X) \
  X(DailyReward)                \
  X(IdleIncome)                 \
  X(Pass)                       \
  X(Reward)

#define OSTREL_SKILL_TABLES(X) \
  X(BattleBuff)                \
  X(SkillAffixEffect)          \
  X(SkillLifecycle)

#define OSTREL_TRAVELER_TABLES(X) \
  X(Talent)                       \
  X(TalentEffect)                 \
  X(Traveler)
