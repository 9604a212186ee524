#include "hub/idle_reward/ui_idle_reward.h"

#include "core/localization/loc_key.h"
#include "core/ui/popup_frame.h"

namespace Ostrel {

engine::GameObject* UIIdleReward::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIIdleReward>();
  PopupFrame::Build(root, panel, PopupFrameSpec(900, 620).Card("Background").Title(LocKey("挂机收益")));
  return root.go();
}

}  // namespace Ostrel
