#pragma once
// Small helpers that several flow test files share.
#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "engine/core/math.h"

namespace flowtest {

inline Ostrel::DataManager& DM() { return *Ostrel::GameEntry::Data(); }

// The path of the navigation bar's tabs.
inline constexpr const char* kNavigationBar = "UIRoot/CanvasPanel/UINavigationBar/Bar/";

// The colours as the pixels show them: a full-screen page and a gold title.
inline const engine::Color kScreenColour{0.1f, 0.13f, 0.24f, 1};
inline const engine::Color kGold{0.98f, 0.78f, 0.3f, 1};

}  // namespace flowtest
