#include "screens/companions/pets/ui_pet.h"

#include "core/ui/popup_frame.h"
#include "core/localization/loc_key.h"

namespace Ostrel {

engine::GameObject* UIPet::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIPet>();
  PopupFrame::Build(root, panel, PopupFrameSpec(900, 620).Card("Background").Title(LocKey("宠物")));
  return root.go();
}

}  // namespace Ostrel
