#include "hub/popups/ui_shortfall_popup.h"

#include <string>

#include "core/kernel/game_entry.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"

namespace Ostrel {

void UIShortfallPopup::OnInit(const UIPanelDataPtr& data) {
  UIBase::OnInit(data);
  if (btnClose) btnClose->onClick().AddListener([this] { GameEntry::UI()->CloseUI(this); });
}

void UIShortfallPopup::ClearUIComponents() {
  UIBase::ClearUIComponents();
  title = nullptr;
  btnClose = nullptr;
}

engine::GameObject* UIShortfallPopup::BuildCard(engine::GameObject* parent, std::string_view name,
                                                std::string_view titleKey,
                                                UIShortfallPopup* (*addPanel)(engine::GameObject*)) {
  auto root = Build(parent, std::string(name)).Stretch();
  UIShortfallPopup* panel = addPanel(root.go());
  root.Child("Mask",
             [](UINode& n) {
               n.Stretch().Image().Color({0, 0, 0, 0.8f});
             })
      .Child("Body", [&](UINode& n) {
        n.Size(860, 560)
            .Image("Img_popup_bg")
            .Color({0.96f, 0.92f, 0.84f, 1})
            .Child("Title",
                   [&](UINode& t) {
                     t.At(0, 180)
                         .Size(760, 110)
                         .LocText(titleKey, 60)
                         .BestFit(32, 60)
                         .TextColor({0.25f, 0.15f, 0.05f, 1})
                         .Bind(panel->title);
                   })
            .Child("Close", [&](UINode& b) {
              b.At(0, -160)
                  .Size(360, 130)
                  .Button()
                  .Color({0.2f, 0.55f, 0.9f, 1})
                  .Bind(panel->btnClose)
                  .Child("Label", [](UINode& l) { l.Stretch().LocText("关闭", 52).TextColor(engine::Color::White()); });
            });
      });
  return root.go();
}

}  // namespace Ostrel
