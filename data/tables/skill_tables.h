#pragma once
// Row classes of the configuration tables: skill lifecycles, affix effects and battle statuses.
#include <memory>
#include <string>
#include <vector>

#include "ids/skill_ids.h"
#include "data/skills/skill_lifecycle_data.h"  // BattleBuffData, SkillAffixEffectData, SkillLifecycleData
#include "data/tables/row.h"
