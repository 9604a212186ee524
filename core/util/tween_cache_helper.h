#pragma once
// Tweens remembered per panel type or per owner object, so that a panel
// closing (or an owner going back to its pool) can kill all of its tweens
// at once without their completion callbacks running.
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/object.h"
#include "engine/tween/tween.h"

namespace Ostrel {

class TweenCacheHelper {
 public:
  template <class T>
  static engine::Tween AsTypeCache(engine::Tween tween) {
    return AsTypeCache(std::move(tween), std::type_index(typeid(T)));
  }
  static engine::Tween AsTypeCache(engine::Tween tween, std::type_index type);

  template <class T>
  static engine::Tween AsObjectCache(engine::Tween tween, const T* owner) {
    return AsObjectCache(std::move(tween), static_cast<const engine::Object*>(owner));
  }
  static engine::Tween AsObjectCache(engine::Tween tween, const engine::Object* owner);

  // Kills every tween recorded under the type (no completion callbacks) and
  // forgets the type. Nothing happens for a type with no entry.
  template <class T>
  static void ClearTypeCache() {
    ClearTypeCache(std::type_index(typeid(T)));
  }
  static void ClearTypeCache(std::type_index type);
  static void ClearObjectCache(const engine::Object* owner);

  // Hands over every recorded tween (not killed) and empties both maps.
  static std::vector<engine::Tween> RemoveAllCache();

  // Recorded tweens (killed ones included until their entry is cleared).
  static std::size_t TypeCacheSize(std::type_index type);
  static std::size_t ObjectCacheSize(const engine::Object* owner);

 private:
  static std::unordered_map<std::type_index, std::vector<engine::Tween>>& Map();
  static std::unordered_map<const engine::Object*, std::vector<engine::Tween>>& ObjectMap();
};

}  // namespace Ostrel
