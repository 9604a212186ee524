/*
 * Keeps each system's unlock flag in the save under a key built from its ID, and announces an
 * unlock by event.
 */
#include "core/kernel/event_args.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "data/tables/core_tables.h"

namespace Ostrel {

namespace {
std::string UnlockKey(const std::string& id) { return "IsSystemUnlock" + id; }
}  // namespace

bool GameSystemData::IsUnlock() const { return GameEntry::GameData()->GetBool(UnlockKey(ID), false); }

void GameSystemData::SetIsUnlock(bool value) { GameEntry::GameData()->SetBool(UnlockKey(ID), value); }

void GameSystemData::DoUnlock() {
  // Stored before the event goes out, so a listener asking IsUnlock reads the new flag.
  SetIsUnlock(true);
  EventManager::Send(EventID::UnlockNewSystem, MakeEventArgs(this));
}

}  // namespace Ostrel
