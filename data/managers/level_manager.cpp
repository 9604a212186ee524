/*
 * Holds the level rows and the player's progress through them, starts runs and picks the random
 * adventure events of a run. Progress, stars, conditions and the in-battle flag live in the save,
 * while CurLevel and the used and fixed event lists exist in memory only. StartLevel pays for a
 * run and opens the battle scene; ChangeLevel records how a level went and adds the stars newly
 * earned. GetLevelData does more than read: it clears the used events and collects the fixed ones
 * for the level asked for, so it has to come before that level's random picks and not between
 * them.
 */
#include "data/managers/level_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_data_store.h"
#include "core/kernel/game_entry.h"
#include "core/sdk/ads_manager.h"
#include "core/ui/open_panel.h"
#include "core/ui/ui_splash.h"
#include "data/data_manager.h"
#include "data/levels/level_list.h"
#include "data/managers/talent_manager.h"
#include "data/managers/task_manager.h"
#include "data/open_records.h"
#include "engine/assets/data_folder.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace Ostrel {

namespace {

// These strings name entries in players' saves; under a changed name the old value is no longer
// found and the default is read.
constexpr const char* kPassedLevelKey = "PlayerCurrentLevelIndex";
constexpr const char* kInBattleKey = "IsPlayerInBattle";
constexpr const char* kStarCountKey = "PlayerLevelStarCount";
// The talents' refreshes of the skill offer per run (the talent manager's key).

std::string MaxDayKey(int level) { return "LevelMaxDay_" + std::to_string(level); }
// No underscore before the number, unlike the day key: level 3 uses "LevelCondition3" and
// "LevelMaxDay_3". Both spellings are part of the save.
std::string ConditionKey(int level) { return "LevelCondition" + std::to_string(level); }

// An event listing "ALL" fits every theme.
bool ListsTheme(const AdventureEventData& e, std::string_view theme) {
  return std::any_of(e.ThemeIDs.begin(), e.ThemeIDs.end(),
                     [&](const std::string& t) { return t == "ALL" || t == theme; });
}

}  // namespace

void LevelManager::OnSingletonInit() {
  const std::string folder = engine::DataFolder::Root();
  DataManager* data = GameEntry::Data();
  if (!data || !data->TakeLevelList(folder, LevelDatas)) {
    // No start load to take it from (a manager made on its own): read it here.
    std::vector<DataProblem> problems;
    LevelList list;
    list.Load(folder, problems);
    LevelDatas = list.Take();
    for (const auto& p : problems) engine::log::Error(p.Text());
  }
  // Points at the data manager's own rows rather than a copy. Without a data manager it stays
  // null, and the event lookups below then return null.
  AdventureEventDatas = data ? &data->GetAllAdventureEventData() : nullptr;
  LevelName = {"第一章", "第二章", "第三章", "第四章", "第五章"};
}

int LevelManager::PassedLevel() const { return Store().GetInt(kPassedLevelKey, 0); }

// A value outside the level list is ignored and the save keeps what it had: with 50 levels, 0 to
// 49 are accepted.
void LevelManager::SetPassedLevel(int value) {
  if (value < 0 || value >= static_cast<int>(LevelDatas.size())) return;
  Store().SetInt(kPassedLevelKey, value);
}

bool LevelManager::IsCompleteAllLevel() const { return PassedLevel() >= static_cast<int>(LevelDatas.size()); }

// Goes through GetLevelData, so calling it also resets the used and fixed events.
LevelData* LevelManager::DefaultLevelData() { return GetLevelData(PassedLevel()); }

// Reads the running level without touching the event lists, so it can be called during a run. Null
// while CurLevel is no valid position.
LevelData* LevelManager::CurLevelData() {
  if (CurLevel < 0 || CurLevel >= static_cast<int>(LevelDatas.size())) return nullptr;
  return &LevelDatas[static_cast<std::size_t>(CurLevel)];
}

bool LevelManager::IsInBattle() const { return Store().GetBool(kInBattleKey, false); }
void LevelManager::SetIsInBattle(bool value) { Store().SetBool(kInBattleKey, value); }

int LevelManager::CurStarCount() const { return Store().GetInt(kStarCountKey, 0); }

void LevelManager::SetCurStarCount(int value) {
  // Stored before the announcement, so that what hears it reads the new total.
  Store().SetInt(kStarCountKey, value);
  EventManager::Send(EventID::RefreshTotalLevelStarCount);
}

// A plain read with no reset of the run's lists. Levels past the end give the last row: with 50
// levels, 70 returns the row at 49.
const LevelData* LevelManager::FindLevelData(int level) const {
  if (level < 0 || LevelDatas.empty()) return nullptr;
  const int count = static_cast<int>(LevelDatas.size());
  return &LevelDatas[static_cast<std::size_t>(std::min(level, count - 1))];
}

LevelData* LevelManager::GetLevelData(int level) {
  if (level < 0 || LevelDatas.empty()) return nullptr;
  const int count = static_cast<int>(LevelDatas.size());
  // Past the end the last row is returned as it stands; the lists and refresh counts below are
  // left alone.
  if (level >= count) return &LevelDatas[static_cast<std::size_t>(count - 1)];
  LevelData& data = LevelDatas[static_cast<std::size_t>(level)];
  UsedAdventureEventId.clear();
  FixedAdventureEventId.clear();
  // Events tied to a given day are kept out of the random picks, so the same one does not turn up
  // twice in a run.
  for (const DailyData& day : data.Days)
    if (day.FixesEvent()) FixedAdventureEventId.emplace_back(IdName(day.AdventureEventID));
  // The refresh counts are written into the shared row at each fetch, so they follow the current
  // talents and advert limit. If a manager or the advert row is absent, the row keeps its earlier
  // value.
  if (const TalentManager* talents = GameEntry::Talent()) data.RefreshSkillTimes = talents->ResetSkillTimes();
  if (const AdsManager* ads = GameEntry::Ads())
    if (const AdsData* row = ads->GetAdsData(AdsID::全选技能)) data.RefreshSkillTimesByAds = row->Limit;
  return &data;
}

