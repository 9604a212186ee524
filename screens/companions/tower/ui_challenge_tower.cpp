#include "screens/companions/tower/ui_challenge_tower.h"

#include "core/ui/popup_frame.h"
#include "core/localization/loc_key.h"

namespace Ostrel {

engine::GameObject* UIChallengeTower::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIChallengeTower>();
  PopupFrame::Build(root, panel, PopupFrameSpec(900, 620).Card("Background").Title(LocKey("挑战之塔")));
  return root.go();
}

}  // namespace Ostrel
