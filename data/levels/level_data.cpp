/*
 * Settles what each day of a level holds during a run, names the levels, and converts their
 * records to and from JSON. A day's type is drawn first; on an adventure day its event is then
 * chosen, and both results stay in the shared day record. The two look-ahead searches read those
 * results, so they are only meaningful for days already drawn. ReadRow and to_json use the same
 * keys and number forms, but the chosen event is written and not read back.
 */
#include "data/levels/level_data.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "data/managers/level_manager.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace Ostrel {

namespace {

// Indexed by the number of a LevelEventType, so the order must match the enumeration. ReadNotes
// also goes the other way and turns a position here into a type.
constexpr std::string_view kTypeNames[kLevelEventTypeCount] = {"Lucky", "Story", "Battle", "Adventure"};

// The rescue events give way to a drawn event once their traveler is owned.
bool TravelerOwned(TravelerID id) {
  // With no data manager or no such traveler row the answer is "not owned", which keeps the rescue
  // event fixed.
  DataManager* data = GameEntry::Data();
  const TravelerData* row = data ? data->GetTravelerData(id) : nullptr;
  return row && row->HasGet();
}

template <class E>
void ReadEnum(const nlohmann::json& j, const char* key, E& out, RowReader& r) {
  // Starts from the field's present value, so a key that reads nothing leaves the default in
  // place.
  int v = static_cast<int>(out);
  r.Field(j, key, v);
  out = static_cast<E>(v);
}

// The level editor's notes, keyed by type name.
void ReadNotes(const nlohmann::json& j, DailyData& t, RowReader& r) {
  auto it = j.find("DicInfoMsg");
  // Absent or null notes are not a fault, since the member is optional.
  if (it == j.end() || it->is_null()) return;
  if (!it->is_object()) {
    r.errors.push_back({"DicInfoMsg", fmt::format("应为对象, 实为 {}", it->type_name())});
    return;
  }
  // Entries are judged one by one: a bad one is reported under its own path, such as
  // "DicInfoMsg.Foo", and the rest are still kept.
  for (auto e = it->begin(); e != it->end(); ++e) {
    std::string field = "DicInfoMsg." + e.key();
    const auto* name = std::find(std::begin(kTypeNames), std::end(kTypeNames), e.key());
    if (name == std::end(kTypeNames)) {
      r.errors.push_back({std::move(field), "不是天的类型(Lucky, Story, Battle, Adventure)"});
    } else if (!e->is_string()) {
      r.errors.push_back({std::move(field), fmt::format("应为文本, 实为 {}", e->type_name())});
    } else {
      // The distance into kTypeNames is the enumeration value: "Battle" is found at position 2,
      // which is LevelEventType::Battle.
      t.DicInfoMsg[static_cast<LevelEventType>(name - std::begin(kTypeNames))] = e->get<std::string>();
    }
  }
}

}  // namespace

std::string_view LevelEventTypeName(LevelEventType type) {
  // A type may come from a number that ReadRow merely cast, so the range is checked before it is
  // used as an index.
  const int v = static_cast<int>(type);
  return v >= 0 && v < kLevelEventTypeCount ? kTypeNames[v] : std::string_view();
}

bool DailyData::HasType(LevelEventType type) const {
  return std::find(Types.begin(), Types.end(), type) != Types.end();
}

LevelEventType DailyData::GetLevelEventType() {
  if (Types.empty()) {
    engine::log::Warning("这一天没有可选的类型, 按幸运日进行");
    CurLevelEventType = LevelEventType::Lucky;
  } else {
    // The size is passed as the upper bound, so the index relies on Range leaving that bound out.
    // A type listed twice holds two positions in the draw.
    CurLevelEventType = Types[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(Types.size())))];
  }
  return CurLevelEventType;
}

bool DailyData::FixesEvent() const {
  using Id = Ostrel::AdventureEventID;
  // The member AdventureEventID hides the enumeration of the same name inside this class, hence
  // the qualified alias Id.
  switch (AdventureEventID) {
    case Id::None: return false;
    case Id::史蒂夫: return !TravelerOwned(TravelerID::史蒂夫);
    case Id::阿瑞斯: return !TravelerOwned(TravelerID::阿瑞斯);
    default: return true;
  }
}

