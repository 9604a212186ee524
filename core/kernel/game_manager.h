#pragma once
// The top-level game flow that belongs to no single screen: the launch and
// its ready flag, the first-launch date and login days, the idle-income
// clock, the battle speed, the announcements of newly unlocked systems, the
// rate prompt and the daily tiered offers.
//
// This is the flow as every layer sees it through the GM slot. What needs
// only the save is done here; what opens screens or reads the game's data is
// done by its one implementation at the top of the tree (GameFlow), which
// names the screens involved.
//
// The one event-aware manager that never subscribes to the bus: it is
// created before its own registry slot exists. It has no per-frame work;
// everything runs from calls and routines hosted by its object.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "core/kernel/behaviour_ex.h"
#include "engine/gfx/draw_list.h"
#include "ids/core_ids.h"
#include "ids/live_ids.h"

namespace Ostrel {

struct AttributeData;
struct GameSystemData;

class GameManager : public BehaviourEx {
 public:
  GameManager();

  // Number of EventID values; event-aware components read it to subscribe.
  int EventLength = 0;
  // Draws a sprite all white (fighters' hit flash, the pass screen).
  engine::gfx::Material Mat_OnlyWhite = engine::gfx::Material::Normal;
  // The launch preload has finished; never goes back to false.
  bool IsReady = false;
  // Set by every read of IdleSeconds: the idle time has reached its cap.
  bool IsFullIdleReward = false;

  // Starts the launch and returns at once.
  virtual void Launcher() = 0;
  virtual int LaunchCount() const = 0;

  // "InitDate": local time of the first launch as an OLE Automation date (0: none yet).
  double InitDate() const;
  void set_InitDate(double value);
  // "IdleRewardData": start of the current idle-income period (now when absent).
  double IdleRewardData() const;
  void set_IdleRewardData(double value);
  // The idle-time stat (minutes); null when the attribute sheet has no such row.
  virtual AttributeData* IdleTime() = 0;
  // Whole seconds of idle income due, capped at the idle time.
  virtual int IdleSeconds() = 0;

  // "LoginDays": days on which the game was started, each counted once.
  int LoginDays() const;
  void set_LoginDays(int value);
  // "LoginDate": the last counted day as yyyymmdd.
  int LoginDate() const;
  void set_LoginDate(int value);
  // Counts today when it is not the last counted day. Runs from the init hook.
  void CountLoginDay();

  // "BattleSpeed": the chosen time scale of battles.
  float BattleSpeed() const;
  void set_BattleSpeed(float value);
  // 1-based position of BattleSpeed among the speeds (0 when it is none of them).
  float BattleSpeedLv() const;
  // Steps to the next usable speed and applies it; returns its 0-based index
  // (1 with nothing changed when speeds are locked or the stored speed is unknown).
  virtual int ChangeBattleSpeed() = 0;
  static constexpr float kBattleSpeeds[] = {1.0f, 1.5f, 2.0f, 2.5f};

  // Unlocks the system, refreshes the tabs and queues its announcement.
  virtual void UnlockSystem(GameSystemID id) = 0;
  // Unlocks it once the home screen is shown and no splash is open.
  virtual void UnlockSystemWhenBackHome(GameSystemID id) = 0;
  // Systems waiting for their announcement, oldest first.
  virtual const std::deque<GameSystemData*>& PendingSystems() const = 0;
  virtual bool IsAnnouncing() const = 0;

  // Asks for the rate prompt once per type in the game's life.
  virtual void ShowReview(int type) = 0;
  // Opens that tiered-offer panel on the home screen, at most once a day.
  virtual void ShowGradientUI(GradientPanelID id) = 0;
  // The daily key of that offer for today.
  static std::string GradientAutoKey(GradientPanelID id);

  // Asset names of one generated asset-name class, by its class name
  // ("UILoading_tpl"), without the class's own bundle name.
  static std::vector<std::string_view> FindAllAssets(std::string_view className);

  // Longest wait for a home screen that never appears before an
  // announcement goes ahead without it, in seconds of real time.
  static constexpr double kHomeWaitLimit = 30.0;
};

}  // namespace Ostrel
