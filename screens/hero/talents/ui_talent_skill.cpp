/*
 * Shows one talent effect in a pop-up: its icon, its localized name and its description.
 * BuildTemplate makes the widget tree and binds its parts to the panel's fields; OnInit later
 * fills those fields from the panel data and starts the pop-in. A tap on the mask asks the UI
 * manager to close the panel, and OnClose stops the tweens before it runs the opener's callback.
 */
#include "screens/hero/talents/ui_talent_skill.h"

#include <string>
#include <utility>

#include "core/atlas/atlas_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/localization/localization_text.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "data/tables/traveler_tables.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"

namespace Ostrel {

engine::GameObject* UITalentSkill::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UITalentSkill>();
  PopupFrame frame = PopupFrame::Build(
      root, panel, PopupFrameSpec(860, 760).Card("Background").Title(LocKey("天赋效果")).NoClose().MaskCatcher());
  frame.mask.Bind(panel->Mask).Bind(panel->CloseMask);
  frame.card.Bind(panel->Background)
      .Child(
          "SkillIcon",
          [&](UINode& i) { i.Anchor(0.5f, 1).At(0, -260).Size(200, 200).Image().NoRaycast().Bind(panel->SkillIcon); })
      .Child("SkillNameText",
             [&](UINode& t) {
               t.Anchor(0.5f, 1)
                   .Pivot(0.5f, 1)
                   .At(0, -380)
                   .Size(700, 80)
                   .LocText("", 52)
                   .BestFit(26, 52)
                   .Bold()
                   .TextColor(kGold)
                   .NoRaycast()
                   .Bind(panel->SkillNameText);
             })
      .Child("SkillEffectText",
             [&](UINode& t) {
               // The last inset of 470 keeps the text below the name, which spans 380 to 460 from
               // the card's top.
               t.Stretch(70, 110, 70, 470)
                   .Text("", 40, engine::ui::TextAnchor::UpperCenter)
                   .BestFit(22, 40)
                   .TextColor(kText)
                   .NoRaycast()
                   .Bind(panel->SkillEffectText);
             })
      .Child("CloseHint", [&](UINode& t) {
        t.Anchor(0.5f, 0)
            .Pivot(0.5f, 0)
            .At(0, 30)
            .Size(700, 60)
            .LocText(LocKey("点击空白处关闭"), 32)
            .BestFit(18, 32)
            .TextColor(kMuted)
            .NoRaycast();
      });
  return root.go();
}

void UITalentSkill::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  Init();
  PopupFrame::PopIn(this, Mask, Background);
}

void UITalentSkill::Init() {
  // Wired before the data check below, so a pop-up without effect data can still be closed.
  if (CloseMask)
    CloseMask->AddOnClickEvent([this] {
      if (UIManager* ui = GameEntry::UI()) ui->CloseUI(this);
    });
  const TalentEffectData* effect = Data()->Data;
  // With no effect the widgets keep what the template gave them.
  if (!effect) return;
  if (SkillIcon)
    if (AtlasManager* atlas = GameEntry::Atlas())
      if (const auto* sprite = atlas->LoadSprite(AtlasType::IconAtlas, effect->IconName)) SkillIcon->set_sprite(sprite);
  if (SkillNameText) SkillNameText->ChangeKey(effect->Name);
  // The description's key is built from the name's key: a name "abc" looks up "abc_描述".
  if (SkillEffectText) SkillEffectText->set_text(UtilExtension::AsLocalization(effect->Name + "_描述"));
}

void UITalentSkill::OnClose() {
  TweenCacheHelper::ClearTypeCache<UITalentSkill>();
  if (Mask) engine::DOKill(Mask);
  if (Background) engine::DOKill(Background);
  // Copied before the base close, so the call below doesn't depend on what that does to the panel
  // data.
  std::function<void()> closed = Data()->CloseEvent;
  UIBaseOf::OnClose();
  // Runs last, so whatever the opener does next starts after this panel's own close work.
  if (closed) closed();
}

}  // namespace Ostrel