const Ostrel::AdventureEventData* DailyData::GetAdventureEventData(std::string_view themeID) {
  // Cleared before any return, so the event of an earlier run cannot linger on this shared record
  // when no new one is found.
  AdventureEventData = nullptr;
  LevelManager* levels = GameEntry::Level();
  // This null leaves CurLevelEventType as it was, unlike the one further down, which changes the
  // day's type.
  if (!levels) return nullptr;
  const Ostrel::AdventureEventData* chosen = nullptr;
  if (FixesEvent()) {
    chosen = levels->FindAdventureEvent(AdventureEventID);
    // A fixed event missing from the table is only logged; chosen stays null and the theme draw
    // below takes over.
    if (!chosen) engine::log::Warningf("奇遇事件表中没有{}, 改为随机奇遇", IdText(AdventureEventID));
  }
  if (!chosen) chosen = levels->GetAdventureEventDataByThemeID(themeID);
  if (!chosen) {
    // Nothing to offer: the day becomes one of its other kinds.
    std::vector<LevelEventType> others;
    for (LevelEventType t : Types)
      if (t != LevelEventType::Adventure) others.push_back(t);
    // Types of Battle, Adventure and Story leave Battle and Story to draw from. The type changes
    // here, so a caller that gets null must read CurLevelEventType again.
    CurLevelEventType = others.empty() ? LevelEventType::Lucky
                                       : others[static_cast<std::size_t>(
                                             engine::Random::Range(0, static_cast<int>(others.size())))];
    return nullptr;
  }
  AdventureEventData = chosen;
  // Fixed events are recorded as well as drawn ones, so a later theme draw in the same run counts
  // them as used.
  levels->UsedAdventureEventId.push_back(chosen->ID);
  return chosen;
}

std::string LevelData::TrulyLevelName() const {
  const LevelManager* levels = GameEntry::Level();
  // A missing manager and a record outside its list both end as a negative position and share the
  // fallback to Index.
  int position = levels ? levels->PositionOf(*this) : -1;
  if (position < 0) position = std::max(Index, 0);
  return TrulyLevelNameAt(position);
}

std::string LevelData::TrulyLevelNameAt(int position) {
  // A negative position would give a negative remainder and index outside the names.
  position = std::max(position, 0);
  const LevelManager* levels = GameEntry::Level();
  static const std::vector<std::string> kDefaultNames = {"第一章", "第二章", "第三章", "第四章", "第五章"};
  // The cycle is as long as whichever list is used, so a manager with other than five names also
  // changes the round number.
  const std::vector<std::string>& names = levels && !levels->LevelName.empty() ? levels->LevelName : kDefaultNames;
  const int n = static_cast<int>(names.size());
  // With the five default names, position 7 gives 7 % 5 = 2 and 7 / 5 + 1 = 2, so "第三章 2".
  return fmt::format("{} {}", names[static_cast<std::size_t>(position % n)], position / n + 1);
}

int LevelData::GetNextEventDay(int day) const {
  using Id = Ostrel::AdventureEventID;
  // Here day is a zero-based position: 3 starts the search at Days[4], and -1 or less starts it at
  // the first day.
  for (int i = std::max(day + 1, 0); i < static_cast<int>(Days.size()); ++i) {
    const DailyData& d = Days[static_cast<std::size_t>(i)];
    if (d.CurLevelEventType == LevelEventType::Battle) return i;
    // An adventure day whose event has not been chosen yet is passed over.
    if (d.CurLevelEventType == LevelEventType::Adventure && d.AdventureEventData) {
      // The table row holds its ID as text, so it is parsed before being compared with the two
      // events that do not count.
      const Id id = ParseIdOr<Id>(d.AdventureEventData->ID);
      if (id != Id::天使 && id != Id::契约签订) return i;
    }
  }
  return 1;
}

int LevelData::GetNextStateDay(int day, int& rare) const {
  rare = 0;
  // Here day is a number starting at 1: day 3 starts at d = 5, the record Days[4], so day 4 is not
  // looked at. The lower limit of 1 keeps d - 1 from going negative.
  for (int d = std::max(day + 2, 1); d <= static_cast<int>(Days.size()); ++d) {
    const DailyData& rec = Days[static_cast<std::size_t>(d - 1)];
    if (rec.CurLevelEventType == LevelEventType::Battle && rec.MonsterRare > 0) {
      rare = rec.MonsterRare;
      return d;
    }
  }
  return 0;
}

// ---- The list file's form

namespace {
// Run state and the editor's own members may be left out; so may whatever a
// day of one kind does not use.
constexpr std::string_view kDayColumns[] = {
    "Types",        "StoryKey",           "AdventureEventID",  "MonsterRare",       "Monster1",    "Monster1RageCanUse",
    "Monster2",     "Monster2RageCanUse", "BoxRare",           "HpHardness",        "AtkHardness", "RewardBoxID",
    "IsTempBattle", "DicInfoMsg",         "CurLevelEventType", "AdventureEventData"};
// Every column but Types, the one member a day must have.
constexpr std::string_view kDayOptional[] = {
    "StoryKey",    "AdventureEventID",   "MonsterRare", "Monster1",          "Monster1RageCanUse",
    "Monster2",    "Monster2RageCanUse", "BoxRare",     "HpHardness",        "AtkHardness",
    "RewardBoxID", "IsTempBattle",       "DicInfoMsg",  "CurLevelEventType", "AdventureEventData"};
// "TrulyLevelName" is written by the editor and never read back.
constexpr std::string_view kLevelColumns[] = {"Index",   "HpHardness",    "AtkHardness",       "IsEnableLuckyWheel",
                                              "ThemeID", "LevelName",     "RefreshSkillTimes", "RefreshSkillTimesByAds",
                                              "Days",    "TrulyLevelName"};
// Leaves HpHardness, AtkHardness, ThemeID and Days as the members a level must have.
constexpr std::string_view kLevelOptional[] = {
    "Index", "IsEnableLuckyWheel", "LevelName", "RefreshSkillTimes", "RefreshSkillTimesByAds", "TrulyLevelName"};
}  // namespace

