#include "screens/companions/tower/ui_challenge_tower.h"

#include "core/localization/loc_key.h"
#include "core/ui/hero_shell.h"

namespace Ostrel {

engine::GameObject* UIChallengeTower::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIChallengeTower>();
  HeroShell::PopupCard(root, panel, 900, 620, LocKey("挑战之塔"));
  return root.go();
}

}  // namespace Ostrel
