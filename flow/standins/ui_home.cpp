#include "flow/standins/ui_home.h"

#include "core/ui/ui_builder.h"

namespace Ostrel {

engine::GameObject* UIHome::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, "UIHome").Stretch().Image().Color({0.25f, 0.42f, 0.62f, 1});
  root.Add<UIHome>();
  root.Child("Title", [](UINode& t) {
    t.Anchor(0.5f, 0.5f).At(0, 200).Size(900, 160).LocText("主页", 96)
        .TextColor(engine::Color::White());
  });
  return root.go();
}

void UIHome::OnShow() {
  UIBase::OnShow();
  IsShow = true;
}
void UIHome::OnHide() {
  UIBase::OnHide();
  IsShow = false;
}
void UIHome::OnClose() {
  UIBase::OnClose();
  IsShow = false;
}

}  // namespace Ostrel
