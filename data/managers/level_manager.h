#pragma once
// The levels: the level list, the player's progress through it (the highest
// level unlocked, the best day and the three stars of each level), the
// adventure events of the run being played, and the start of a run (its
// energy, its task count and the transition to the run screen).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/kernel/behaviour_ex.h"
#include "core/singleton.h"
#include "data/levels/level_data.h"

namespace Ostrel {

class LevelManager : public Singleton<LevelManager, BehaviourEx> {
 public:
  static constexpr int kStartEnergy = 5;

  // The level list, loaded once; the position is the level index.
  std::vector<LevelData> LevelDatas;
  // The adventure-event table (the table store's list).
  std::vector<AdventureEventData>* AdventureEventDatas = nullptr;
  // Events already used in the run being played (memory only).
  std::vector<std::string> UsedAdventureEventId;
  // Events that days of the run's level fix: kept for their days, never
  // drawn for another day, so that no event comes twice in a run.
  std::vector<std::string> FixedAdventureEventId;
  // The five chapter names, in turn by level.
  std::vector<std::string> LevelName;
  // The level of the run being played.
  int CurLevel = 0;

  // The highest level the player may start ("PlayerCurrentLevelIndex").
  // Only a level of the list is stored: anything else leaves it unchanged,
  // so after the last level it stays at the last one.
  int PassedLevel() const;
  void SetPassedLevel(int value);
  bool IsCompleteAllLevel() const;
  // The level the home screen offers: GetLevelData of PassedLevel.
  LevelData* DefaultLevelData();
  // The level at CurLevel; null when there is none. No side effect.
  LevelData* CurLevelData();
  // A run is being played ("IsPlayerInBattle"): set when its screen opens,
  // cleared when it closes.
  bool IsInBattle() const;
  void SetIsInBattle(bool value);
  // The stars earned over all levels ("PlayerLevelStarCount"); setting it
  // announces RefreshTotalLevelStarCount.
  int CurStarCount() const;
  void SetCurStarCount(int value);

  // The level a run plays: null below 0; the last level (as it stands) from
  // the count on; otherwise the level, made ready for a new run (no event
  // used yet, its fixed events kept for their days, the refresh counts of
  // the talents and of the advert).
  LevelData* GetLevelData(int level);
  // The level GetLevelData picks, left as it is: for what only shows or
  // counts levels, which must not reset a run in progress.
  const LevelData* FindLevelData(int level) const;
  // The best day reached in the level ("LevelMaxDay_" + level; 0 while never played).
  int GetLevelMaxDay(int level) const;
  // Keeps the best: a day no greater than the stored one changes nothing.
  void SetLevelMaxDay(int level, int day);
  // The stars of a level ("LevelCondition" + level).
  LevelCondition GetLevelCondition(int level) const;
  // Adds the stars of condition to those stored (a star once earned stays),
  // counting each new one in CurStarCount.
  void SetCondition(int level, LevelCondition condition);
  // A level won: PassedLevel rises to lv, then its stars are added.
  void ChangeLevel(int lv, bool isComplete, bool Round, bool Hp_PCT);
  // Starts a run of the level: spends kStartEnergy (too little opens the
  // energy offer, and nothing else happens), counts task 参与章节 and opens
  // the splash; once the splash covers the screen, action runs, the home
  // screen goes out of sight, the run screen opens on the level and
  // IsInBattle is set. False when the run did
  // not start (a level outside the list costs nothing).
  bool StartLevel(int level, std::function<void()> action = {});
  // One event drawn among those of the theme (or of "ALL") neither used in
  // the run nor fixed for a day of it; it is not marked used here. When all
  // have been used, the used list is emptied once and the draw tried again;
  // null when the theme has none.
  const AdventureEventData* GetAdventureEventDataByThemeID(std::string_view themeID);
  // The table row of an event; null when the table has none.
  const AdventureEventData* FindAdventureEvent(AdventureEventID id) const;
  // The position of a record in LevelDatas; -1 for a record that is not in it.
  int PositionOf(const LevelData& level) const;

 protected:
  void OnSingletonInit() override;
};

}  // namespace Ostrel
