#include "screens/hero/role/ui_role.h"

#include "core/localization/loc_key.h"
#include "core/ui/popup_frame.h"

namespace Ostrel {

engine::GameObject* UIRole::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIRole>();
  PopupFrame::Build(root, panel, PopupFrameSpec(900, 620).Card("Background").Title(LocKey("英雄")));
  return root.go();
}

}  // namespace Ostrel
