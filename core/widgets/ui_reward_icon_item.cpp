/*
 * Supplies the reward fly-in with icons through three hooks: one takes an icon, one gives it back,
 * one finds the parent to fly under. Both icon hooks prefer the pool and fall back to plain
 * instantiating and destroying, so a flight also works while no pool exists.
 */
#include "core/widgets/ui_reward_icon_item.h"

#include "core/kernel/game_entry.h"
#include "core/pool/pool_manager.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/util.h"
#include "engine/assets/templates.h"
#include "engine/scene/scene.h"

namespace Ostrel {

engine::GameObject* UIRewardIconItem::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(96, 96);
  // Added before the child is built, because the child's lambda binds its image to item->Icon.
  auto* item = root.Add<UIRewardIconItem>();
  root.Child("Icon", [&](UINode& n) { n.Stretch().Image().NoRaycast().Bind(item->Icon); });
  return root.go();
}

void UIRewardIconItem::Init(const engine::gfx::Sprite* sprite) {
  if (Icon) Icon->set_sprite(sprite);
}

void UIRewardIconItem::InstallFlyInHooks() {
  RewardIconHooks hooks;
  hooks.take = [](engine::GameObject* parent) -> engine::GameObject* {
    if (PoolManager* pool = GameEntry::Pool()) {
      UIRewardIconItem* icon = pool->CreateObj<UIRewardIconItem>(parent ? parent->transform() : nullptr);
      return icon ? icon->gameObject() : nullptr;
    }
    EnsureOwnTemplate<UIRewardIconItem>();
    return engine::Templates::Instantiate(Name, parent);
  };
  hooks.giveBack = [](engine::GameObject* icon) {
    auto* item = icon->GetComponent<UIRewardIconItem>();
    // An icon without a pool name, or one that lands once the pool is gone, has nowhere to return
    // to and is destroyed.
    if (item && !item->PoolName.empty() && GameEntry::Pool()) item->RecycleSelf();
    else engine::Scene::Destroy(icon);
  };
  hooks.uiRoot = []() -> engine::GameObject* {
    UIManager* ui = GameEntry::UI();
    UIRoot* root = ui ? ui->GetUIRoot() : nullptr;
    return root ? root->gameObject() : nullptr;
  };
  Util::SetRewardIconHooks(std::move(hooks));
}

}  // namespace Ostrel
