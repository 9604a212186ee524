#pragma once
// The run's snapshot: what a run in progress would need to be taken up
// again, as plain data. The run screen refreshes it after every day and
// every change of the hero's experience, skills or strip position, and
// writes it under kBattleDataKey. Nothing reads it back in play.
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "data/levels/level_data.h"
#include "data/skills/skill_data.h"
#include "data/tables/reward_tables.h"

namespace Ostrel {

inline constexpr std::string_view kBattleDataKey = "PlayerBattleData";

struct BattleData {
  int Day = 0;
  // The level as the run drew it at opening (day types and events included).
  ::Ostrel::LevelData LevelData;
  std::vector<RewardData> TotalRewards;
  int CurLv = 0;
  int CurExp = 0;
  float MaxHp = 0;
  float CurHp = 0;
  float CurAtk = 0;
  float CurDef = 0;
  // The hero's skills as the catalogue would give them: no live effect objects.
  std::vector<SkillData> CurSkills;
  float TopX = 80;

  // Copies the screen's rewards and the hero's skills into the record,
  // reusing what the record already holds, so that a write after a small
  // change allocates little.
  void SetTotalRewards(const std::vector<std::shared_ptr<RewardData>>& rewards);
  void SetCurSkills(const std::vector<std::shared_ptr<SkillData>>& skills);
};

// A missing key leaves its field at the default; a field of the wrong type
// throws (a stored text that is not a snapshot reads as the default).
void to_json(nlohmann::json& j, const BattleData& t);
void from_json(const nlohmann::json& j, BattleData& t);

}  // namespace Ostrel
