#include "screens/companions/artifacts/ui_artifact.h"

#include "core/localization/loc_key.h"
#include "core/ui/popup_frame.h"

namespace Ostrel {

engine::GameObject* UIArtifact::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIArtifact>();
  PopupFrame::Build(root, panel, PopupFrameSpec(900, 620).Card("Background").Title(LocKey("神器")));
  return root.go();
}

}  // namespace Ostrel
