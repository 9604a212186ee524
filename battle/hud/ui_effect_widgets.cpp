/*
 * Builds the templates of the pet and monster effects, which differ only in the component that the
 * add callback attaches. The shared builder hangs a Skeleton child under the root, gives it a
 * burst of glyphs and bars as its visual, and stores a Tint function in the component that
 * recolours the pieces.
 */
#include "battle/hud/ui_effect_widgets.h"

#include <cmath>
#include <string>

#include "core/ui/ui_builder.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"

namespace Ostrel {

namespace {

// The burst an effect shows: a star glyph in the middle, sparks around it and
// rays through it; Play tints every piece in the effect's colour.
void BuildBurst(UINode& skeleton, engine::anim::SkeletonFigure* figure) {
  constexpr float kSide = 200;
  skeleton.Child("Visual", [&](UINode& v) {
    v.Anchor(0.5f, 0.5f).Pivot(0.5f, 0).Size(kSide, kSide);
    for (int i = 0; i < 3; ++i)
      v.Child("Ray" + std::to_string(i), [&](UINode& r) {
        r.Size(kSide * 0.9f, 8).Image().NoRaycast();
        r.rect()->set_localEulerAngles({0, 0, 30.0f + 60.0f * static_cast<float>(i)});
      });
    for (int i = 0; i < 6; ++i) {
      // Sparks sit 60 degrees apart, in radians, on a circle of radius 0.36 * 200 = 72: spark 0 at
      // (72, 0), spark 1 at about (36, 62).
      const float a = static_cast<float>(i) * 1.0471976f;
      v.Child("Spark" + std::to_string(i), [&](UINode& d) {
        d.At(std::cos(a) * kSide * 0.36f, std::sin(a) * kSide * 0.36f).Size(44, 44);
        d.Text(i % 2 ? "✦" : "●", 34).NoRaycast();
      });
    }
    v.Child("Core", [&](UINode& c) { c.Size(kSide * 0.6f, kSide * 0.6f).Text("✸", 96).NoRaycast(); });
    figure->set_visual(v.go());
  });
}

}  // namespace

engine::GameObject* BuildEffectTemplate(engine::GameObject* parent, std::string_view name, std::string_view skeleton,
                                        SkeletonEffect* (*add)(engine::GameObject*)) {
  auto root = Build(parent, std::string(name)).Size(200, 200);
  // The component must exist before the child is built, since the lambda below writes Skeleton and
  // Tint into it.
  SkeletonEffect* vfx = add(root.go());
  root.Child("Skeleton", [&](UINode& n) {
    vfx->Skeleton = n.Add<engine::anim::SkeletonFigure>();
    vfx->Skeleton->SetSkeletonData(skeleton);
    BuildBurst(n, vfx->Skeleton);
    // Read after BuildBurst, which sets the visual; Tint keeps this pointer and looks up the
    // graphics anew on each call.
    engine::GameObject* visual = vfx->Skeleton->visual();
    vfx->Tint = [visual](engine::Color c) {
      for (engine::ui::Graphic* g : visual->GetComponentsInChildren<engine::ui::Graphic>(true)) g->set_color(c);
    };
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
