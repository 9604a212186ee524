/*
 * Makes the chest tab from the shared hero tab screen, giving it a title and a coming-soon note.
 */
#include "shop/ui_treasure_chests.h"

#include "core/localization/loc_key.h"
#include "screens/hero/hero_shell.h"

namespace Ostrel {

engine::GameObject* UITreasureChests::BuildTemplate(engine::GameObject* parent) {
  auto root = HeroShell::TabScreen(parent, Name, LocKey("宝箱"), LocKey("宝箱即将开放"));
  root.Add<UITreasureChests>();
  return root.go();
}

}  // namespace Ostrel
