/*
 * Drives panels from creation to destruction through a registry that maps a panel's runtime type
 * to a weak reference. An open request first asks the registry; without a live panel it builds one
 * from the template, registers it and then runs the hooks. Closing goes the other way: off the
 * pop-up list and the registry, then the hide and close hooks, then destruction. Hooks may open or
 * close panels themselves, so bookkeeping is updated before they run and panels are checked again
 * afterwards.
 */
#include "core/ui/ui_manager.h"

#include <algorithm>
#include <string>

#include "engine/assets/templates.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"

namespace Ostrel {

UIRoot* UIManager::GetUIRoot() {
  if (!root_) root_ = UIRoot::Create();
  return root_.Get();
}

// A dead entry is dropped during the lookup. A panel that is closed but not yet destroyed also
// counts as dead, so its class can be opened afresh in the same frame.
UIBase* UIManager::Find(const std::type_info& type) {
  auto it = panels_.find(std::type_index(type));
  if (it == panels_.end()) return nullptr;
  UIBase* p = it->second.Get();
  if (Live(p)) return p;
  panels_.erase(it);
  return nullptr;
}

UIBase* UIManager::Create(const std::type_info& type, std::string_view name, Builder build, UILevel level, Adder add) {
  engine::RectTransform* container = GetUIRoot()->Container(level);
  engine::GameObject* parent = container ? container->gameObject() : nullptr;
  // A template registered under the name beforehand (a test's, say) is kept.
  if (!engine::Templates::Has(name)) engine::Templates::Register(std::string(name), build);
  engine::GameObject* go = engine::Templates::Instantiate(name, parent);
  if (!go) {
    // The panel still opens, as an empty full-screen object, so callers
    // never get a missing panel for a template that makes nothing.
    engine::log::Errorf("找不到UI模板:{}", name);
    go = engine::GameObject::Create(std::string(name), parent);
    go->transform()->Stretch();
  }
  UIBase* panel = add(go);
  panel->level_ = level;
  panel->state_ = UIPanel::State::Created;
  const std::type_index key(type);
  panels_[key] = panel;
  // The key stays here after its panel closes, so a class keeps its first place: open A, open B,
  // close A, reopen A still gives A, B.
  if (std::find(order_.begin(), order_.end(), key) == order_.end()) order_.push_back(key);
  return panel;
}

UIBase* UIManager::Open(const std::type_info& type, std::string_view name, Builder build, UILevel level,
                        UIPanelDataPtr data, Adder add) {
  UIBase* panel = Find(type);
  if (panel) {
    Show(panel);
  } else {
    panel = Create(type, name, build, level, add);
    // A hook may close the panel it runs on; the later hooks then do not run.
    engine::Weak<UIBase> alive(panel);
    panel->OnInit(data);
    // Null if the panel is already gone, else the closed panel awaiting destruction; either way it
    // skips the pop-up list below.
    if (!alive || !Live(panel)) return alive.Get();
    panel->OnOpen(data);
    if (!alive || !Live(panel)) return alive.Get();
    // Set before the hook, because Hide ignores a panel that is not Shown and OnShow may hide its
    // own panel.
    panel->state_ = UIPanel::State::Shown;
    panel->OnShow();
    if (!alive || !Live(panel)) return alive.Get();
    if (openHook_) {
      openHook_(panel);
      if (!alive || !Live(panel)) return alive.Get();
    }
  }
  if (level == UILevel::PopUI) {
    // Hiding by class takes a panel off the list, so reopening appends it: with A, B listed,
    // hiding and reopening A gives B, A. One still listed keeps its place.
    if (InPopList(panel)) {
      engine::log::Errorf("重复打开了UI:{}", panel->Describe());
    } else {
      AllPopUI.emplace_back(panel);
    }
  }
  return panel;
}

void UIManager::Show(UIBase* panel) {
  // Shown again on top of its layer.
  panel->transform()->SetAsLastSibling();
  if (panel->state_ == UIPanel::State::Shown) return;
  panel->state_ = UIPanel::State::Shown;
  panel->OnShow();
}

void UIManager::Hide(UIBase* panel) {
  if (panel->state_ != UIPanel::State::Shown) return;
  panel->state_ = UIPanel::State::Hidden;
  panel->OnHide();
}

void UIManager::Close(UIBase* panel) {
  if (!Live(panel)) return;
  engine::Weak<UIBase> alive(panel);
  RemovePop(panel);
  auto it = panels_.find(std::type_index(typeid(*panel)));
  // Compared by pointer, so that a newer panel of the same class keeps its entry.
  if (it != panels_.end() && it->second.Get() == panel) panels_.erase(it);
  Hide(panel);
  // OnHide may have closed the panel in a nested call; stopping here keeps OnClose from running
  // twice.
  if (!alive || panel->IsClosed()) return;
  panel->state_ = UIPanel::State::Closed;
  panel->OnClose();
  // Destroyed at the end of the frame: the close hook and whatever called the
  // close may still touch the panel's widgets until then.
  if (alive) engine::Scene::Destroy(panel->gameObject());
}

void UIManager::CloseUI(UIBase* panel) {
  if (!panel) return;
  // Done here too because Close returns early for a panel that is no longer live, which would
  // leave it listed.
  RemovePop(panel);
  Close(panel);
}

void UIManager::CloseAllUI() {
  // A snapshot, since Close erases from panels_ and a hook that opens a panel may grow order_.
  std::vector<engine::Weak<UIBase>> all;
  for (const auto& key : order_) {
    auto it = panels_.find(key);
    if (it != panels_.end() && Live(it->second.Get())) all.push_back(it->second);
  }
  closingAll_ = true;
  for (auto& w : all)
    if (UIBase* p = w.Get()) Close(p);
  closingAll_ = false;
  AllPopUI.clear();
}

void UIManager::CloseAllPopUI() {
  // Copied because Close removes entries from AllPopUI during the loop.
  const std::vector<engine::Weak<UIBase>> pops = AllPopUI;
  for (const auto& w : pops)
    if (UIBase* p = w.Get()) Close(p);
  AllPopUI.clear();
}

int UIManager::GetAllPopUICount() const {
  return static_cast<int>(std::count_if(AllPopUI.begin(), AllPopUI.end(),
                                        [](const engine::Weak<UIBase>& w) { return w && !w->IsDestroying(); }));
}

std::vector<UIBase*> UIManager::OpenPanels() {
  std::vector<UIBase*> out;
  for (const auto& key : order_) {
    auto it = panels_.find(key);
    if (it != panels_.end() && Live(it->second.Get())) out.push_back(it->second.Get());
  }
  return out;
}

void UIManager::RemoveFirstPop(const std::type_info& type) {
  auto it = std::find_if(AllPopUI.begin(), AllPopUI.end(), [&](const engine::Weak<UIBase>& w) {
    const UIBase* p = w.Get();
    // Matches the exact class; a panel derived from it is passed over.
    return p && typeid(*p) == type;
  });
  if (it != AllPopUI.end()) AllPopUI.erase(it);
}

void UIManager::RemovePop(const UIBase* panel) {
  auto it = std::find_if(AllPopUI.begin(), AllPopUI.end(),
                         [&](const engine::Weak<UIBase>& w) { return w.Get() == panel; });
  if (it != AllPopUI.end()) AllPopUI.erase(it);
}

bool UIManager::InPopList(const UIBase* panel) const {
  return std::any_of(AllPopUI.begin(), AllPopUI.end(), [&](const engine::Weak<UIBase>& w) { return w.Get() == panel; });
}

}  // namespace Ostrel
