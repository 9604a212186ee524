#pragma once
// Tabs over pages: a tap on tab i shows page i alone and paints the tabs
// (the one on show in the "on" colour, the others "off"). A tab may have no
// page of its own (the same page refilled for each tab); a tab that may not
// be chosen now (a day still locked, say) is refused by CanSelect. The
// component sits on the screen's root; the template adds the tabs.
//
//   auto* tabs = root.Add<TabScreen>();
//   tabs->AddTab(panel->BlackMarketTab, panel->BlackMarket);
//   tabs->AddTab(panel->GMShopTab, panel->GMShop);
//   tabs->OnSelect = [panel](int tab) { ... };
#include <functional>
#include <vector>

#include "core/ui/palette.h"
#include "engine/scene/component.h"

namespace engine {
class GameObject;
}

namespace Ostrel {

class MyButton;

class TabScreen : public engine::Component {
 public:
  engine::Color onColor = Palette::kTabOn;
  engine::Color offColor = Palette::kTabOff;
  // Whether the tabs are painted on a change; a screen that paints its tabs
  // itself (in more than two states) turns it off.
  bool paintTabs = true;
  // Asked before a tab is chosen; none: every tab may be.
  std::function<bool(int tab)> CanSelect;
  // Told after a tab has been chosen and its page shown.
  std::function<void(int tab)> OnSelect;

  // Adds a tab (a tap on the button chooses it) and its page, which is
  // hidden until the tab is chosen; returns the tab's index.
  int AddTab(MyButton* button, engine::GameObject* page = nullptr);
  // Chooses the tab: shows its page, hides the others, paints the tabs and
  // tells OnSelect. False, with nothing changed, for a tab out of range or
  // one CanSelect refuses. Choosing the tab on show again tells OnSelect
  // again (the page redraws).
  bool Select(int tab);
  // The tab on show, -1 before the first choice.
  int Selected() const { return selected_; }
  int Count() const { return static_cast<int>(tabs_.size()); }
  MyButton* Button(int tab) const;
  engine::GameObject* Page(int tab) const;

 private:
  struct Tab {
    MyButton* button;
    engine::GameObject* page;
  };
  std::vector<Tab> tabs_;
  int selected_ = -1;
};

}  // namespace Ostrel
