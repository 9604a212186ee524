#include "screens/hero/role/ui_role_rule.h"

#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/localization/loc_key.h"

namespace Ostrel {

engine::GameObject* UIRoleRule::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIRoleRule>();
  UINode card = PopupFrame::Build(root, panel, PopupFrameSpec(900, 620).Card("Background").Title(LocKey("英雄规则")))
                    .card;
  card.Child("Text", [](UINode& t) {
    t.Stretch(70, 80, 70, 170)
        .LocText("每位英雄都有自己的技能。升星可以提升英雄的属性。", 42, engine::ui::TextAnchor::UpperLeft)
        .BestFit(24, 42)
        .TextColor(Palette::kText);
  });
  return root.go();
}

}  // namespace Ostrel
