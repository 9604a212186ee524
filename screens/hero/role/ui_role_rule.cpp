#include "screens/hero/role/ui_role_rule.h"

#include "core/localization/loc_key.h"
#include "core/ui/hero_shell.h"

namespace Ostrel {

engine::GameObject* UIRoleRule::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIRoleRule>();
  UINode card = HeroShell::PopupCard(root, panel, 900, 620, LocKey("英雄规则"));
  card.Child("Text", [](UINode& t) {
    t.Stretch(70, 80, 70, 170)
        .LocText("每位英雄都有自己的技能。升星可以提升英雄的属性。", 42, engine::ui::TextAnchor::UpperLeft)
        .BestFit(24, 42)
        .TextColor(HeroShell::kText);
  });
  return root.go();
}

}  // namespace Ostrel
