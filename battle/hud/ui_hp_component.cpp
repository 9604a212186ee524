/*
 * Draws a fighter's HP bar and keeps its row of buff icons. BuildHpBar creates the widget tree and
 * binds its parts to the fields; the Draw, trail and rage methods then put values handed to them
 * into those parts, skipping a part that is not bound. Buff icons come from the pool, and Buffs
 * lists the ones this bar has to give back.
 */
#include "battle/hud/ui_hp_component.h"

#include <algorithm>

#include "battle/hud/ui_buff_info.h"
#include "battle/sim/buff_data.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/pool/pool_manager.h"
#include "core/ui/ui_builder.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween_widgets.h"

namespace Ostrel {

namespace {

constexpr float kBarWidth = 260;
constexpr float kBarHeight = 30;

}  // namespace

UIHpComponent* UIHpComponent::BuildHpBar(UINode& node, bool hero) {
  using Fill = engine::ui::Image::FillMethod;
  auto* bar = node.Add<UIHpComponent>();
  const engine::Color fill = hero ? engine::Color{0.36f, 0.84f, 0.31f, 1} : engine::Color{0.9f, 0.25f, 0.22f, 1};
  node.Size(kBarWidth, kBarHeight + 50);
  node.Child("Back",
             [&](UINode& n) {
               n.Anchor(0.5f, 1)
                   .Pivot(0.5f, 1)
                   .Size(kBarWidth + 8, kBarHeight + 8)
                   .Image()
                   .Color({0.1f, 0.1f, 0.12f, 0.9f});
               n.NoRaycast();
             })
      .Child(
          "DMG",
          [&](UINode& n) {
            // DMG, Shield and Hp have the same rectangle and overlap, so the order in which these
            // children are created matters. The trail and the shield start empty, HP starts full.
            n.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -4).Size(kBarWidth, kBarHeight).Image().Filled(Fill::Horizontal, 0);
            n.Color({1, 0.93f, 0.75f, 1}).NoRaycast().Bind(bar->imgDMG);
          })
      .Child(
          "Shield",
          [&](UINode& n) {
            n.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -4).Size(kBarWidth, kBarHeight).Image().Filled(Fill::Horizontal, 0);
            n.Color({0.85f, 0.93f, 1, 1}).NoRaycast().Bind(bar->imgShield);
          })
      .Child(
          "Hp",
          [&](UINode& n) {
            n.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -4).Size(kBarWidth, kBarHeight).Image().Filled(Fill::Horizontal, 1);
            n.Color(fill).NoRaycast().Bind(bar->imgHp);
          })
      .Child("HpText",
             [&](UINode& n) {
               n.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -2).Size(kBarWidth, kBarHeight + 4).Text("0", 28).Bold();
               n.NoRaycast().Bind(bar->txtHp);
             })
      .Child("Rage",
             [&](UINode& n) {
               // Offsets count down from the top edge: the rage plate covers 40 to 54, and the
               // buff row starts at 60.
               n.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -kBarHeight - 10).Size(kBarWidth + 8, 14).Image();
               n.Color({0.1f, 0.1f, 0.12f, 0.9f}).NoRaycast();
               n.Child("Fill", [&](UINode& f) {
                 f.Stretch(2, 2, 2, 2).Image().Filled(Fill::Horizontal, 0).Color({1, 0.78f, 0.1f, 1}).NoRaycast();
                 f.Bind(bar->imgRage);
               });
             })
      .Child("Buffs", [&](UINode& n) {
        n.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -kBarHeight - 30).Size(kBarWidth, 48).HLayout(4).KeepChildSizes();
        n.Bind(bar->BuffContent);
      });
  return bar;
}

void UIHpComponent::DrawHpText(float curHp) {
  if (txtHp) txtHp->set_text(UtilExtension::float2String(curHp));
}

void UIHpComponent::DrawFills(Fills fills) {
  if (imgHp) imgHp->set_fillAmount(fills.hp);
  if (imgShield) imgShield->set_fillAmount(fills.shield);
}

// The tween has to end first, or its next step would overwrite the 0.
void UIHpComponent::StopTrail() {
  _dmgTweener.Kill();
  if (imgDMG) imgDMG->set_fillAmount(0);
}

void UIHpComponent::PlayTrail(float from, float to) {
  if (!imgDMG) return;
  imgDMG->set_fillAmount(from);
  // The handle is kept so that StopTrail and OnDestroy can end the tween early.
  _dmgTweener = engine::DOFillAmount(imgDMG, to, 0.15f).SetEase(engine::Ease::Linear);
}

void UIHpComponent::DrawRage(float fill) {
  if (imgRage) imgRage->set_fillAmount(fill);
}

// imgRage is the fill inside the dark plate, so switching its parent hides or shows both.
void UIHpComponent::ShowRageBar(bool shown) {
  if (imgRage && imgRage->transform()->parent()) imgRage->transform()->parent()->gameObject()->SetActive(shown);
}

// Records are matched by address, not by content: the same record again only refreshes its icon,
// while an equal but separate record gets an icon of its own. If the pool yields no icon, nothing
// is listed.
void UIHpComponent::AddBuff(BuffData* data) {
  if (!data) return;
  for (UIBuffInfo* icon : Buffs)
    if (icon->Data == data) {
      icon->RefreshCount();
      return;
    }
  auto* icon = GameEntry::Pool()->CreateObj<UIBuffInfo>(BuffContent);
  if (!icon) return;
  icon->Init(data);
  Buffs.push_back(icon);
}

void UIHpComponent::RemoveBuff(BuffData* data) {
  auto it = std::find_if(Buffs.begin(), Buffs.end(), [data](UIBuffInfo* icon) { return icon->Data == data; });
  if (it == Buffs.end()) return;
  // The pointer is saved before erase, which invalidates the iterator. The icon leaves the list
  // before it is recycled, so Buffs does not keep one that is back in the pool.
  UIBuffInfo* icon = *it;
  Buffs.erase(it);
  icon->RecycleSelf();
}

// A listed icon may meanwhile lie in the pool or serve another bar. Checking its state and its
// parent keeps this bar from recycling it a second time or taking it from its new place; the list
// is emptied either way.
void UIHpComponent::ClearBuffs() {
  // Icons given back with their fighter are no longer this bar's.
  for (UIBuffInfo* icon : Buffs)
    if (icon->IsActive && !icon->IsInPool() && icon->transform()->parent() == BuffContent) icon->RecycleSelf();
  Buffs.clear();
}

// The tween writes to imgDMG and must not outlive the bar.
void UIHpComponent::OnDestroy() { _dmgTweener.Kill(); }

}  // namespace Ostrel
