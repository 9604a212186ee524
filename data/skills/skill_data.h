#pragma once
// A skill of the catalogue: two levels of trigger lifecycles and the run
// state (Level, HasGet) kept on the shared entries.
#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ids/skill_id.h"
#include "data/skills/skill_lifecycle_data.h"

namespace Ostrel {

enum class SkillType : int {
  Normal = 0,
  Legend = 1,
  Myth = 2,
  Angel = 3,
  Devil = 4,
  Challenge = 5,
  Egg = 6,
  Lucky = 7,
  Mount = 8,
  Artifact = 9,
  Weapon = 10,
  Pet = 11,
  Traveler = 12,
  Awakening = 13,
};
inline constexpr int kSkillTypeCount = 14;
inline constexpr std::array<std::string_view, kSkillTypeCount> kSkillTypeNames{
    "Normal", "Legend", "Myth",     "Angel",  "Devil", "Challenge", "Egg",
    "Lucky",  "Mount",  "Artifact", "Weapon", "Pet",   "Traveler",  "Awakening"};
constexpr bool IsSkillType(int v) { return v >= 0 && v < kSkillTypeCount; }

struct SkillStats {
  std::vector<SkillLifecycleData> SkillLifecycleDatas;
};
OSTREL_ROW(SkillStats, SkillLifecycleDatas)

struct SkillData {
  std::string ID;
  std::string IconName;
  std::string IconFrameName;
  bool CanLevelUp = false;
  int Level = 1;
  std::vector<SkillType> Types;
  std::vector<std::string> BelongIDs;
  float Priority = 0;
  float KDB = 0;
  int LevelCondition = 0;
  double Power = 0;
  bool IsOnly = false;
  SkillStats Lv1Stats;
  SkillStats Lv2Stats;
  bool HasGet = false;
  std::string DesBySelf;

  // The localized ID, with "+" when Level is not 1.
  std::string Name() const;
  // Description keys.
  std::string Des() const;
  std::string CurDes() const;

  SkillStats& GetSkillStats(int lv) { return lv == 1 ? Lv1Stats : Lv2Stats; }
  const SkillStats& GetSkillStats(int lv) const { return lv == 1 ? Lv1Stats : Lv2Stats; }
  SkillStats& GetCurSkillStats() { return GetSkillStats(Level); }
  const SkillStats& GetCurSkillStats() const { return GetSkillStats(Level); }

  bool HasType(SkillType type) const;

  // A copy as the catalogue file would give it back: every field kept, the
  // lifecycles' effects replaced by plain entries with the same IDs and
  // numbers, and the binding (BelongSkillID, SkillLv) reset.
  std::shared_ptr<SkillData> Clone() const;
  // The same copy written over `to`, reusing the lists and entries it holds
  // (for records refreshed often).
  void CloneInto(SkillData& to) const;
};

// Reads one record; a field of the wrong type (or a kind outside SkillType)
// is reported by its name and leaves the field at its default.
void ReadRow(const nlohmann::json& j, SkillData& t, RowReader& r);
void to_json(nlohmann::json& j, const SkillData& t);
void from_json(const nlohmann::json& j, SkillData& t);

struct SkillGroupData {
  SkillType Type = SkillType::Normal;
  std::vector<std::shared_ptr<SkillData>> SkillDatas;
};

}  // namespace Ostrel
