#pragma once
// Opens, shows, hides, finds and closes panels by class, and keeps the list
// of open pop-ups. One panel per class exists at a time. Closing hides the
// panel (when shown), runs its close hook, and destroys it at the end of the
// frame; it is gone from GetUI at once. A panel class brings its own
// template (core/assets/own_template.h): opening it is all it takes.
#include <functional>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/assets/own_template.h"
#include "core/singleton.h"
#include "core/ui/ui_base.h"
#include "core/ui/ui_level.h"
#include "core/ui/ui_root.h"
#include "engine/ui/camera.h"

namespace Ostrel {

class UIManager : public Singleton<UIManager> {
 public:
  // Panels opened at PopUI and not since closed or hidden through the
  // manager, in opening order, without duplicates.
  std::vector<engine::Weak<UIBase>> AllPopUI;

  // The panel of class T: shown again when it exists (the record is not
  // handed over and init and open do not run again), else created from the
  // template T::Name under the level's container with init, open and show.
  // The first creation registers T::BuildTemplate under T::Name when that
  // name has no template yet.
  template <class T>
  T* OpenUI(UILevel level, UIPanelDataPtr data = nullptr) {
    static_assert(std::is_base_of_v<UIBase, T>, "panels derive from UIBase");
    static_assert(HasOwnTemplate<T>, "a panel declares static constexpr std::string_view Name and "
                                     "static engine::GameObject* BuildTemplate(engine::GameObject* parent)");
    return static_cast<T*>(Open(typeid(T), T::Name, &T::BuildTemplate, level, std::move(data), &AddPanel<T>));
  }
  // The panel of class T, open, shown or hidden; null when there is none.
  template <class T>
  T* GetUI() {
    return static_cast<T*>(Find(typeid(T)));
  }
  // Takes the first T off the pop-up list, then hides it.
  template <class T>
  void HideUI() {
    RemoveFirstPop(typeid(T));
    if (UIBase* p = Find(typeid(T))) Hide(p);
  }
  // Takes the first T off the pop-up list, then closes it.
  template <class T>
  void CloseUI() {
    RemoveFirstPop(typeid(T));
    if (UIBase* p = Find(typeid(T))) Close(p);
  }
  void CloseUI(UIBase* panel);
  void CloseAllUI();
  // While CloseAllUI runs: a close hook that would open the screen it stood
  // in for opens nothing.
  bool IsClosingAll() const { return closingAll_; }
  // Closes the pop-up list's panels in list order.
  void CloseAllPopUI();
  int GetAllPopUICount() const;

  UIRoot* GetUIRoot();
  engine::ui::Camera* GetUICamera() { return &engine::ui::Camera::ui(); }

  // Runs on each panel the manager creates, once its init, open and show
  // have run. The developer tools set it; the game leaves it empty.
  using OpenHook = std::function<void(UIBase*)>;
  void SetOpenHook(OpenHook hook) { openHook_ = std::move(hook); }
  bool HasOpenHook() const { return static_cast<bool>(openHook_); }

  // Every panel that exists now (tests and tools).
  std::vector<UIBase*> OpenPanels();

 protected:
  void OnSingletonInit() override {}

 private:
  bool closingAll_ = false;
  OpenHook openHook_;
  using Adder = UIBase* (*)(engine::GameObject*);
  using Builder = engine::GameObject* (*)(engine::GameObject*);
  template <class T>
  static UIBase* AddPanel(engine::GameObject* go) {
    return go->GetOrAddComponent<T>();
  }

  UIBase* Open(const std::type_info& type, std::string_view name, Builder build, UILevel level, UIPanelDataPtr data,
               Adder add);
  UIBase* Find(const std::type_info& type);
  UIBase* Create(const std::type_info& type, std::string_view name, Builder build, UILevel level, Adder add);
  void Show(UIBase* panel);
  void Hide(UIBase* panel);
  void Close(UIBase* panel);
  void RemoveFirstPop(const std::type_info& type);
  void RemovePop(const UIBase* panel);
  bool InPopList(const UIBase* panel) const;
  // Panels of the registry that are gone or closing no longer count.
  static bool Live(const UIBase* panel) { return panel && !panel->IsDestroying() && !panel->IsClosed(); }

  std::unordered_map<std::type_index, engine::Weak<UIBase>> panels_;
  std::vector<std::type_index> order_;  // creation order, for CloseAllUI
  engine::Weak<UIRoot> root_;
};

}  // namespace Ostrel
