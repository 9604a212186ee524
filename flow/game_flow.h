#pragma once
// The game flow's implementation: the launch, the announcements of unlocked
// systems, the rate prompt and the tiered offers, which open and wait for
// screens of every subsystem. Reached through GameEntry::GM() as GameManager.
#include <deque>
#include <string_view>

#include "core/kernel/game_entry.h"
#include "core/kernel/game_manager.h"
#include "core/singleton.h"
#include "engine/routine/routine.h"

namespace Ostrel {

class GameFlow final : public Singleton<GameFlow, GameManager> {
 public:
  static constexpr std::string_view kSingletonName = "GameManager";

  void Launcher() override;
  int LaunchCount() const override { return launchCount_; }
  AttributeData* IdleTime() override;
  int IdleSeconds() override;
  int ChangeBattleSpeed() override;
  void UnlockSystem(GameSystemID id) override;
  void UnlockSystemWhenBackHome(GameSystemID id) override;
  const std::deque<GameSystemData*>& PendingSystems() const override { return _systemDatas; }
  bool IsAnnouncing() const override { return _unlockRoutine.IsRunning(); }
  void ShowReview(int type) override;
  void ShowGradientUI(GradientPanelID id) override;

 protected:
  void OnSingletonInit() override;

 private:
  engine::Task<void> LaunchTask();
  engine::Routine DoUnlockNewSystem();
  engine::Routine WaitHomeThenUnlock(GameSystemID id);
  engine::Routine Delay2ShowReview();
  engine::Routine OpenGradientWhenHome(GradientPanelID id);
  void StartAnnouncements();
  void OnAnnouncementClosed(GameSystemID id);

  int launchCount_ = 0;
  AttributeData* _idleTime = nullptr;
  std::deque<GameSystemData*> _systemDatas;
  engine::RoutineHandle _unlockRoutine;
  bool _announcementComplete = true;
};

// The registry makes the game flow for the GM slot.
template <>
inline GameManager* CreateManager<GameManager>() {
  return GameFlow::CreateInstance();
}

// True when the run of the flow may go on: no splash and no chest-draw screen is open.
bool NoSplashOrDrawScreen();
// The home screen exists and reports itself shown.
bool HomeShown();

}  // namespace Ostrel
