#pragma once
// The manager singleton: CreateInstance() makes a scene object of the manager's own,
// adds the manager component to it (its creation hook runs), then calls
// OnSingletonInit, all before it returns. Only the registry creates managers
// (GameEntry); everyone else reaches them through its slots.
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/app/app.h"
#include "engine/scene/scene.h"

namespace Ostrel {

namespace detail {
// Registers a function that forgets one singleton when the game is torn down
// in tests (engine::App::Reset).
void RegisterSingletonReset(void (*forget)());
std::string SingletonObjectName(const char* mangled);
// Called with the manager's class name right before its OnSingletonInit
// (tests record the creation order through it).
using SingletonInitObserver = void (*)(std::string_view className);
void SetSingletonInitObserver(SingletonInitObserver observer);
void NotifySingletonInit(std::string_view className);
// A manager whose creation hook asks for its own instance would otherwise be
// created twice; this reports it.
void ReportSingletonReentry(std::string_view className);
}  // namespace detail

template <class T, class Base = engine::Component>
class Singleton : public Base {
 public:
  static T* CreateInstance() {
    if (!instance_) {
      static bool registered = false;
      if (!registered) {
        registered = true;
        detail::RegisterSingletonReset([] {
          instance_ = nullptr;
          creating_ = false;
        });
      }
      if (creating_) {
        detail::ReportSingletonReentry(ClassName());
        return nullptr;
      }
      creating_ = true;
      auto* go = engine::GameObject::Create(ClassName());
      T* made = go->AddComponent<T>();
      instance_ = made;
      detail::NotifySingletonInit(ClassName());
      static_cast<Singleton*>(made)->OnSingletonInit();
      creating_ = false;
    }
    return instance_;
  }
  static bool HasInstance() { return instance_ != nullptr; }

 protected:
  virtual void OnSingletonInit() {}

 private:
  static const std::string& ClassName() {
    static const std::string name = [] {
      // A manager that implements another's interface goes by that name.
      if constexpr (requires { T::kSingletonName; }) return std::string(T::kSingletonName);
      else return detail::SingletonObjectName(typeid(T).name());
    }();
    return name;
  }
  static inline T* instance_ = nullptr;
  static inline bool creating_ = false;
};

}  // namespace Ostrel
