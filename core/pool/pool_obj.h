#pragma once
// Base of every pooled component. A pooled object is either idle in its pool
// (inactive, under the PoolManager, IsActive false) or in use (active,
// IsActive true, under whatever parent the caller gave).
#include <cstdint>
#include <string>

#include "core/kernel/behaviour_ex.h"

namespace Ostrel {

class PoolManager;

class PoolObj : public BehaviourEx {
 public:
  // Asset name of the pool the object came from; empty for an object that
  // never came from a pool.
  std::string PoolName;
  // True while the object is out of its pool.
  bool IsActive = true;

  // Deactivates the object.
  virtual void OnPreload();
  // Each time the object is taken from its pool.
  virtual void OnCreate(const std::string& poolName);
  // Each time the object goes back; overrides call the base.
  virtual void OnRecycle();
  // Gives the object back to its pool; with includeChild also every other
  // active pooled object of its subtree, each to its own pool.
  virtual void RecycleSelf(bool includeChild = false);
  // After that many seconds of game time, gives the object back if it is
  // still out. Ignored when the object has been given back (and perhaps
  // taken again) in the meantime.
  virtual void AutoRecycle(float seconds);

  // True while the object sits idle in a pool (the pool's own record).
  bool IsInPool() const { return inPool_; }

 protected:
  void RecycleChilds();

 private:
  friend class PoolManager;
  bool inPool_ = false;
  // Grows on every take, so a delayed recycle knows whether it still
  // concerns the use it was asked for.
  std::uint32_t useSerial_ = 0;
};

}  // namespace Ostrel
