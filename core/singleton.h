#pragma once
// The manager singleton: the first access creates a scene object of the
// manager's own, adds the manager component to it (its creation hook runs),
// then calls OnSingletonInit, all before the caller gets the instance.
#include <string>
#include <typeinfo>

#include "engine/app/app.h"
#include "engine/scene/scene.h"

namespace Ostrel {

namespace detail {
// Registers a function that forgets one singleton when the game is torn down
// in tests (engine::App::Reset).
void RegisterSingletonReset(void (*forget)());
std::string SingletonObjectName(const char* mangled);
}  // namespace detail

template <class T, class Base = engine::Component>
class Singleton : public Base {
 public:
  static T* Instance() {
    if (!instance_) {
      static bool registered = false;
      if (!registered) {
        registered = true;
        detail::RegisterSingletonReset([] { instance_ = nullptr; });
      }
      auto* go = engine::GameObject::Create(detail::SingletonObjectName(typeid(T).name()));
      instance_ = go->AddComponent<T>();
      static_cast<Singleton*>(instance_)->OnSingletonInit();
    }
    return instance_;
  }
  static bool HasInstance() { return instance_ != nullptr; }

 protected:
  virtual void OnSingletonInit() {}

 private:
  static inline T* instance_ = nullptr;
};

}  // namespace Ostrel
