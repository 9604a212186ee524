/*
 * Fills the list of shared skill entries, then derives an ID index and one group per skill kind
 * from it. Lookups by ID go through Find, which tries the index first and scans the list after.
 * Offers start from a kind's group, are filtered by the passed level and by the skills already
 * held, and are then drawn at random. The groups and the index are derived data, so a change to
 * the list or to a skill's kinds needs RefreshGroup or Adopt before the offers follow it.
 */
#include "data/managers/skill_manager.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "data/skills/skill_catalogue.h"
#include "engine/assets/data_folder.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace Ostrel {

void SkillManager::OnSingletonInit() {
  SkillDatas.clear();
  // The data manager has read the catalogue for the data check at start.
  SkillList read;
  // The sources are tried in order: records already read, then the file's text. With neither,
  // RefreshGroup still builds one empty group per kind.
  if (DataManager* data = GameEntry::Data(); data && data->TakeSkillCatalogue(engine::DataFolder::Root(), read))
    Adopt(std::move(read));
  else if (auto text = engine::DataFolder::ReadText(kCatalogueFile)) LoadCatalogue(*text, kCatalogueFile);
  else RefreshGroup();
}

bool SkillManager::LoadCatalogue(std::string_view jsonText, std::string_view sourceName) {
  SkillCatalogue catalogue;
  std::vector<DataProblem> problems;
  // Columns left out are the data check's to report; here they keep their defaults.
  catalogue.Parse(jsonText, problems, false, sourceName);
  for (const auto& p : problems) engine::log::Error(p.Text());
  // The catalogue is replaced even when this is false, so a failed load does not keep the previous
  // entries.
  const bool ok = catalogue.loaded;
  Adopt(catalogue.Take());
  return ok;
}

void SkillManager::Adopt(SkillList entries) {
  SkillDatas = std::move(entries);
  index_.clear();
  index_.reserve(SkillDatas.size());
  // try_emplace leaves an existing key alone: IDs A, B, A give A->0 and B->1. Entries are
  // dereferenced unchecked here and in RefreshGroup, so none may be null.
  for (std::size_t i = 0; i < SkillDatas.size(); ++i) index_.try_emplace(SkillDatas[i]->ID, i);
  RefreshGroup();
}

void SkillManager::RefreshGroup() {
  SkillGroupDatas.assign(kSkillTypeCount, {});
  for (int t = 0; t < kSkillTypeCount; ++t)
    SkillGroupDatas[static_cast<std::size_t>(t)].Type = static_cast<SkillType>(t);
  // A skill with several kinds lands in several groups, each holding the same shared entry.
  // IsSkillType keeps an out-of-range kind from indexing past the groups.
  for (const auto& s : SkillDatas)
    for (SkillType t : s->Types)
      if (IsSkillType(static_cast<int>(t))) SkillGroupDatas[static_cast<std::size_t>(t)].SkillDatas.push_back(s);
}

// The result points into SkillDatas, so it holds only until that vector changes. An index hit
// counts only if its position still exists and still carries the ID; otherwise the scan decides.
const std::shared_ptr<SkillData>* SkillManager::Find(std::string_view id) const {
  if (id.empty()) return nullptr;
  // The index holds the first entry of each ID; entries added to SkillDatas
  // by hand (the editors) are found by the scan.
  if (auto it = index_.find(std::string(id));
      it != index_.end() && it->second < SkillDatas.size() && SkillDatas[it->second]->ID == id)
    return &SkillDatas[it->second];
  for (const auto& s : SkillDatas)
    if (s->ID == id) return &s;
  engine::log::Errorf("技能池中不存在ID为<color=green>{}</color>的技能", id);
  return nullptr;
}

std::shared_ptr<SkillData> SkillManager::GetSkillData(std::string_view id) const {
  const auto* found = Find(id);
  return found ? (*found)->Clone() : nullptr;
}

std::shared_ptr<SkillData> SkillManager::GetSkillData(int id) const {
  return GetSkillData(IdText(static_cast<SkillID>(id)));
}

std::shared_ptr<SkillData> SkillManager::GetRealSkillData(std::string_view id) const {
  const auto* found = Find(id);
  return found ? *found : nullptr;
}

bool SkillManager::TryGetSkillData(std::string_view id, std::shared_ptr<SkillData>& data) const {
  data = GetSkillData(id);
  return data != nullptr;
}

