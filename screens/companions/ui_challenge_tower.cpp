/*
 * Builds a full-size panel with a 70% black backdrop and the UIChallengeTower component, and no
 * children.
 */
#include "screens/companions/ui_challenge_tower.h"

#include "core/ui/ui_builder.h"

namespace Ostrel {

engine::GameObject* UIChallengeTower::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch().Image().Color({0, 0, 0, 0.7f});
  root.Add<UIChallengeTower>();
  return root.go();
}

}  // namespace Ostrel
