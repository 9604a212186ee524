/*
 * Builds the rules pop-up from a fixed card size, a title and the kRules lines, pops it in on
 * init, and drops its tweens and button listeners on close.
 */
#include "hub/carnival/ui_carnival_rule.h"

#include <string>

#include "core/ui/popup_frame.h"
#include "core/ui/rule_lines.h"
#include "core/ui/ui_builder.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"

namespace Ostrel {

engine::GameObject* UICarnivalRule::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  // Added before the frame, which takes the panel as an argument, and before the Bind calls that
  // fill its fields.
  auto* panel = root.Add<UICarnivalRule>();
  PopupFrame frame = PopupFrame::Build(
      root, panel, PopupFrameSpec(940, 1000).Card("Background").CloseName("CloseButton").Title(LocKey("嘉年华规则")));
  frame.mask.Bind(panel->Mask);
  frame.card.Bind(panel->Background);
  frame.Close().Bind(panel->CloseButton);
  RuleLines(frame.card, kRules, 170);
  return root.go();
}

void UICarnivalRule::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  PopupFrame::PopIn(this, Mask, Background);
}

void UICarnivalRule::OnClose() {
  // Tweens end before the base closes the panel, as they would otherwise go on moving the mask and
  // button.
  TweenCacheHelper::ClearTypeCache<UICarnivalRule>();
  if (Mask) engine::DOKill(Mask);
  if (CloseButton) {
    CloseButton->onClick().RemoveAllListeners();
    engine::DOKill(CloseButton->transform());
  }
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
