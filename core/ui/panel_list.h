#pragma once
// The list of a subsystem's panels: each entry gives the panel's PanelID and
// the operations OpenPanel uses (core/ui/open_panel.h), and opens the panel
// the way the game does (its usual layer, a typical record), so that one test
// can open every panel of the game and tools can show them. Every subsystem
// with panels keeps one (<subsystem>/<subsystem>_panels.h), with
// Register<Subsystem>Panels() registering its entries at start; flow gathers
// them all (flow/flow_panels.h). tools/gen_panel_ids.py makes PanelID from
// the lists, and tools/check_panels.py fails on a panel class missing from
// its subsystem's list.
#include <memory>
#include <span>
#include <string_view>
#include <utility>

#include "core/kernel/game_entry.h"
#include "core/ui/open_panel.h"
#include "core/ui/ui_base.h"
#include "core/ui/ui_level.h"
#include "core/ui/ui_manager.h"

namespace Ostrel {

struct PanelEntry {
  PanelID id = PanelID::None;
  std::string_view name;
  // How OpenPanel opens, finds, hides and closes it.
  const PanelOps* ops = nullptr;
  // Opens the panel with its sample record; returns it (null only when the
  // panel closed itself while opening).
  UIBase* (*open)() = nullptr;
  std::string_view subsystem;
  // Seconds of play after opening before the panel looks the way it stays
  // (its entrance motions done), for tools that picture it.
  float settle = kDefaultSettle;
  static constexpr float kDefaultSettle = 1.0f;
};

using PanelList = std::span<const PanelEntry>;

// Registers the operations of every entry of the list.
inline void RegisterPanels(PanelList list) {
  for (const PanelEntry& entry : list) RegisterPanel(entry.id, *entry.ops);
}

// Opens panel T at level with the given record, for the entries' open functions.
template <class T>
UIBase* OpenListedPanel(UILevel level, UIPanelDataPtr data = nullptr) {
  return GameEntry::UI()->OpenUI<T>(level, std::move(data));
}

// The id of panel class T; it must be in its subsystem's list (and PanelID
// regenerated since it was added: tools/regen_all.sh).
template <class T>
constexpr PanelID PanelIdOf() {
  constexpr PanelID id = PanelIdNamed(T::Name);
  static_assert(id != PanelID::None, "the panel is not in PanelID: list it, then run tools/regen_all.sh");
  return id;
}

// The entry of panel T opened by open (its sample), settled after settle seconds.
template <class T>
constexpr PanelEntry ListedPanel(std::string_view subsystem, UIBase* (*open)(),
                                 float settle = PanelEntry::kDefaultSettle) {
  return {PanelIdOf<T>(), T::Name, &kPanelOps<T>, open, subsystem, settle};
}

// The entry of panel T opened at level without a record.
template <class T, UILevel Level>
constexpr PanelEntry ListedPanel(std::string_view subsystem, float settle = PanelEntry::kDefaultSettle) {
  return ListedPanel<T>(
      subsystem, [] { return OpenListedPanel<T>(Level); }, settle);
}

}  // namespace Ostrel