int LevelManager::GetLevelMaxDay(int level) const { return Store().GetInt(MaxDayKey(level), 0); }

void LevelManager::SetLevelMaxDay(int level, int day) {
  // The best day only rises: with 12 stored, 9 changes nothing and 15 is saved.
  if (day > GetLevelMaxDay(level)) Store().SetInt(MaxDayKey(level), day);
}

LevelCondition LevelManager::GetLevelCondition(int level) const {
  return Store().GetObject<LevelCondition>(ConditionKey(level));
}

void LevelManager::SetCondition(int level, LevelCondition condition) {
  const LevelCondition stored = GetLevelCondition(level);
  // One star for each condition met for the first time. With only IsComplete stored, a result of
  // IsComplete and Round adds one star, and repeating that result adds none. The old conditions
  // must be read before the merged ones are saved, or nothing would look new.
  for (auto [had, now] : {std::pair{stored.IsComplete, condition.IsComplete},
                          {stored.Round, condition.Round},
                          {stored.HP_PCT, condition.HP_PCT}})
    if (!had && now) SetCurStarCount(CurStarCount() + 1);
  // Conditions once met stay met, so a worse replay takes nothing away.
  const LevelCondition merged{stored.IsComplete || condition.IsComplete, stored.Round || condition.Round,
                              stored.HP_PCT || condition.HP_PCT};
  Store().SetObject(ConditionKey(level), merged);
}

void LevelManager::ChangeLevel(int lv, bool isComplete, bool Round, bool Hp_PCT) {
  // Progress never goes back: replaying level 2 with 5 stored leaves 5, yet the replay can still
  // earn level 2's missing stars.
  if (PassedLevel() < lv) SetPassedLevel(lv);
  SetCondition(lv, LevelCondition{isComplete, Round, Hp_PCT});
}

bool LevelManager::StartLevel(int level, std::function<void()> action) {
  if (level < 0 || level >= static_cast<int>(LevelDatas.size())) {
    engine::log::Errorf("没有关卡{}(共{}关), 不开始", level, LevelDatas.size());
    return false;
  }
  DataManager* data = GameEntry::Data();
  // Paying is the last check, after the level number, so a refused start costs no energy. Once it
  // succeeds, nothing below turns the run down.
  if (!data || !data->UseEnergy(kStartEnergy)) return false;
  CurLevel = level;
  if (TaskManager* tasks = GameEntry::Task()) tasks->CompleteTask(TaskID::参与章节, 1);
  // True is returned for a run paid for and handed to the splash; the scene itself opens in this
  // callback. It captures the level by value and fetches the manager again, so it does not depend
  // on this object. The caller's action runs first, before home is hidden and the battle opens.
  ShowSplash([level, action = std::move(action)] {
    if (action) action();
    // Whichever screen started the run (home, the star challenge), home is not on show behind it.
    if (IsPanelShown(PanelID::UIHome)) HidePanel(PanelID::UIHome);
    auto record = std::make_shared<UIBattleSceneData>();
    record->Level = level;
    OpenPanel(PanelID::UIBattleScene, UILevel::PopUI, std::move(record));
    if (LevelManager* levels = GameEntry::Level()) levels->SetIsInBattle(true);
  });
  return true;
}

const AdventureEventData* LevelManager::GetAdventureEventDataByThemeID(std::string_view themeID) {
  if (!AdventureEventDatas) return nullptr;
  std::vector<const AdventureEventData*> candidates;
  candidates.reserve(AdventureEventDatas->size());
  auto in = [](const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  };
  // Clears its result first because it may run twice. The event picked is not added to the used
  // list here.
  auto collect = [&] {
    candidates.clear();
    for (const AdventureEventData& e : *AdventureEventDatas)
      if (ListsTheme(e, themeID) && !in(UsedAdventureEventId, e.ID) && !in(FixedAdventureEventId, e.ID))
        candidates.push_back(&e);
  };
  collect();
  // Starts the used events over once the theme has none left. If a theme has A, B and C, with C
  // fixed and A and B used, the first pass finds nothing and the second finds A and B; C stays
  // excluded. The reset covers the used events of all themes.
  if (candidates.empty() && !UsedAdventureEventId.empty()) {
    engine::log::Error("所有的奇遇事件都使用过一次，重置使用次数");
    UsedAdventureEventId.clear();
    collect();
  }
  // Once emptied the list cannot fill again: no second reset, no endless search.
  if (candidates.empty()) {
    engine::log::Errorf("主题{}没有可用的奇遇事件", themeID);
    return nullptr;
  }
  return candidates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

const AdventureEventData* LevelManager::FindAdventureEvent(AdventureEventID id) const {
  if (!AdventureEventDatas || id == AdventureEventID::None) return nullptr;
  const std::string_view name = IdName(id);
  for (const AdventureEventData& e : *AdventureEventDatas)
    if (e.ID == name) return &e;
  return nullptr;
}

int LevelManager::PositionOf(const LevelData& level) const {
  if (LevelDatas.empty()) return -1;
  const LevelData* first = LevelDatas.data();
  // std::less gives a defined order even for pointers into different arrays, where a plain < does
  // not. A row that is a copy therefore yields -1, and the subtraction runs only for rows inside
  // the list.
  const std::less<const LevelData*> before;
  if (before(&level, first) || !before(&level, first + LevelDatas.size())) return -1;
  return static_cast<int>(&level - first);
}

}  // namespace Ostrel
