/*
 * Keeps one table of panel operations indexed by PanelID and sends each call through it. The
 * lookup yields null for an undefined id, for None and for an empty slot, so callers need a single
 * null check; only OpenPanel logs the miss.
 */
#include "core/ui/open_panel.h"

#include <array>

#include "engine/core/log.h"

namespace Ostrel {

namespace {

// The extra slot lets an id serve directly as the index. The table is created on first use, so
// registration works at any point during start.
std::array<const PanelOps*, IdCount<PanelID>() + 1>& Registered() {
  static std::array<const PanelOps*, IdCount<PanelID>() + 1> ops{};
  return ops;
}

bool Valid(PanelID id) { return IsDefinedId(id) && id != PanelID::None; }

const PanelOps* OpsOf(PanelID id) { return Valid(id) ? Registered()[static_cast<std::size_t>(id)] : nullptr; }

}  // namespace

// Stores the pointer, not a copy, so the operations must outlive their registration.
void SetPanelOps(PanelID id, const PanelOps* ops) {
  if (Valid(id)) Registered()[static_cast<std::size_t>(id)] = ops;
}

void RegisterPanel(PanelID id, const PanelOps& ops) { SetPanelOps(id, &ops); }

const PanelOps* PanelOpsOf(PanelID id) { return OpsOf(id); }

bool HasPanelOpener(PanelID id) { return OpsOf(id) != nullptr; }

UIBase* OpenPanel(PanelID id, UILevel level, UIPanelDataPtr record) {
  const PanelOps* ops = OpsOf(id);
  if (!ops) {
    engine::log::Warningf("没有登记的界面:{}", IdText(id));
    return nullptr;
  }
  return ops->open(level, std::move(record));
}

UIBase* FindPanel(PanelID id) {
  const PanelOps* ops = OpsOf(id);
  return ops ? ops->find() : nullptr;
}

bool IsPanelShown(PanelID id) {
  const UIBase* panel = FindPanel(id);
  return panel && panel->IsShow();
}

void HidePanel(PanelID id) {
  if (const PanelOps* ops = OpsOf(id)) ops->hide();
}

void ClosePanel(PanelID id) {
  if (const PanelOps* ops = OpsOf(id)) ops->close();
}

bool ShowPanelPage(PanelID id, int page) {
  const PanelOps* ops = OpsOf(id);
  // A panel without pages is treated like one that does not exist, and find is not even called for
  // it.
  UIBase* panel = ops && ops->showPage ? ops->find() : nullptr;
  if (!panel) return false;
  ops->showPage(panel, page);
  return true;
}

}  // namespace Ostrel
