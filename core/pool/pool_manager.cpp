#include "core/pool/pool_manager.h"

#include <utility>

#include "core/assets/asset_names.h"
#include "core/widgets/ui_reward_icon_item.h"
#include "engine/assets/asset_loader.h"
#include "engine/assets/templates.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene.h"

namespace Ostrel {

const std::vector<PoolManager::PreloadEntry>& PoolManager::PreloadList() {
  static const std::vector<PreloadEntry> list = {
      {QAssetBundle::Uidamageitem_tpl::UIDAMAGEITEM, 10},
      {QAssetBundle::Uiskeletonvfx_tpl::UISKELETONVFX, 10},
      {QAssetBundle::Uileveleventinfo_tpl::UILEVELEVENTINFO, 20},
      {QAssetBundle::Uistarchallengerewarditem_tpl::UISTARCHALLENGEREWARDITEM, 50},
      {QAssetBundle::Uipetlotteryitem_tpl::UIPETLOTTERYITEM, 50},
      {QAssetBundle::Uichestsdrawrewarditem_tpl::UICHESTSDRAWREWARDITEM, 50},
  };
  return list;
}

void PoolManager::OnSingletonInit() { UIRewardIconItem::InstallFlyInHooks(); }

// The pointer stays valid while other pools are added, since an unordered_map does not move its
// elements when it rehashes.
PoolManager::Pool* PoolManager::FindPool(std::string_view assetName) {
  auto it = _dicPool.find(assetName);
  return it == _dicPool.end() ? nullptr : &it->second;
}

const PoolManager::Pool* PoolManager::FindPool(std::string_view assetName) const {
  auto it = _dicPool.find(assetName);
  return it == _dicPool.end() ? nullptr : &it->second;
}

bool PoolManager::HasPool(std::string_view assetName) const { return FindPool(assetName) != nullptr; }

void PoolManager::CreatePool(std::string_view assetName, int initialCapacity) {
  if (FindPool(assetName)) return;
  Pool pool;
  pool.name = std::string(assetName);
  // The capacity only sizes the reserve and is no limit on the pool. A negative value becomes 0,
  // as the cast to size_t would turn -1 into an enormous request.
  pool.capacity = initialCapacity > 0 ? initialCapacity : 0;
  pool.idle.reserve(static_cast<std::size_t>(pool.capacity));
  // The template is looked up once, when the pool is made.
  pool.hasTemplate = m_ResLoader ? m_ResLoader->HasTemplate(assetName) : engine::Templates::Has(assetName);
  if (!pool.hasTemplate) engine::log::Errorf("对象池找不到资源:{}", assetName);
  _dicPool.emplace(pool.name, std::move(pool));
}

PoolObj* PoolManager::Make(Pool& pool) {
  if (!pool.hasTemplate) {
    engine::log::Errorf("对象池{}没有模板,无法创建对象", pool.name);
    return nullptr;
  }
  engine::GameObject* go = m_ResLoader ? m_ResLoader->Instantiate(pool.name, gameObject())
                                       : engine::Templates::Instantiate(pool.name, gameObject());
  if (!go) return nullptr;
  // Counts instantiations, so an instance destroyed just below for lacking a PoolObj is included.
  ++pool.created;
  auto* obj = go->GetComponent<PoolObj>();
  if (!obj) {
    engine::log::Errorf("对象池{}的模板没有PoolObj组件", pool.name);
    engine::Scene::Destroy(go);
    return nullptr;
  }
  return obj;
}

PoolManager::Pool& PoolManager::UseOwnTemplate(std::string_view assetName, Builder build) {
  const bool standIn = IsPoolStandIn(assetName);
  const bool replace = standIn || !engine::Templates::Has(assetName);
  if (replace) {
    engine::Templates::Register(std::string(assetName), build);
    ForgetPoolStandIn(assetName);
  }
  Pool* pool = FindPool(assetName);
  if (!pool) {
    CreatePool(assetName, kDefaultCapacity);
    pool = FindPool(assetName);
  } else if (replace) {
    if (standIn) {
      // Objects of the stand-in are not of the class: none is handed out again.
      for (auto& w : pool->idle)
        if (PoolObj* obj = w.Get(); obj && !obj->IsDestroying()) engine::Scene::Destroy(obj->gameObject());
      pool->idle.clear();
    }
    // A pool created before its template existed holds false here, and Make would go on refusing.
    pool->hasTemplate = true;
  }
  pool->ownTemplate = true;
  return *pool;
}

PoolObj* PoolManager::Take(std::string_view assetName, engine::RectTransform* parent, Builder build) {
  Pool* pool = FindPool(assetName);
  // A take by name alone passes no builder and uses whatever template the pool has.
  if (build && !(pool && pool->ownTemplate)) {
    pool = &UseOwnTemplate(assetName, build);
  } else if (!pool) {
    CreatePool(assetName, kDefaultCapacity);
    pool = FindPool(assetName);
  }
  PoolObj* obj = nullptr;
  // Idle objects can die behind the pool's back (destroyed with the whole
  // scene, or by hand): skip them.
  while (!obj && !pool->idle.empty()) {
    obj = pool->idle.back().Get();
    pool->idle.pop_back();
    if (obj && obj->IsDestroying()) obj = nullptr;
  }
  if (!obj) obj = Make(*pool);
  if (!obj) return nullptr;
  obj->inPool_ = false;
  // Raised before OnCreate, so an AutoRecycle started there records the new use. A timer set
  // during use 3 does nothing once the object is out again as use 4.
  ++obj->useSerial_;

  engine::GameObject* go = obj->gameObject();
  go->SetActive(true);
  if (parent) go->SetParent(parent->gameObject(), true);
  std::string name = go->name();
  for (auto at = name.find("(Clone)"); at != std::string::npos; at = name.find("(Clone)")) name.erase(at, 7);
  if (name != go->name()) go->set_name(std::move(name));
  // Set after the move, because keeping the world placement under a scaled parent can change the
  // local scale.
  go->transform()->set_localScale(engine::Vec3::One());
  obj->OnCreate(pool->name);
  return obj;
}

void PoolManager::Recycle(std::string_view assetName, PoolObj* obj) {
  if (!obj) {
    engine::log::Error("对象池回收了空对象");
    return;
  }
  Pool* pool = FindPool(assetName);
  if (!pool) {
    engine::log::Errorf("找不到对象池:{}", assetName);
    return;
  }
  if (obj->inPool_) {
    engine::log::Errorf("对象已经在对象池{}中,不能重复回收", assetName);
    return;
  }
  engine::GameObject* go = obj->gameObject();
  go->SetActive(false);
  // Marked before OnRecycle runs, so an override that recycles the object again is refused by the
  // check above.
  obj->inPool_ = true;
  // Going with its panel at the end of this frame: nothing to keep.
  if (go->IsDestroying()) {
    obj->OnRecycle();
    return;
  }
  go->SetParent(gameObject(), false);
  obj->OnRecycle();
  // At 10000 idle objects the returning one is destroyed instead of stored; its OnRecycle has
  // already run.
  if (pool->idle.size() >= kMaxIdle) {
    engine::Scene::Destroy(go);
    return;
  }
  pool->idle.emplace_back(obj);
}

std::size_t PoolManager::IdleCount(std::string_view assetName) {
  Pool* pool = FindPool(assetName);
  if (!pool) return 0;
  // Dead references are otherwise dropped only when Take reaches them, so they are removed before
  // counting.
  std::erase_if(pool->idle, [](const engine::Weak<PoolObj>& w) { return !w || w->IsDestroying(); });
  return pool->idle.size();
}

std::size_t PoolManager::CreatedCount(std::string_view assetName) const {
  const Pool* pool = FindPool(assetName);
  return pool ? pool->created : 0;
}

engine::Task<void> PoolManager::Init() {
  RegisterPoolStandInTemplates();
  _proloadAssets.clear();
  for (const auto& e : PreloadList()) _proloadAssets[std::string(e.assetName)] = e.count;
  // Weak references, because objects may be destroyed during the frames this task waits.
  std::vector<engine::Weak<PoolObj>> taken;
  for (const auto& e : PreloadList()) {
    // Objects are held until the whole list is done. Returning each at once would hand the same
    // one out again, leaving 1 idle object instead of 10 for the first entry.
    for (int i = 0; i < e.count; ++i)
      if (PoolObj* obj = CreateObj<PoolObj>(e.assetName, transform())) taken.emplace_back(obj);
    co_await engine::NextFrame();
  }
  for (auto& w : taken)
    if (PoolObj* obj = w.Get(); obj && !obj->IsInPool()) obj->RecycleSelf(false);
  co_await engine::NextFrame();
}

}  // namespace Ostrel
