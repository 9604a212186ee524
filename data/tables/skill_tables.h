#pragma once
// Row classes of the configuration tables: skill lifecycles, affix effects and battle statuses.
#include <memory>
#include <string>
#include <vector>

#include "data/ids/skill_ids.h"
#include "data/tables/row.h"

namespace Ostrel {

struct BattleBuffData : BaseData {
  std::string IconName;
  int ContinueRound = 0;
  int MaxCount = 0;

  BattleBuffID BuffID() const { return ParseIdOr<BattleBuffID>(ID); }
};
OSTREL_ROW(BattleBuffData, ID, IconName, ContinueRound, MaxCount)

// One affix effect; the base of the affix classes.
struct SkillAffixEffectData : BaseData {
  float ValueUp = 0;
  int SkillType = 0;
};
OSTREL_ROW(SkillAffixEffectData, ID, ValueUp, SkillType)

// One trigger moment of a skill and the affixes it runs.
struct SkillLifecycleData : BaseData {
  std::vector<std::shared_ptr<SkillAffixEffectData>> SkillAffixEffectDatas;
  int StartRound = 1;
  int ContinuesRound = 30;
  int IntervalRound = 0;
  int HP = 50;
  int TP = 100;
  int HitCount = 0;
  int LightHitCount = 0;

  // Set when the lifecycle is bound to a skill; not part of the file.
  std::string BelongSkillID;
  int SkillLv = 0;
};
OSTREL_ROW(SkillLifecycleData, ID, SkillAffixEffectDatas, StartRound, ContinuesRound, IntervalRound, HP, TP, HitCount, LightHitCount)

}  // namespace Ostrel
