/*
 * Closes a panel through the UI manager, and builds the blue labelled button whose tap does that.
 */
#include "flow/standins/standin_widgets.h"

#include "core/kernel/game_entry.h"
#include "core/ui/ui_manager.h"

namespace Ostrel::StandInWidgets {

void CloseSelf(UIBase* panel) {
  if (UIManager* ui = GameEntry::UI()) ui->CloseUI(panel);
}

// Sets the size but no position: the caller places the node before or after this call.
void CloseButton(UINode& n, UIBase* panel, MyButton*& field, std::string_view labelKey) {
  n.Size(360, 130)
      .Button()
      .Color(kButtonBlue)
      .Bind(field)
      .OnClick([panel] { CloseSelf(panel); })
      .Child("Label", [labelKey](UINode& l) {
        l.Stretch().LocText(labelKey, 52).NoRaycast().TextColor(engine::Color::White());
      });
}

}  // namespace Ostrel::StandInWidgets
