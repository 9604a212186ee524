#pragma once
// The list of a subsystem's panels: each entry opens its panel the way the
// game does (its usual layer, a typical record), so that one test can open
// every panel of the game and tools can show them. Every subsystem with
// panels keeps one (<subsystem>/<subsystem>_panels.h); flow gathers them all
// (flow/flow_panels.h), and tools/check_panels.py fails on a panel class
// missing from its subsystem's list.
#include <memory>
#include <span>
#include <string_view>
#include <utility>

#include "core/kernel/game_entry.h"
#include "core/ui/ui_base.h"
#include "core/ui/ui_level.h"
#include "core/ui/ui_manager.h"

namespace Ostrel {

struct PanelEntry {
  std::string_view name;
  // Opens the panel with its sample record; returns it (null only when the
  // panel closed itself while opening).
  UIBase* (*open)();
  std::string_view subsystem;
  // Seconds of play after opening before the panel looks the way it stays
  // (its entrance motions done), for tools that picture it.
  float settle = kDefaultSettle;
  static constexpr float kDefaultSettle = 1.0f;
};

using PanelList = std::span<const PanelEntry>;

// Opens panel T at level with the given record, for the entries' open functions.
template <class T>
UIBase* OpenListedPanel(UILevel level, UIPanelDataPtr data = nullptr) {
  return GameEntry::UI()->OpenUI<T>(level, std::move(data));
}

// The entry of panel T opened at level without a record.
template <class T, UILevel Level>
constexpr PanelEntry ListedPanel(std::string_view subsystem) {
  return {T::Name, [] { return OpenListedPanel<T>(Level); }, subsystem};
}

}  // namespace Ostrel
