#include "hub/events/ui_events.h"

#include "core/localization/loc_key.h"
#include "core/ui/popup_frame.h"

namespace Ostrel {

engine::GameObject* UIEvents::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIEvents>();
  PopupFrame::Build(root, panel, PopupFrameSpec(900, 620).Card("Background").Title(LocKey("活动")));
  return root.go();
}

}  // namespace Ostrel
