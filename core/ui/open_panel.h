#pragma once
// Opens a panel of any layer from any other by its PanelID (ids/panel_ids.h,
// generated from the subsystems' panel lists), so that a lower layer needs
// neither the panel's class nor a hook to reach it. Each subsystem registers
// the operations of its listed panels at start (Register<Subsystem>Panels);
// the record goes over as it is (a callback travels inside it, as its
// CallBack or OnClose field). A record of a panel opened across layers is
// declared in the lowest layer that opens it.
//
// An id without registered operations opens nothing and logs a warning: a
// lower layer's tests run without the panels above it, while the whole game
// registers every id (a test checks it).
#include <string_view>
#include <utility>

#include "core/kernel/game_entry.h"
#include "core/ui/ui_level.h"
#include "core/ui/ui_manager.h"
#include "core/ui/ui_panel.h"
#include "ids/panel_ids.h"

namespace Ostrel {

class UIBase;

// What the registry does with one panel class.
struct PanelOps {
  using PageFn = void (*)(UIBase* panel, int page);
  UIBase* (*open)(UILevel level, UIPanelDataPtr record);
  UIBase* (*find)();
  void (*hide)();
  void (*close)();
  // Selects a page of the open panel as its page button would; null for a
  // panel without pages.
  PageFn showPage;
};

namespace detail {
template <class T>
constexpr PanelOps::PageFn PageOpOf() {
  if constexpr (requires(T & t) { t.ShowPage(0); })
    return [](UIBase* panel, int page) { static_cast<T*>(panel)->ShowPage(page); };
  else return nullptr;
}
}  // namespace detail

// The operations of panel class T through UIManager; ShowPage(int) when T has it.
template <class T>
inline constexpr PanelOps kPanelOps = {
    [](UILevel level, UIPanelDataPtr record) -> UIBase* {
      UIManager* ui = GameEntry::UI();
      return ui ? ui->OpenUI<T>(level, std::move(record)) : nullptr;
    },
    []() -> UIBase* {
      UIManager* ui = GameEntry::UI();
      return ui ? ui->GetUI<T>() : nullptr;
    },
    [] {
      if (UIManager* ui = GameEntry::UI()) ui->HideUI<T>();
    },
    [] {
      if (UIManager* ui = GameEntry::UI()) ui->CloseUI<T>();
    },
    detail::PageOpOf<T>(),
};

// The id of the panel named name (a panel's Name is its class name); None
// for a name that no panel list holds.
constexpr PanelID PanelIdNamed(std::string_view name) {
  for (int i = 1; i <= IdCount<PanelID>(); ++i)
    if (IdTraits<PanelID>::kNames[i] == name) return static_cast<PanelID>(i);
  return PanelID::None;
}

// Opens the panel as UIManager::OpenUI does (an open one is only shown
// again); null when the UI is not up, no opener is registered, or the panel
// closed itself while opening.
UIBase* OpenPanel(PanelID id, UILevel level, UIPanelDataPtr record = nullptr);
// The panel when it exists (open, shown or hidden); null otherwise, quietly.
UIBase* FindPanel(PanelID id);
// The panel exists and is shown.
bool IsPanelShown(PanelID id);
// As UIManager::HideUI and CloseUI: nothing when the panel does not exist.
void HidePanel(PanelID id);
void ClosePanel(PanelID id);
// Selects the page of the open panel; false when it is not open or has no pages.
bool ShowPanelPage(PanelID id, int page);

// Registration, by the subsystems at start. Registering an id again replaces its operations.
void RegisterPanel(PanelID id, const PanelOps& ops);
bool HasPanelOpener(PanelID id);
// The operations registered for id (null: none), and their replacement (null
// removes them): a test of a lower layer stands in for a panel above so.
const PanelOps* PanelOpsOf(PanelID id);
void SetPanelOps(PanelID id, const PanelOps* ops);

}  // namespace Ostrel
