#pragma once
// The records of the level list ("JsonData/LevelDatas.json"): a level is a
// run of numbered days, each drawn among its day types. The list is loaded
// once and its records are shared: a run writes its state (the drawn types,
// the adventure events, the refresh counts) into them in place.
#include <stdexcept>
#include <utility>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "data/tables/level_tables.h"
#include "data/tables/row.h"
#include "ids/level_ids.h"
#include "ids/reward_ids.h"

namespace Ostrel {

enum class LevelEventType : int { Lucky = 0, Story = 1, Battle = 2, Adventure = 3 };
inline constexpr int kLevelEventTypeCount = 4;
// "Lucky", "Story", "Battle", "Adventure"; empty for any other value.
std::string_view LevelEventTypeName(LevelEventType type);

// The three stars of one level.
struct LevelCondition {
  bool IsComplete = false;  // the level was completed
  bool Round = false;       // its last fight ended before round 13
  bool HP_PCT = false;      // the hero ended with at least 80 % health

  int Stars() const { return int{IsComplete} + int{Round} + int{HP_PCT}; }
  bool operator==(const LevelCondition&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LevelCondition, IsComplete, Round, HP_PCT)

// The level editor's info line of each day type, in the order the types
// first received one (the order they are shown and saved in).
class DayInfoLines {
 public:
  using Entry = std::pair<LevelEventType, std::string>;
  // The line of type, appended empty when the type has none yet.
  std::string& operator[](LevelEventType type) {
    for (Entry& e : entries_)
      if (e.first == type) return e.second;
    return entries_.emplace_back(type, std::string()).second;
  }
  // Throws std::out_of_range when the type has no line.
  const std::string& at(LevelEventType type) const {
    for (const Entry& e : entries_)
      if (e.first == type) return e.second;
    throw std::out_of_range("no info line of this day type");
  }
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  void clear() { entries_.clear(); }
  bool operator==(const DayInfoLines&) const = default;

 private:
  std::vector<Entry> entries_;
};

struct DailyData {
  std::vector<LevelEventType> Types;  // the day is drawn among these
  std::string StoryKey;
  Ostrel::AdventureEventID AdventureEventID = Ostrel::AdventureEventID::None;  // None: drawn by the run
  int MonsterRare = 0;                                                         // 0 normal, 1 elite, 2 boss
  MonsterID Monster1 = MonsterID::None;
  MonsterID Monster2 = MonsterID::None;  // None: one monster
  bool Monster1RageCanUse = false;
  bool Monster2RageCanUse = false;
  int BoxRare = 0;
  float HpHardness = 0;  // added to the level's factors
  float AtkHardness = 0;
  RewardID RewardBoxID = RewardID::None;  // None: the kill reward is drawn
  DayInfoLines DicInfoMsg;                // the level editor's notes

  // Run state.
  bool IsTempBattle = false;
  LevelEventType CurLevelEventType = LevelEventType::Lucky;
  // The event chosen for the day (a row of the adventure-event table); null
  // while none is.
  const Ostrel::AdventureEventData* AdventureEventData = nullptr;

  bool HasType(LevelEventType type) const;
  // The day brings its own event rather than a drawn one (a rescue event
  // only while its traveler is still to be won).
  bool FixesEvent() const;
  // Draws the day's type among Types and keeps it in CurLevelEventType. A day
  // without types is a lucky day.
  LevelEventType GetLevelEventType();
  // Chooses the day's adventure event: the fixed one, or one drawn among the
  // theme's events not yet used in the run (the rescue events 19 and 20 give
  // way to a drawn event once their traveler is owned). The choice counts as
  // used. When the theme has no event left to offer, the day is played as
  // one of its other types (a lucky day when it has none) and null is given.
  const Ostrel::AdventureEventData* GetAdventureEventData(std::string_view themeID);
};

struct LevelData {
  int Index = 0;  // the run writes the level index here
  float HpHardness = 1;
  float AtkHardness = 1;
  bool IsEnableLuckyWheel = false;  // the level editor's; nothing plays it
  LevelThemeID ThemeID = LevelThemeID::None;
  std::string LevelName;           // the level editor's name
  int RefreshSkillTimes = 0;       // free skill-offer refreshes left in the run
  int RefreshSkillTimesByAds = 3;  // refreshes by advert left in the run
  std::vector<DailyData> Days;     // day n at position n - 1

  // The chapter name of the level's position in the level list (five names
  // in turn), a space and the round of five it is in: "第一章 1" for the
  // first level, "第一章 2" for the sixth. The text is part of saved keys,
  // so it is the name's key, never its translation. A record that is not in
  // the manager's list goes by its Index.
  std::string TrulyLevelName() const;
  // The display name of the level at position in the list.
  static std::string TrulyLevelNameAt(int position);
  // The theme's name ("湖泊"), the key of the adventure-event and monster pools.
  std::string_view ThemeName() const { return IdName(ThemeID); }
  // The position of the first day after position day that is a fight or an
  // adventure other than the angel and the contract; 1 when none follows.
  int GetNextEventDay(int day) const;
  // The number of the first day from day + 2 on (day number d is the record
  // at d - 1) that is an elite or boss fight, with its MonsterRare in rare;
  // 0 (and rare 0) when none follows.
  int GetNextStateDay(int day, int& rare) const;
};

// The list file's own form: enumerations as their numbers, the day types as
// a list of numbers, the editor's notes keyed by type name. Reading reports
// fields of the wrong type, needed fields left out and unknown keys.
void ReadRow(const nlohmann::json& j, DailyData& t, RowReader& r);
void ReadRow(const nlohmann::json& j, LevelData& t, RowReader& r);
void to_json(nlohmann::json& j, const DailyData& t);
void to_json(nlohmann::json& j, const LevelData& t);

}  // namespace Ostrel
