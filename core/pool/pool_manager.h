#pragma once
// One pool of objects per asset name. Objects are made from the template of
// that name and carry a PoolObj component; CreateObj takes one (idle or new),
// Recycle (or PoolObj::RecycleSelf) gives it back. Init preloads the
// templates the first battle and draw screens need. A pooled class with a
// template of its own (core/assets/own_template.h) brings it to its pool.
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "core/assets/own_template.h"
#include "core/kernel/behaviour_ex.h"
#include "core/pool/pool_obj.h"
#include "core/singleton.h"
#include "engine/core/log.h"
#include "engine/routine/routine.h"
#include "engine/scene/game_object.h"

namespace Ostrel {

// Declared preload entry; kept for its shape, the pools never read it.
struct PoolData {
  std::string PoolName;
  int DefauleCount = 0;
};

class PoolManager : public Singleton<PoolManager, BehaviourEx> {
 public:
  static constexpr int kDefaultCapacity = 100;
  static constexpr std::size_t kMaxIdle = 10000;

  // The preload list, in order.
  struct PreloadEntry {
    std::string_view assetName;
    int count;
  };
  static const std::vector<PreloadEntry>& PreloadList();

  // An object of that asset name as T: an idle one, or a new instance of the
  // template. Activated, moved under parent (keeping its world placement),
  // "(Clone)" taken off its name, scale 1, OnCreate run. Null, with an error
  // logged, when the template cannot make one or the object is not a T (the
  // object then goes back to its pool). When T has its own template and the
  // name is T::Name, the pool uses T's builder: it registers it when the name
  // has no template or only a preload stand-in, whose idle objects it drops.
  template <class T>
  T* CreateObj(std::string_view assetName, engine::RectTransform* parent = nullptr) {
    static_assert(std::is_base_of_v<PoolObj, T>, "pooled components derive from PoolObj");
    Builder build = nullptr;
    if constexpr (HasOwnTemplate<T>) {
      if (assetName == T::Name) build = &T::BuildTemplate;
    }
    PoolObj* obj = Take(assetName, parent, build);
    if (!obj) return nullptr;
    if (T* t = dynamic_cast<T*>(obj)) return t;
    engine::log::Errorf("对象池{}的对象不是{}", assetName, detail::SingletonObjectName(typeid(T).name()));
    Recycle(assetName, obj);
    return nullptr;
  }
  // An object of T's own pool (named T::Name, made by T's builder).
  template <HasOwnTemplate T>
  T* CreateObj(engine::RectTransform* parent = nullptr) {
    return CreateObj<T>(T::Name, parent);
  }

  // Gives the object back to the pool of that name.
  void Recycle(std::string_view assetName, PoolObj* obj);
  void CreatePool(std::string_view assetName, int initialCapacity);
  // Preload: each entry's objects are taken in one frame, then all are given
  // back; completes one frame later.
  engine::Task<void> Init();

  // Diagnostics and tests.
  bool HasPool(std::string_view assetName) const;
  // Live idle objects of the pool (0 without a pool).
  std::size_t IdleCount(std::string_view assetName);
  // Objects the pool has instantiated so far.
  std::size_t CreatedCount(std::string_view assetName) const;

 protected:
  // Points the reward fly-in at its pool.
  void OnSingletonInit() override;

 private:
  using Builder = engine::GameObject* (*)(engine::GameObject*);
  struct Pool {
    std::string name;
    bool hasTemplate = false;
    // A class's own builder has been checked in for this pool.
    bool ownTemplate = false;
    int capacity = 0;
    std::size_t created = 0;
    std::vector<engine::Weak<PoolObj>> idle;  // taken from the back
  };
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  using PoolMap = std::unordered_map<std::string, Pool, NameHash, std::equal_to<>>;

  Pool* FindPool(std::string_view assetName);
  const Pool* FindPool(std::string_view assetName) const;
  PoolObj* Take(std::string_view assetName, engine::RectTransform* parent, Builder build);
  Pool& UseOwnTemplate(std::string_view assetName, Builder build);
  PoolObj* Make(Pool& pool);

 public:
  // The fields the pool's design names; _proloadAssets is filled by Init.
  std::unordered_map<std::string, int> _proloadAssets;
  std::vector<PoolData> m_PoolDatas;

 private:
  PoolMap _dicPool;
};

// Stand-in templates for the preloaded names that have no template yet, so
// that the preload works before the screens that own those widgets exist.
// A name that already has a template keeps it.
void RegisterPoolStandInTemplates();
// The name's template is one of those stand-ins.
bool IsPoolStandIn(std::string_view assetName);
// The name's template is no longer the stand-in (its class brought its own).
void ForgetPoolStandIn(std::string_view assetName);

// Registers T's own template under T::Name ahead of any pool of it, so that
// code that goes by name (the launch preload, which lists names only) makes
// T as well. The layer that owns T calls it at boot, before the pools fill;
// a preload stand-in of that name gives way.
template <HasOwnTemplate T>
void RegisterPooledTemplate() {
  static_assert(std::is_base_of_v<PoolObj, T>, "pooled components derive from PoolObj");
  if (engine::Templates::Has(T::Name) && !IsPoolStandIn(T::Name)) return;
  engine::Templates::Register(std::string(T::Name), &T::BuildTemplate);
  ForgetPoolStandIn(T::Name);
}

}  // namespace Ostrel
