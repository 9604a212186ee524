#include "screens/hero/inventory/ui_inventory.h"

#include "core/localization/loc_key.h"
#include "core/ui/popup_frame.h"

namespace Ostrel {

engine::GameObject* UIInventory::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIInventory>();
  PopupFrame::Build(root, panel, PopupFrameSpec(900, 620).Card("Background").Title(LocKey("背包")));
  return root.go();
}

}  // namespace Ostrel
