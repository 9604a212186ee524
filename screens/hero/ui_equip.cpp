/*
 * Builds the equipment tab as a shell screen with a coming-soon text, plus one button that opens
 * the attribute sheet as a pop-up.
 */
#include "screens/hero/ui_equip.h"

#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/ui/ui_manager.h"
#include "screens/hero/hero_shell.h"
#include "screens/hero/ui_attributes.h"

namespace Ostrel {

engine::GameObject* UIEquip::BuildTemplate(engine::GameObject* parent) {
  auto root = HeroShell::TabScreen(parent, Name, LocKey("装备"), LocKey("装备和锻造即将开放"));
  root.Add<UIEquip>();
  // The hero's attribute sheet opens from here.
  root.Child("btnAttributes", [](UINode& b) {
    // Anchor and pivot both sit at the bottom centre, so the button's lower edge stays 300 units
    // above the parent's foot whatever its height.
    b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 300).Size(420, 130).Button().Color({0.9f, 0.55f, 0.15f, 1})
        .OnClick([] { GameEntry::UI()->OpenUI<UIAttributes>(UILevel::PopUI); })
        .Child("Label", [](UINode& l) {
          l.Stretch(16, 8, 16, 8).LocText("属性", 52).BestFit(28, 52).Bold()
              .TextColor(engine::Color::White());
        });
  });
  return root.go();
}

}  // namespace Ostrel
