#pragma once
// Keeps the home shell (the tab bar at the bottom, the resource bar at the
// top) consistent while screens come and go. A screen that covers the shell
// calls one Enter* when it opens or shows and ExitUI once when it closes or
// hides: each entry records which bars were shown and the resource bar's
// layout, hides what the screen asks for, and ExitUI puts exactly that back,
// in reverse order of entry. It also switches tabs for other screens.
#include <vector>

#include "core/kernel/behaviour_ex.h"
#include "core/singleton.h"
#include "data/shell/navigation_types.h"
#include "engine/scene/object.h"

namespace Ostrel {

class UINavigationBar;
class UIResourceBar;

class NavigationBarManager : public Singleton<NavigationBarManager, BehaviourEx> {
 public:
  static constexpr int ShopLayout = static_cast<int>(ENavigationBar::Shop);
  static constexpr int EquipmentLayout = static_cast<int>(ENavigationBar::Equipment);
  static constexpr int HomeLayout = static_cast<int>(ENavigationBar::Home);
  static constexpr int TalentLayout = static_cast<int>(ENavigationBar::Talent);
  static constexpr int ChestsLayout = static_cast<int>(ENavigationBar::Chests);

  // Both bars hidden, the resource bar's layout Default meanwhile.
  void EnterNewFullUI();
  // The tab bar hidden; the resource bar in the given layout (Default,
  // ShowPower, ShowTower or ShowPet).
  void EnterNewUIWithHideNavigationBar(EResourceBarLayout layout);
  // The resource bar hidden.
  void EnterNewUIWithHideResourceBar();
  // Puts back the shell of the last entry; nothing when nothing was entered.
  void ExitUI();

  // Exactly what a tap on that tab does (its lock tip included).
  void ChangeLayout(ENavigationBar tab);
  void ChangeLayout(int tab);
  // The resource bar's home layout (with the power) or its default one; the
  // stack of entries is not touched.
  void ChangeResourceBarLayout(bool showPower);
  // Re-checks every tab's lock, look and red dot.
  void RefreshNavigationBar();

  // The device's back button: closes the top pop-up when it lets itself be
  // closed so; with no pop-up open, leaves the current entry. False when it
  // did nothing.
  bool Back();

  bool NavigationIsShow();
  bool ResourceIsShow();
  UINavigationBar* NavigationBar();
  UIResourceBar* ResourceBar();

  // Entries not yet left.
  int Depth() const { return static_cast<int>(_commandStack.size()); }

 protected:
  void OnSingletonInit() override {}

 private:
  void PushCommand();
  void PushAction(EResourceBarLayout layout);
  void DecodeCommand();
  void TryGetUINavigationBar();

  // Per entry: 2 when the tab bar was shown, plus 1 when the resource bar was.
  std::vector<int> _commandStack;
  // Per entry: the resource bar's layout just before it.
  std::vector<EResourceBarLayout> _resourceBarStack;
  engine::Weak<UINavigationBar> navigationBar_;
  engine::Weak<UIResourceBar> resourceBar_;
};

}  // namespace Ostrel
