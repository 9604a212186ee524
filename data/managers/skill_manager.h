#pragma once
// The skill catalogue: every skill a hero, its gear, pets, artifacts and
// travelers can have, grouped by kind, and the random offers of the in-run
// skill picks. Lookups hand out either a private copy (GetSkillData) or the
// shared entry itself (GetRealSkillData), whose run state (Level, HasGet)
// every later lookup sees.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/singleton.h"
#include "data/skills/skill_data.h"

namespace Ostrel {

struct TravelerData;

using SkillList = std::vector<std::shared_ptr<SkillData>>;

class SkillManager : public Singleton<SkillManager> {
 public:
  static constexpr std::string_view kCatalogueFile = "JsonData/SkillData.json";

  SkillList SkillDatas;                         // shared entries, file order
  std::vector<SkillGroupData> SkillGroupDatas;  // one per SkillType, value order

  // Replaces the catalogue with the records of a JSON array (the file's
  // form). Records that do not read are reported with their position and
  // left out; false when the text is not a JSON array.
  bool LoadCatalogue(std::string_view jsonText, std::string_view sourceName);
  // Replaces the catalogue with records read already (in file order).
  void Adopt(SkillList entries);
  void RefreshGroup();

  // A private copy of the first entry with that ID; null when id is empty
  // (silently) or when there is none (an error).
  std::shared_ptr<SkillData> GetSkillData(std::string_view id) const;
  std::shared_ptr<SkillData> GetSkillData(int id) const;
  std::shared_ptr<SkillData> GetSkillData(SkillID id) const { return GetSkillData(static_cast<int>(id)); }
  // The shared entry itself; same misses.
  std::shared_ptr<SkillData> GetRealSkillData(std::string_view id) const;
  bool TryGetSkillData(std::string_view id, std::shared_ptr<SkillData>& data) const;
  bool TryGetSkillData(int id, std::shared_ptr<SkillData>& data) const;

  // A new run: every shared entry back to level 1, not taken.
  void BattleStart();

  // count offers of one kind for a hero holding curSkills, padded with fresh
  // copies of 攻击 when the kind runs short.
  SkillList GetSkillDatasByType(int count, SkillType type, const SkillList& curSkills) const;
  // Every shared entry of the kind that may be offered now.
  SkillList GetAllSkillDatasByType(SkillType type, const SkillList& curSkills) const;
  static bool CheckCanGetSkill(const SkillData& data, const SkillList& curSkills);
  // count random skills among curSkills that can still reach level 2; false
  // (and an empty result) when there are fewer than count.
  static bool TryGetCanLevelUpSkill(int count, const SkillList& curSkills, SkillList& result);

  // The evolved-skill level of the first traveler whose new skill is data; 0 if none.
  int GetTravelSkillLv(const SkillData& data) const;
  TravelerData* GetTravelerDataByNewSkill(const SkillData& data) const;

  // The passed level the offers compare LevelCondition with.
  static int PassedLevel();

 protected:
  void OnSingletonInit() override;

 private:
  const std::shared_ptr<SkillData>* Find(std::string_view id) const;
  // Moves count random candidates into result.
  static void PickInto(int count, SkillList& candidates, SkillList& result);

  std::unordered_map<std::string, std::size_t> index_;  // ID -> first entry
};

}  // namespace Ostrel
