#pragma once
// One trigger moment of a skill level and the affix effects it runs. Also
// the row type of the SkillLifecycle table.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/skills/skill_affix_effect_data.h"

namespace Ostrel {

struct SkillLifecycleData : BaseData {
  // As loaded: entries that carry only an affix ID (and the table's numbers).
  // After Init: the live effect objects.
  std::vector<std::shared_ptr<SkillAffixEffectData>> SkillAffixEffectDatas;
  int StartRound = 1;
  int ContinuesRound = 30;
  int IntervalRound = 0;
  int TP = 100;
  int HitCount = 0;
  int HP = 50;
  int LightHitCount = 0;

  // Set by Init; never saved.
  std::string BelongSkillID;
  int SkillLv = 0;

  // Binds the lifecycle to a skill level and makes fresh effect objects
  // from the IDs of the current list. An affix without a registered class is
  // logged and left out. An affix without a table row throws
  // std::runtime_error and leaves the list as it was.
  void Init(std::string_view skillID, int level);

  // Fires moment id on this lifecycle: its effects run their hook when the
  // lifecycle is of that moment; effects of a basic-attack lifecycle also
  // run OnBasicAttack on combo and counter hits.
  void DoExecute(SkillLifecycleID id, const SkillArgs& param);
  void DoExecute(int id, const SkillArgs& param) { DoExecute(static_cast<SkillLifecycleID>(id), param); }

  // ID as a SkillLifecycleID (None when it names no moment).
  SkillLifecycleID LifecycleID() const { return ParseIdOr<SkillLifecycleID>(ID); }

  // A copy of everything but the effects (what a bound effect keeps).
  SkillLifecycleData WithoutEffects() const;

  // A lifecycle with no effects and the default numbers, shared by unbound effects.
  static const std::shared_ptr<const SkillLifecycleData>& Empty();
};
OSTREL_ROW(SkillLifecycleData, SkillAffixEffectDatas, StartRound, ContinuesRound, IntervalRound, TP, HitCount, HP,
           LightHitCount, ID)

// A row of the battle-status table.
struct BattleBuffData : BaseData {
  std::string IconName;
  int ContinueRound = 0;
  int MaxCount = 0;

  BattleBuffID BuffID() const { return ParseIdOr<BattleBuffID>(ID); }
};
OSTREL_ROW(BattleBuffData, ID, IconName, ContinueRound, MaxCount)

}  // namespace Ostrel
