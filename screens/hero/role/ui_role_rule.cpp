/*
 * Shows a fixed list of rule paragraphs in a pop-up. BuildTemplate lays the text in once, so
 * OnInit has no content to fill and only starts the opening animation; OnClose ends the tweens
 * before the base class closes.
 */
#include "screens/hero/role/ui_role_rule.h"

#include <string>

#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/ui/popup_frame.h"
#include "core/ui/rule_lines.h"
#include "core/ui/ui_builder.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"

namespace Ostrel {

engine::GameObject* UIRoleRule::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIRoleRule>();
  PopupFrame frame = PopupFrame::Build(
      root, panel,
      PopupFrameSpec(940, 1060).Card("Background").CloseName("CloseButton").Title(LocKey("英雄规则")).MaskCloses());
  frame.mask.Bind(panel->Mask);
  frame.card.Bind(panel->Background);
  frame.Close().Bind(panel->CloseButton);
  RuleLines(frame.card, kRules, 150);
  return root.go();
}

void UIRoleRule::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  PopupFrame::PopIn(this, Mask, Background);
}

void UIRoleRule::OnClose() {
  // The cache is cleared by panel type; tweens that target Mask or the button's transform are then
  // killed object by object, each only if it was bound.
  TweenCacheHelper::ClearTypeCache<UIRoleRule>();
  if (Mask) engine::DOKill(Mask);
  if (CloseButton) engine::DOKill(CloseButton->transform());
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
