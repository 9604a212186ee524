/*
 * Builds the talent tab as a shell screen that shows only its title and a coming-soon text.
 */
#include "screens/hero/ui_talent.h"

#include "core/localization/loc_key.h"
#include "screens/hero/hero_shell.h"

namespace Ostrel {

engine::GameObject* UITalent::BuildTemplate(engine::GameObject* parent) {
  auto root = HeroShell::TabScreen(parent, Name, LocKey("天赋"), LocKey("天赋即将开放"));
  root.Add<UITalent>();
  return root.go();
}

}  // namespace Ostrel
