/*
 * Maps panel names to functions that open, find, hide and close them. Open, Hide and Close go
 * through Lookup, which warns about an unknown name; Find does its own search and stays quiet.
 */
#include "core/ui/panel_registry.h"

#include <unordered_map>

#include "engine/core/log.h"

namespace Ostrel {

namespace {

std::unordered_map<std::string_view, PanelRegistry::Entry>& Entries() {
  static std::unordered_map<std::string_view, PanelRegistry::Entry> entries;
  return entries;
}

// The entry under the name; a warning and null when the UI or the entry is missing.
const PanelRegistry::Entry* Lookup(std::string_view name) {
  auto it = Entries().find(name);
  if (it == Entries().end()) {
    engine::log::Warningf("没有登记的界面:{}", name);
    return nullptr;
  }
  // The functions made by Register<T> use the UI manager without a null check, so no entry is
  // handed out before it exists.
  return GameEntry::UI() ? &it->second : nullptr;
}

}  // namespace

// Registering a name again replaces the functions but keeps the first key, whose characters must
// stay alive.
void PanelRegistry::Register(std::string_view name, Entry entry) { Entries()[name] = entry; }

bool PanelRegistry::Has(std::string_view name) { return Entries().count(name) > 0; }

UIBase* PanelRegistry::Open(std::string_view name, UILevel level) {
  const Entry* e = Lookup(name);
  return e ? e->open(level) : nullptr;
}

UIBase* PanelRegistry::Find(std::string_view name) {
  auto it = Entries().find(name);
  if (it == Entries().end() || !GameEntry::UI()) return nullptr;
  return it->second.find();
}

void PanelRegistry::Hide(std::string_view name) {
  if (const Entry* e = Lookup(name)) e->hide();
}

void PanelRegistry::Close(std::string_view name) {
  if (const Entry* e = Lookup(name)) e->close();
}

void PanelRegistry::Clear() { Entries().clear(); }

}  // namespace Ostrel
