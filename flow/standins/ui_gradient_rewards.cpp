/*
 * Builds a dimmed pop-up with a title and a close button, and fills the title when the panel
 * opens. The template binds the text and the button to the panel's fields; OnInit then writes the
 * name of the offer chain's ID into the text, and ClearUIComponents drops both pointers.
 */
#include "flow/standins/ui_gradient_rewards.h"

#include <string>

#include "core/localization/loc_key.h"
#include "core/ui/ui_builder.h"
#include "flow/standins/standin_widgets.h"

namespace Ostrel {

engine::GameObject* UIGradientRewards::BuildTemplate(engine::GameObject* parent) {
  using namespace StandInWidgets;
  auto root = Build(parent, "UIGradientRewards").Stretch();
  auto* panel = root.Add<UIGradientRewards>();
  // The mask is added before the card, so the card is drawn over it.
  root.Child("Mask", [](UINode& n) { n.Stretch().Image().Color({0, 0, 0, 0.8f}); })
      .Child("Bg", [&](UINode& n) {
        n.Size(900, 900).Image().Color(kParchment)
            .Child("Title", [&](UINode& t) {
              t.At(0, 330).Size(800, 120).Text("", 64).TextColor(kInk).Bind(panel->txtTitle);
            })
            .Child("Close", [&](UINode& b) {
              b.At(0, -330);
              CloseButton(b, panel, panel->btnClose, LocKey("关闭"));
            });
      });
  return root.go();
}

void UIGradientRewards::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  // The title is the ID's own name, not a localized text.
  if (txtTitle) txtTitle->set_text(std::string(IdName(Data()->GradientPanelID)));
}

void UIGradientRewards::ClearUIComponents() {
  UIBaseOf::ClearUIComponents();
  txtTitle = nullptr;
  btnClose = nullptr;
}

}  // namespace Ostrel
