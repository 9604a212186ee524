/*
 * Registers console commands that look up the run screen afresh at every call, so that no pointer
 * to a closed screen is kept, and that answer with a line of text.
 */
#include "devtools/run_commands.h"

#include <string>

#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/ui/ui_manager.h"
#include "run/lucky/lucky_counter.h"
#include "run/screen/ui_battle_scene.h"

namespace Ostrel {

namespace {

constexpr const char* kNoRun = "no run screen is open";

UIBattleScene* OpenRun() {
  UIManager* ui = GameEntry::UI();
  return ui ? ui->GetUI<UIBattleScene>() : nullptr;
}

// Sends the counter's event with n; the counter of the open run takes it.
std::string SendLucky(EventID id, int n) {
  UIBattleScene* run = OpenRun();
  // A run screen whose lucky counter is not there gets the same reply as no run screen, and the
  // event is not sent.
  if (!run || !run->LuckyCounterEnter) return kNoRun;
  EventManager::Send(id, MakeEventArgs(n));
  auto* counter = run->LuckyCounterEnter.Get();
  return "lucky counts: big " + std::to_string(counter->BigLuckyCount()) + ", small " +
         std::to_string(counter->SmallLuckyCount());
}

}  // namespace

void AddRunCommands(DevCommands& commands) {
  commands.Add("TopTest", "moves the open run's day icon on a day without playing it", [] {
    UIBattleScene* run = OpenRun();
    // Both returns spell out std::string because the lambda's return type is deduced; a bare
    // kNoRun here would clash with the other return.
    if (!run) return std::string(kNoRun);
    run->TopTest();
    return std::string("day strip moved on");
  });
  commands.Add<int>("AddBigLuckyCount", "event 76: raises the open run's big-luck count",
                    [](int n) { return SendLucky(EventID::AddBigLuckyCount, n); });
  commands.Add<int>("AddSmallLuckyCount", "event 77: raises the open run's small-luck count",
                    [](int n) { return SendLucky(EventID::AddSmallLuckyCount, n); });
}

}  // namespace Ostrel
