#pragma once
// Row classes of the configuration tables: levels, monsters, the challenge tower and the dungeons.
#include <memory>
#include <string>
#include <vector>

#include "ids/level_ids.h"
#include "data/tables/row.h"

namespace Ostrel {

struct AdventureEventData : BaseData {
  std::vector<std::string> Keys;
  std::vector<std::string> ThemeIDs;
  std::vector<std::string> Des;
};
// Carried in the data; nothing reads it.
OSTREL_ROW_OPTIONAL(AdventureEventData, "Keys")
OSTREL_ROW(AdventureEventData, ID, Keys, ThemeIDs, Des)

struct ChallengeTowerData : BaseData {
  int Floor = 0;
  std::string Name;
  std::vector<std::string> MonsterIds;
  float HpHardness = 0;
  float AtkHardness = 0;
  std::vector<std::string> RewardId;
  std::vector<int> RewardCount;
  std::vector<std::string> CompleteRewardId;
  std::vector<int> CompleteRewardCount;
};
OSTREL_ROW(ChallengeTowerData, ID, Floor, Name, MonsterIds, HpHardness, AtkHardness, RewardId, RewardCount,
           CompleteRewardId, CompleteRewardCount)

class DungeonInfo;

struct DungeonData : BaseData {
  std::string Name;
  std::string MonsterId;
  float AtkHardness = 0;
  float HpHardness = 0;
  int Round = 0;
  float Miss = 0;
  float NormalCombo = 0;
  float NormalComboCount = 0;
  float NormalDamageReduction = 0;
  float PetDamageReduction = 0;
  float Revenge = 0;
  float SkillCritRate = 0;
  float SkillDamageReduction = 0;
  float VampireAdd = 0;
  float VampireRate = 0;
  float ControlImmunity = 0;
  float CritRate = 0;
  float DamageAdd = 0;
  std::vector<std::string> LocalizationKey;
  std::vector<std::string> Skills;
  std::vector<std::string> RewardIds;
  std::vector<int> RewardCount;

  // Stage number inside its dungeon (1-based), set when the dungeon is built.
  int Lv = 0;

  // The dungeon's own state, reached through the stage (defined with
  // DungeonManager; a stage not yet bound gives 0 and ignores writes).
  int Index() const;
  int Ticket() const;
  void SetTicket(int value) const;
  int DungeonLv() const;
  void SetDungeonLv(int value) const;
  void Init(int lv, DungeonInfo* info);

 private:
  DungeonInfo* info_ = nullptr;
};
// Carried in the data; nothing reads them.
OSTREL_ROW_OPTIONAL(DungeonData, "Round", "Skills")
OSTREL_ROW(DungeonData, ID, Name, MonsterId, AtkHardness, HpHardness, Round, Miss, NormalCombo, NormalComboCount,
           NormalDamageReduction, PetDamageReduction, Revenge, SkillCritRate, SkillDamageReduction, VampireAdd,
           VampireRate, ControlImmunity, CritRate, DamageAdd, LocalizationKey, Skills, RewardIds, RewardCount)

struct LevelThemeData : BaseData {
  std::string BackName;
  std::string MiddleName;
  std::string ForwordName;
};
OSTREL_ROW(LevelThemeData, ID, BackName, MiddleName, ForwordName)

struct MonsterData : BaseData {
  std::string AssetName;
  int Exp = 0;
  float Gold = 0;
  std::vector<float> RewardPro;
  float BaseHp = 0;
  float BaseATK = 0;
  int RageRecovery = 0;
  float RageDMG = 0;
  int HitCount = 0;
  int Counter = 0;
  int Combo = 0;
  int Immunity = 0;
  int Crit = 0;
  int Dodge = 0;
  std::vector<std::string> EventKeys;
  std::vector<std::string> EventEndKeys;
  std::vector<std::string> ThemeIDs;
  int BasicAtkDistance = 0;
  int RageAtkDistance = 0;
  int Rare = 0;
  std::vector<std::string> SkillIDs;

  Ostrel::MonsterID MonsterID() const { return ParseIdOr<Ostrel::MonsterID>(ID); }
};
// Carried in the data; nothing reads it.
OSTREL_ROW_OPTIONAL(MonsterData, "RewardPro")
OSTREL_ROW(MonsterData, ID, AssetName, Exp, Gold, RewardPro, BaseHp, BaseATK, RageRecovery, RageDMG, HitCount, Counter,
           Combo, Immunity, Crit, Dodge, EventKeys, EventEndKeys, ThemeIDs, BasicAtkDistance, RageAtkDistance, Rare,
           SkillIDs)

}  // namespace Ostrel
