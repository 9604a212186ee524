#pragma once
// A manager for a test that does not boot the whole game: the one in its
// registry slot, made on its own (and put in the slot) when there is none.
#include "core/kernel/game_entry.h"

namespace testsupport {

template <class T>
T* Manager() {
  // Every manager reads and writes the save through this one.
  Ostrel::GameEntry::CreateSlotForTests(Ostrel::ManagerSlot::GameData);
  return static_cast<T*>(Ostrel::GameEntry::CreateSlotForTests(Ostrel::ManagerSlotOf<T>::value));
}

}  // namespace testsupport