bool SkillManager::TryGetSkillData(int id, std::shared_ptr<SkillData>& data) const {
  data = GetSkillData(id);
  return data != nullptr;
}

void SkillManager::BattleStart() {
  for (auto& s : SkillDatas) {
    s->HasGet = false;
    s->Level = 1;
  }
}

// A skill not yet held passes once one of its BelongIDs, if it has any, is held. A held skill
// passes again only while it can level up and is not at level 2.
bool SkillManager::CheckCanGetSkill(const SkillData& data, const SkillList& curSkills) {
  if (data.HasType(SkillType::Awakening)) return false;
  if (!data.BelongIDs.empty()) {
    const bool holdsOne = std::any_of(curSkills.begin(), curSkills.end(), [&](const auto& s) {
      return s && std::find(data.BelongIDs.begin(), data.BelongIDs.end(), s->ID) != data.BelongIDs.end();
    });
    if (!holdsOne) return false;
  }
  auto held = std::find_if(curSkills.begin(), curSkills.end(), [&](const auto& s) { return s && s->ID == data.ID; });
  if (held == curSkills.end()) return true;
  return (*held)->CanLevelUp && (*held)->Level != 2;
}

SkillList SkillManager::GetAllSkillDatasByType(SkillType type, const SkillList& curSkills) const {
  SkillList out;
  const int t = static_cast<int>(type);
  if (!IsSkillType(t) || static_cast<std::size_t>(t) >= SkillGroupDatas.size()) return out;
  const int passed = PassedLevel();
  // These are the shared entries, not copies, so raising the level of an offered skill changes the
  // catalogue until BattleStart.
  for (const auto& s : SkillGroupDatas[static_cast<std::size_t>(t)].SkillDatas)
    if (s->LevelCondition <= passed && CheckCanGetSkill(*s, curSkills)) out.push_back(s);
  return out;
}

void SkillManager::PickInto(int count, SkillList& candidates, SkillList& result) {
  for (int i = 0; i < count && !candidates.empty(); ++i) {
    // The upper bound must be exclusive, as k indexes the list directly. Erasing the moved-from
    // slot prevents both a repeat and a null pick.
    const int k = engine::Random::Range(0, static_cast<int>(candidates.size()));
    result.push_back(std::move(candidates[static_cast<std::size_t>(k)]));
    candidates.erase(candidates.begin() + k);
  }
}

SkillList SkillManager::GetSkillDatasByType(int count, SkillType type, const SkillList& curSkills) const {
  SkillList result;
  if (count <= 0) return result;
  SkillList candidates = GetAllSkillDatasByType(type, curSkills);
  // With count 3 and one candidate, two separate copies are added and all three are then drawn in
  // random order.
  while (static_cast<int>(candidates.size()) < count) {
    auto pad = GetSkillData(SkillID::攻击);
    if (!pad) break;  // a catalogue without 攻击 offers what it has
    candidates.push_back(std::move(pad));
  }
  result.reserve(static_cast<std::size_t>(count));
  PickInto(count, candidates, result);
  return result;
}

bool SkillManager::TryGetCanLevelUpSkill(int count, const SkillList& curSkills, SkillList& result) {
  // Cleared before curSkills is read, so the two must not be the same list. A count of 0 succeeds
  // with an empty result.
  result.clear();
  SkillList candidates;
  for (const auto& s : curSkills)
    if (s && s->CanLevelUp && s->Level == 1) candidates.push_back(s);
  if (static_cast<int>(candidates.size()) < count) return false;
  if (count > 0) PickInto(count, candidates, result);
  return true;
}

TravelerData* SkillManager::GetTravelerDataByNewSkill(const SkillData& data) const {
  for (auto& t : GameEntry::Data()->GetAllTravelerData())
    if (!t.NewSkillId.empty() && t.NewSkillId == data.ID) return &t;
  return nullptr;
}

int SkillManager::GetTravelSkillLv(const SkillData& data) const {
  const TravelerData* t = GetTravelerDataByNewSkill(data);
  // A traveler without a stored level counts as 1, which keeps it apart from the 0 for no
  // traveler.
  if (!t) return 0;
  // The traveler record's evolved-skill level, stored per traveler.
  return GameEntry::GameData()->GetInt("TravelerSkill" + t->ID, 1);
}

int SkillManager::PassedLevel() {
  // The level manager's passed level, read from its key.
  return GameEntry::GameData()->GetInt("PlayerCurrentLevelIndex", 0);
}

}  // namespace Ostrel
