#include "flow/standins/ui_shop_draw.h"

#include <string>

#include "core/localization/loc_key.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"

namespace Ostrel {

engine::GameObject* UIShopDraw::BuildTemplate(engine::GameObject* parent) {
  // Until the draw results come, the pop-up says what it is.
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIShopDraw>();
  PopupFrame::Build(root, panel, PopupFrameSpec(900, 620).Card("Background").Title(LocKey("商店")));
  return root.go();
}

}  // namespace Ostrel
