#include "core/pool/pool_obj.h"

#include <vector>

#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/pool/pool_manager.h"
#include "engine/scene/game_object.h"

namespace Ostrel {

void PoolObj::OnPreload() { gameObject()->SetActive(false); }

void PoolObj::OnCreate(const std::string& poolName) {
  PoolName = poolName;
  IsActive = true;
}

void PoolObj::OnRecycle() { IsActive = false; }

void PoolObj::RecycleSelf(bool includeChild) {
  // Children first: once this object is back in its pool its subtree is
  // inactive and no longer counts as active.
  if (includeChild) RecycleChilds();
  GameEntry::Pool()->Recycle(PoolName, this);
}

void PoolObj::RecycleChilds() {
  std::vector<engine::Weak<PoolObj>> found;
  for (PoolObj* p : gameObject()->GetComponentsInChildren<PoolObj>(false))
    if (p != this) found.emplace_back(p);
  PoolManager* pool = GameEntry::Pool();
  for (auto& w : found) {
    PoolObj* p = w.Get();
    // Skipped: one already taken back along with an earlier child, and parts
    // of the template that never came from a pool.
    if (!p || p->inPool_ || p->PoolName.empty()) continue;
    pool->Recycle(p->PoolName, p);
  }
}

void PoolObj::AutoRecycle(float seconds) {
  const std::uint32_t use = useSerial_;
  UtilExtension::Delay2Do(this, seconds, [self = engine::Weak<PoolObj>(this), use] {
    PoolObj* p = self.Get();
    if (p && p->IsActive && !p->inPool_ && p->useSerial_ == use) p->RecycleSelf(false);
  });
}

}  // namespace Ostrel
