#include "screens/companions/pets/ui_pet_list.h"

#include "core/localization/loc_key.h"
#include "core/ui/hero_shell.h"

namespace Ostrel {

engine::GameObject* UIPetList::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIPetList>();
  HeroShell::PopupCard(root, panel, 900, 620, LocKey("宠物"));
  return root.go();
}

}  // namespace Ostrel
