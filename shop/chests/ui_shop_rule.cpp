/*
 * Builds the shop rules pop-up on the shared pop-up frame, lists kRules in its card, and plays the
 * pop-in when it opens.
 */
#include "shop/chests/ui_shop_rule.h"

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

engine::GameObject* UIShopRule::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIShopRule>();
  PopupFrame frame = PopupFrame::Build(
      root, panel,
      PopupFrameSpec(940, 1100).Card("Background").CloseName("CloseButton").Title(LocKey("商店规则")).MaskCloses());
  frame.mask.Bind(panel->Mask);
  frame.card.Bind(panel->Background);
  frame.Close().Bind(panel->CloseButton);
  RuleLines(frame.card, kRules, 200);
  return root.go();
}

void UIShopRule::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  PopupFrame::PopIn(this, Mask, Background);
}

// The close can come while the pop-in is still running, so its tweens are ended before the base
// class closes the panel; left alive they would go on driving its mask and card.
void UIShopRule::OnClose() {
  TweenCacheHelper::ClearTypeCache<UIShopRule>();
  if (CloseButton) engine::DOKill(CloseButton->transform());
  if (Mask) engine::DOKill(Mask);
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
