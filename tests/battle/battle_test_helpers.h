#pragma once
// Small helpers several battle test files share.
#include <string>
#include <utility>
#include <vector>

#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "data/managers/player_data_manager.h"
#include "engine/routine/routine.h"

namespace battletest {

inline Ostrel::DataManager& DM() { return *Ostrel::GameEntry::Data(); }
inline Ostrel::PlayerDataManager& PD() { return *Ostrel::GameEntry::PlayerData(); }

// Runs the attack to its end, then marks it done.
inline engine::Routine RunTo(engine::Routine attack, bool& done) {
  co_await std::move(attack);
  done = true;
}

// A queued action that only writes down that it ran.
inline engine::Routine Note(std::vector<std::string>* log, std::string what) {
  log->push_back(what);
  co_return;
}

}  // namespace battletest
