#pragma once
// Moves the navigation bar to a tab, when the bar exists (tests run without it).
#include "core/kernel/game_entry.h"
#include "data/shell/navigation_bar_manager.h"

namespace Ostrel {

inline void ChangeTab(ENavigationBar tab) {
  if (NavigationBarManager* bar = GameEntry::NavigationBar()) bar->ChangeLayout(tab);
}

}  // namespace Ostrel