// A member read here also needs its name in kDayColumns, and in kDayOptional if it may be left
// out, because Finish checks the object's keys against both.
void ReadRow(const nlohmann::json& j, DailyData& t, RowReader& r) {
  std::vector<int> types;
  r.Field(j, "Types", types);
  // Replaces the list rather than adding to it, so reading into a used record keeps no old types.
  t.Types.clear();
  for (int v : types) t.Types.push_back(static_cast<LevelEventType>(v));
  r.Field(j, "StoryKey", t.StoryKey);
  ReadEnum(j, "AdventureEventID", t.AdventureEventID, r);
  r.Field(j, "MonsterRare", t.MonsterRare);
  ReadEnum(j, "Monster1", t.Monster1, r);
  r.Field(j, "Monster1RageCanUse", t.Monster1RageCanUse);
  ReadEnum(j, "Monster2", t.Monster2, r);
  r.Field(j, "Monster2RageCanUse", t.Monster2RageCanUse);
  r.Field(j, "BoxRare", t.BoxRare);
  r.Field(j, "HpHardness", t.HpHardness);
  r.Field(j, "AtkHardness", t.AtkHardness);
  ReadEnum(j, "RewardBoxID", t.RewardBoxID, r);
  r.Field(j, "IsTempBattle", t.IsTempBattle);
  ReadNotes(j, t, r);
  ReadEnum(j, "CurLevelEventType", t.CurLevelEventType, r);
  // The drawn event is run state: a new run draws again, so what was saved is not read.
  r.Finish(j, kDayColumns, kDayOptional);
}

void ReadRow(const nlohmann::json& j, LevelData& t, RowReader& r) {
  r.Field(j, "Index", t.Index);
  r.Field(j, "HpHardness", t.HpHardness);
  r.Field(j, "AtkHardness", t.AtkHardness);
  r.Field(j, "IsEnableLuckyWheel", t.IsEnableLuckyWheel);
  ReadEnum(j, "ThemeID", t.ThemeID, r);
  r.Field(j, "LevelName", t.LevelName);
  r.Field(j, "RefreshSkillTimes", t.RefreshSkillTimes);
  r.Field(j, "RefreshSkillTimesByAds", t.RefreshSkillTimesByAds);
  r.Field(j, "Days", t.Days);
  r.Finish(j, kLevelColumns, kLevelOptional);
}

void to_json(nlohmann::json& j, const DailyData& t) {
  j = nlohmann::json::object();
  std::vector<int> types;
  types.reserve(t.Types.size());
  for (LevelEventType v : t.Types) types.push_back(static_cast<int>(v));
  j["Types"] = std::move(types);
  j["StoryKey"] = t.StoryKey;
  j["AdventureEventID"] = static_cast<int>(t.AdventureEventID);
  j["MonsterRare"] = t.MonsterRare;
  j["Monster1"] = static_cast<int>(t.Monster1);
  j["Monster1RageCanUse"] = t.Monster1RageCanUse;
  j["Monster2"] = static_cast<int>(t.Monster2);
  j["Monster2RageCanUse"] = t.Monster2RageCanUse;
  j["BoxRare"] = t.BoxRare;
  j["HpHardness"] = t.HpHardness;
  j["AtkHardness"] = t.AtkHardness;
  j["RewardBoxID"] = static_cast<int>(t.RewardBoxID);
  j["IsTempBattle"] = t.IsTempBattle;
  nlohmann::json notes = nlohmann::json::object();
  // A type outside the four has no name to serve as its key, so its line is dropped.
  for (const auto& [type, text] : t.DicInfoMsg)
    if (auto name = LevelEventTypeName(type); !name.empty()) notes[std::string(name)] = text;
  j["DicInfoMsg"] = std::move(notes);
  j["CurLevelEventType"] = static_cast<int>(t.CurLevelEventType);
  // The key is written even without an event, as null, so the set of members stays the same.
  if (t.AdventureEventData) j["AdventureEventData"] = *t.AdventureEventData;
  else j["AdventureEventData"] = nullptr;
}

// TrulyLevelName is not written here; it is optional when read, so the object still reads back
// without it.
void to_json(nlohmann::json& j, const LevelData& t) {
  j = nlohmann::json::object();
  j["Index"] = t.Index;
  j["HpHardness"] = t.HpHardness;
  j["AtkHardness"] = t.AtkHardness;
  j["IsEnableLuckyWheel"] = t.IsEnableLuckyWheel;
  j["ThemeID"] = static_cast<int>(t.ThemeID);
  j["LevelName"] = t.LevelName;
  j["RefreshSkillTimes"] = t.RefreshSkillTimes;
  j["RefreshSkillTimesByAds"] = t.RefreshSkillTimesByAds;
  j["Days"] = t.Days;
}

}  // namespace Ostrel
