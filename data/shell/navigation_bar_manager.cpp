/*
 * Saves and restores the state of the two shell bars through a pair of stacks that grow and shrink
 * together. An entry records which bars are visible, hides what it must, then saves the resource
 * bar's layout and applies the new one; leaving pops one record from each stack. The bars are
 * looked up through the UI manager when needed and held weakly. Back closes a pop-up if it can and
 * otherwise leaves the latest entry.
 */
#include "data/shell/navigation_bar_manager.h"

#include "core/kernel/game_entry.h"
#include "core/ui/ui_manager.h"
#include "data/shell/ui_navigation_bar.h"
#include "data/shell/ui_resource_bar.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"

namespace Ostrel {

namespace {
// The two values add up to one command: 3 means both bars were shown, 2 the tab bar alone, 1 the
// resource bar alone, 0 neither.
constexpr int kNavigationShown = 2;
constexpr int kResourceShown = 1;

template <class Panel>
bool Shown(Panel* p) {
  return p && p->gameObject()->activeSelf();
}
}  // namespace

void NavigationBarManager::TryGetUINavigationBar() {
  // An empty handle is looked up again on each call, so a bar created later, or made again after
  // being destroyed, is still found.
  if (!navigationBar_) navigationBar_ = GameEntry::UI() ? GameEntry::UI()->GetUI<UINavigationBar>() : nullptr;
}

UINavigationBar* NavigationBarManager::NavigationBar() {
  TryGetUINavigationBar();
  return navigationBar_.Get();
}

UIResourceBar* NavigationBarManager::ResourceBar() {
  if (!resourceBar_) resourceBar_ = GameEntry::UI() ? GameEntry::UI()->GetUI<UIResourceBar>() : nullptr;
  return resourceBar_.Get();
}

bool NavigationBarManager::NavigationIsShow() { return Shown(NavigationBar()); }
bool NavigationBarManager::ResourceIsShow() { return Shown(ResourceBar()); }

// Must run before the entry hides a bar; otherwise the bar would be recorded as hidden and ExitUI
// would not bring it back.
void NavigationBarManager::PushCommand() {
  _commandStack.push_back((NavigationIsShow() ? kNavigationShown : 0) + (ResourceIsShow() ? kResourceShown : 0));
}

void NavigationBarManager::PushAction(EResourceBarLayout layout) {
  UIResourceBar* bar = ResourceBar();
  // Saved before the checks below, so a refused layout or an absent bar still adds an entry and
  // the two stacks keep the same depth.
  _resourceBarStack.push_back(bar ? bar->nowLayout : EResourceBarLayout::Default);
  const int action = static_cast<int>(layout);
  // ShowTraveler is 4 and the count is 4, so it is refused here.
  if (action < 0 || action >= kResourceBarLayoutCount) {
    engine::log::Errorf("资源栏没有这种布局:{}", action);
    return;
  }
  if (!bar) return;
  bar->nowLayout = layout;
  // Applied even to a hidden bar, so that it comes back in the right layout.
  bar->ChangeActions()[action]();
}

void NavigationBarManager::EnterNewFullUI() {
  PushCommand();
  GameEntry::UI()->HideUI<UINavigationBar>();
  GameEntry::UI()->HideUI<UIResourceBar>();
  PushAction(EResourceBarLayout::Default);
}

void NavigationBarManager::EnterNewUIWithHideNavigationBar(EResourceBarLayout layout) {
  PushCommand();
  GameEntry::UI()->HideUI<UINavigationBar>();
  PushAction(layout);
}

void NavigationBarManager::EnterNewUIWithHideResourceBar() {
  PushCommand();
  GameEntry::UI()->HideUI<UIResourceBar>();
  PushAction(EResourceBarLayout::Default);
}

void NavigationBarManager::ExitUI() {
  if (_commandStack.empty()) return;
  DecodeCommand();
}

// The stack must not be empty, which ExitUI checks. If screen A enters full with both bars shown
// it pushes 3, and screen B on top of it pushes 0. Leaving B shows nothing, and leaving A shows
// both bars again.
void NavigationBarManager::DecodeCommand() {
  const int command = _commandStack.back();
  _commandStack.pop_back();
  UIManager* ui = GameEntry::UI();
  // Shown again at the overlay layer, which keeps the bars off the list of
  // pop-ups (the back button and the pop-up closers leave them alone). A bar
  // that no longer exists is not made anew.
  if ((command & kNavigationShown) && NavigationBar() && !NavigationIsShow())
    ui->OpenUI<UINavigationBar>(UILevel::CanvasPanel);
  if ((command & kResourceShown) && ResourceBar() && !ResourceIsShow()) ui->OpenUI<UIResourceBar>(UILevel::CanvasPanel);
  if (_resourceBarStack.empty()) return;
  const EResourceBarLayout saved = _resourceBarStack.back();
  _resourceBarStack.pop_back();
  if (ResourceIsShow()) {
    const int action = static_cast<int>(saved);
    // The saved value was taken from the bar unchecked, so it is tested before it is used as an
    // index.
    if (action >= 0 && action < kResourceBarLayoutCount) ResourceBar()->ChangeActions()[action]();
  }
}

void NavigationBarManager::ChangeLayout(ENavigationBar tab) {
  TryGetUINavigationBar();
  UINavigationBar* bar = navigationBar_.Get();
  if (!bar) return;
  if (NavigationBarItem* item = bar->Item(tab)) item->Invoke();
}

void NavigationBarManager::ChangeLayout(int tab) {
  if (tab < 0 || tab >= kNavigationTabCount) {
    engine::log::Warningf("没有这个导航页签:{}", tab);
    return;
  }
  ChangeLayout(static_cast<ENavigationBar>(tab));
}

void NavigationBarManager::ChangeResourceBarLayout(bool showPower) {
  UIResourceBar* bar = ResourceBar();
  if (!bar) return;
  if (showPower) bar->ChangeToHomeLayout();
  else bar->ChangeToDefaultLayout();
}

void NavigationBarManager::RefreshNavigationBar() {
  if (UINavigationBar* bar = NavigationBar()) bar->RefreshBarState();
}

bool NavigationBarManager::Back() {
  UIManager* ui = GameEntry::UI();
  if (!ui) return false;
  // The top pop-up is the last shown panel of the pop-up layer.
  if (engine::RectTransform* pops = ui->GetUIRoot()->Container(UILevel::PopUI)) {
    const auto& children = pops->gameObject()->children();
    // Walks from the last child, the one drawn on top, and passes over panels that are hidden,
    // closed or being destroyed.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      engine::GameObject* child = *it;
      if (child->IsDestroying() || !child->activeSelf()) continue;
      auto* panel = child->GetComponent<UIBase>();
      if (!panel || panel->IsClosed() || !panel->IsShow()) continue;
      // A top panel that refuses ends the search: neither the panels below it nor the current
      // entry is touched.
      if (!panel->ClosesOnBack()) return false;
      ui->CloseUI(panel);
      return true;
    }
  }
  if (_commandStack.empty()) return false;
  ExitUI();
  return true;
}

}  // namespace Ostrel
