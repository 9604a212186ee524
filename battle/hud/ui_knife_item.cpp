/*
 * Builds the knife template with a normal and a super look, stored in the fields inherited from
 * KnifeItemBase; only the normal one starts active.
 */
#include "battle/hud/ui_knife_item.h"

#include <string>

#include "core/ui/ui_builder.h"
#include "engine/fx/particle_effect.h"
#include "engine/scene/game_object.h"

namespace Ostrel {

engine::GameObject* UIKnifeItem::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(60, 16);
  auto* knife = root.Add<UIKnifeItem>();
  root.Child("objNormal", [&](UINode& n) {
    n.Stretch();
    knife->objNormal = n.go();
    n.Add<engine::fx::TrailEffect>();
  });
  root.Child("objSuper", [&](UINode& n) {
    // At scale 2 the stretched 60 by 16 area appears as 120 by 32.
    n.Stretch().Scale(2);
    knife->objSuper = n.go();
    n.Add<engine::fx::TrailEffect>();
    n.Active(false);
  });
  return root.go();
}

}  // namespace Ostrel
