/*
 * Builds the rules popup from a framed card and the kRules text keys, pops it in when opened, and
 * on closing ends its tweens and drops the close button's listeners.
 */
#include "shop/gacha/ui_gacha_rule.h"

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

engine::GameObject* UIGachaRule::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIGachaRule>();
  PopupFrame frame = PopupFrame::Build(
      root, panel,
      PopupFrameSpec(940, 960).Card("Background").CloseName("CloseButton").Title(LocKey("扭蛋规则")).MaskCloses());
  frame.mask.Bind(panel->Mask);
  frame.card.Bind(panel->Background);
  frame.Close().Bind(panel->CloseButton);
  RuleLines(frame.card, kRules, 120);
  return root.go();
}

void UIGachaRule::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  PopupFrame::PopIn(this, Mask, Background);
}

void UIGachaRule::OnClose() {
  UIBaseOf::OnClose();
  TweenCacheHelper::ClearTypeCache<UIGachaRule>();
  // The popup can be closed while it is still popping in, so tweens on the mask and the button are
  // ended here as well as those filed under the panel's type.
  if (Mask) engine::DOKill(Mask);
  if (CloseButton) {
    CloseButton->onClick().RemoveAllListeners();
    engine::DOKill(CloseButton->transform());
  }
}

}  // namespace Ostrel
