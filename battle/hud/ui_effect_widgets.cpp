#include "battle/hud/ui_effect_widgets.h"

#include <string>

#include "core/ui/ui_builder.h"
#include "engine/scene/game_object.h"

namespace Ostrel {

engine::GameObject* BuildEffectTemplate(engine::GameObject* parent, std::string_view name, std::string_view skeleton,
                                        SkeletonEffect* (*add)(engine::GameObject*)) {
  auto root = Build(parent, std::string(name)).Size(200, 200);
  SkeletonEffect* vfx = add(root.go());
  root.Child("Skeleton", [&](UINode& n) {
    vfx->Skeleton = n.Add<engine::anim::SkeletonFigure>();
    vfx->Skeleton->SetSkeletonData(skeleton);
    vfx->Skeleton->CreatePlaceholderVisual();
    n.Active(false);
  });
  return root.go();
}

engine::GameObject* UIPetSkeletonVFX::BuildTemplate(engine::GameObject* parent) {
  return BuildEffectTemplate(parent, Name, Name, [](engine::GameObject* go) -> SkeletonEffect* {
    return go->AddComponent<UIPetSkeletonVFX>();
  });
}

engine::GameObject* UIMonsterVFX::BuildTemplate(engine::GameObject* parent) {
  return BuildEffectTemplate(
      parent, Name, Name, [](engine::GameObject* go) -> SkeletonEffect* { return go->AddComponent<UIMonsterVFX>(); });
}

}  // namespace Ostrel
