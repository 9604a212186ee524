/*
 * Turns a battle snapshot into JSON and back, and copies live rewards and skills into it by value.
 * Writing is one plain object with a key per field; reading is tolerant of absent fields but
 * throws on wrong types. The level takes its own path through the table row reader, after which
 * its events are looked up again by ID.
 */
#include "run/screen/battle_data.h"

#include <string>

#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "data/tables/row.h"

namespace Ostrel {

namespace {

// A missing or null key leaves out as it was, so the field keeps its default; a value of the wrong
// type throws.
template <class T>
void Read(const nlohmann::json& j, const char* key, T& out) {
  auto it = j.find(key);
  if (it != j.end() && !it->is_null()) it->get_to(out);
}

// The level in the list file's own form; the drawn adventure events are
// found again by their IDs.
void ReadLevel(const nlohmann::json& j, LevelData& out) {
  auto it = j.find("LevelData");
  if (it == j.end() || it->is_null()) return;
  if (!it->is_object()) throw std::invalid_argument("LevelData不是对象");
  nlohmann::json copy = *it;
  LevelData level;
  RowReader r;
  ReadRow(copy, level, r);
  ThrowRowErrors(r);
  // Points into the original JSON, not the copy given to ReadRow.
  const nlohmann::json* days = it->contains("Days") && (*it)["Days"].is_array() ? &(*it)["Days"] : nullptr;
  DataManager* tables = GameEntry::Data();
  // Days are paired by index, and the shorter of the two lists sets the end.
  for (std::size_t i = 0; days && i < level.Days.size() && i < days->size(); ++i) {
    const nlohmann::json& day = (*days)[i];
    auto event = day.find("AdventureEventData");
    if (event == day.end() || !event->is_object()) continue;
    auto id = event->find("ID");
    if (id == event->end() || !id->is_string()) continue;
    // An event no longer in the table is warned of there and left out.
    const auto& name = id->get_ref<const std::string&>();
    level.Days[i].AdventureEventData = tables ? tables->GetAdventureEventData(std::string_view(name)) : nullptr;
  }
  // Assigned last, so a row error thrown above leaves out unchanged.
  out = std::move(level);
}

}  // namespace

// Copies the rewards themselves, so later changes to the live ones don't reach the snapshot.
void BattleData::SetTotalRewards(const std::vector<std::shared_ptr<RewardData>>& rewards) {
  TotalRewards.resize(rewards.size());
  for (std::size_t i = 0; i < rewards.size(); ++i)
    if (rewards[i]) TotalRewards[i] = *rewards[i];
}

// Null entries are dropped and the rest closed up: a skill, a null and a skill give two entries.
// Counting first lets each clone be written straight into its final slot.
void BattleData::SetCurSkills(const std::vector<std::shared_ptr<SkillData>>& skills) {
  std::size_t n = 0;
  for (const auto& s : skills)
    if (s) ++n;
  CurSkills.resize(n);
  std::size_t at = 0;
  for (const auto& s : skills)
    if (s) s->CloneInto(CurSkills[at++]);
}

// The keys must match those from_json reads, as a key it doesn't find is silently skipped.
void to_json(nlohmann::json& j, const BattleData& t) {
  j = nlohmann::json::object();
  j["Day"] = t.Day;
  j["LevelData"] = t.LevelData;
  j["TotalRewards"] = t.TotalRewards;
  j["CurLv"] = t.CurLv;
  j["CurExp"] = t.CurExp;
  j["MaxHp"] = t.MaxHp;
  j["CurHp"] = t.CurHp;
  j["CurAtk"] = t.CurAtk;
  j["CurDef"] = t.CurDef;
  j["CurSkills"] = t.CurSkills;
  j["TopX"] = t.TopX;
}

void from_json(const nlohmann::json& j, BattleData& t) {
  if (!j.is_object()) throw std::invalid_argument("快照不是对象");
  // Everything is read into a local and moved over at the end, so a throw halfway leaves t
  // untouched.
  BattleData read;
  Read(j, "Day", read.Day);
  ReadLevel(j, read.LevelData);
  Read(j, "TotalRewards", read.TotalRewards);
  Read(j, "CurLv", read.CurLv);
  Read(j, "CurExp", read.CurExp);
  Read(j, "MaxHp", read.MaxHp);
  Read(j, "CurHp", read.CurHp);
  Read(j, "CurAtk", read.CurAtk);
  Read(j, "CurDef", read.CurDef);
  Read(j, "CurSkills", read.CurSkills);
  Read(j, "TopX", read.TopX);
  t = std::move(read);
}

}  // namespace Ostrel
