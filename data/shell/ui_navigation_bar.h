#pragma once
// The bottom tab bar of the home shell: five tabs, each showing one main
// screen at the common layer and hiding it when another tab is chosen. It
// opens the resource bar and keeps it open; full screens hide and restore it
// through NavigationBarManager.
#include <array>
#include <functional>
#include <span>
#include <string_view>

#include "core/ui/ui_base.h"
#include "data/shell/navigation_bar_item.h"
#include "data/shell/navigation_types.h"
#include "ids/panel_ids.h"

namespace Ostrel {

class UIResourceBar;

class UINavigationBarData : public UIPanelData {
 public:
  // The tab selected when the bar opens.
  int InitOpen = static_cast<int>(ENavigationBar::Home);
};

class UINavigationBar : public UIBaseOf<UINavigationBarData> {
 public:
  static constexpr std::string_view Name = "UINavigationBar";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  // The screen each tab shows.
  static PanelID ScreenOf(ENavigationBar tab);
  // The tab's red dot, answered afresh at every read.
  static bool TabRedPoint(ENavigationBar tab);

  std::array<NavigationBarItem*, kNavigationTabCount> barItems{};
  engine::Weak<UIResourceBar> resourceBar;
  int nowSelectIndex = static_cast<int>(ENavigationBar::Home);
  std::array<std::function<void()>, kNavigationTabCount> ShowActions;
  std::array<std::function<void()>, kNavigationTabCount> HideActions;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnShow() override;
  std::span<const EventID> HandledEvents() const override { return EventList<EventID::CheckRedPoint>; }

  // Every tab's lock, look and red dot afresh.
  void RefreshBarState();
  void SetRedPointEnable(int tab, bool value);
  void SetLockEnable(int tab, bool value);
  NavigationBarItem* Item(ENavigationBar tab) const { return barItems[static_cast<int>(tab)]; }

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  void BuildActions();
  void OnTab(int index);
  void ApplyRedPoints();
  void OpenResourceBar();
};

}  // namespace Ostrel
