#include "hub/popups/ui_shortfall_popup.h"

#include <string>

#include "core/kernel/game_entry.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"

namespace Ostrel {

void UIShortfallPopup::OnInit(const UIPanelDataPtr& data) {
  UIBase::OnInit(data);
  if (btnClose) btnClose->onClick().AddListener([this] { GameEntry::UI()->CloseUI(this); });
}

void UIShortfallPopup::BuildParts(UINode& root, UIShortfallPopup* panel, std::string_view titleKey) {
  auto frame = PopupFrame::Build(root, panel,
                                 PopupFrameSpec(860, 560)
                                     .Card("Body")
                                     .Sprite("Img_popup_bg")
                                     .CardColor({0.96f, 0.92f, 0.84f, 1})
                                     .NoInset()
                                     .NoTitle()
                                     .NoClose());
  frame.card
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
}

}  // namespace Ostrel
