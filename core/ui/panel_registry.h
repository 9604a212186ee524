#pragma once
// Panels of the layers above core that core opens by their name: the tab
// screens behind the navigation bar and the pop-ups the bars' shortcuts
// open. The game registers each class once (flow); core then opens, finds,
// hides and closes it by its Name without knowing the class. Asking for a
// name nobody registered logs a warning and does nothing.
#include <string_view>

#include "core/kernel/game_entry.h"
#include "core/ui/ui_level.h"
#include "core/ui/ui_manager.h"

namespace Ostrel {

class PanelRegistry {
 public:
  struct Entry {
    UIBase* (*open)(UILevel level) = nullptr;
    UIBase* (*find)() = nullptr;
    void (*hide)() = nullptr;
    void (*close)() = nullptr;
  };

  template <class T>
  static void Register() {
    static_assert(HasOwnTemplate<T>, "a registered panel brings its own template");
    Register(T::Name, Entry{[](UILevel level) -> UIBase* { return GameEntry::UI()->OpenUI<T>(level); },
                            []() -> UIBase* { return GameEntry::UI()->GetUI<T>(); },
                            [] { GameEntry::UI()->HideUI<T>(); }, [] { GameEntry::UI()->CloseUI<T>(); }});
  }
  // The name must outlive the registry (a panel's Name does).
  static void Register(std::string_view name, Entry entry);
  static bool Has(std::string_view name);

  // As UIManager's calls of the same names; null when nothing is registered
  // under the name (or the panel does not exist, for Find).
  static UIBase* Open(std::string_view name, UILevel level);
  static UIBase* Find(std::string_view name);
  static void Hide(std::string_view name);
  static void Close(std::string_view name);

  // Forgets every registration (tests).
  static void Clear();
};

}  // namespace Ostrel
