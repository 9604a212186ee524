/*
 * Builds the bubble's widgets, sizes them to the two texts and leaves the positioning to
 * UITipBubble. ToShowByWorldPosition reuses the panel when it is on show and opens it otherwise,
 * then stores the data, fills in the texts and starts placement, in that order, because placement
 * measures the filled body. The scale motion waits for the end of placement, some frames after the
 * call has returned. Hiding and closing both clear the tween cache kept under this panel type.
 */
#include "core/tips/ui_des_tip_bubble.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/kernel/game_entry.h"
#include "core/tips/bubble_parts.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/util/util.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "core/widgets/ui_re_build_layout.h"
#include "engine/ui/layout.h"

namespace Ostrel {

engine::GameObject* UIDesTipBubble::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIDesTipBubble>();
  BubbleParts::ClickMask(root, panel->ClickMask);
  root.Child("Background", [&](UINode& bgSpace) {
    bgSpace.Stretch().Bind(panel->sourceBackground).Child("Anchor", [&](UINode& anchor) {
      // The anchor has no size, so its position is the target point itself, and the body and tail
      // are laid out relative to that point.
      anchor.Size(0, 0).Bind(panel->sourceItem).Child("Item", [&](UINode& item) {
        item.Size(0, 0).Bind(panel->Item);
        item.Child("Bg",
                   [&](UINode& bg) {
                     BubbleParts::Body(bg, kMaxTextWidth + kBodyPadding, {30, 30, 22, 28}, 14);
                     // Two fields share this rectangle: Fill sets its width through Bg, while the
                     // base class measures and moves it through sourceBg.
                     bg.Bind(panel->Bg)
                         .Bind(panel->sourceBg)
                         .Child("TopBarContainer",
                                [&](UINode& c) {
                                  c.Size(kMaxTextWidth, 56)
                                      .Bind(panel->TopBarContainer)
                                      .With<engine::ui::LayoutElement>(
                                          [](engine::ui::LayoutElement& e) { e.set_preferredHeight(56); })
                                      .Child("TopBar", [&](UINode& bar) {
                                        bar.Size(kMaxTextWidth, 56)
                                            .Image()
                                            .Color(BubbleParts::kTitleBar)
                                            .NoRaycast()
                                            .Bind(panel->TopBar)
                                            .Child("ItemName", [&](UINode& t) {
                                              t.Stretch(12, 0, 12, 0)
                                                  .Text("", 32)
                                                  .Bold()
                                                  .TextColor(BubbleParts::kTitle)
                                                  .Bind(panel->ItemName);
                                            });
                                      });
                                })
                         .Child("DesText", [&](UINode& t) {
                           t.Size(kMaxTextWidth, 40)
                               .Text("", 28, engine::ui::TextAnchor::UpperLeft)
                               .TextColor(BubbleParts::kText)
                               .Bind(panel->DesText);
                         });
                   })
            .Child("Tail", [&](UINode& tail) { BubbleParts::Tail(tail).Bind(panel->Tail).Bind(panel->sourceTail); });
      });
    });
  });
  return root.go();
}

// Takes the wider of the two texts, counted as font size times text units, and caps it at
// kMaxTextWidth. At sizes 28 and 32, a description of 10 units gives 280 and a name of 8 gives
// 256, so the result is 280; a name of 11 gives 352 and is cut to 350.
float UIDesTipBubble::TextWidthFor(std::string_view name, std::string_view des) const {
  const float desSize = DesText ? DesText->fontSize() : 28;
  const float nameSize = ItemName ? ItemName->fontSize() : 32;
  float w = desSize * static_cast<float>(std::min<std::size_t>(BubbleParts::TextUnits(des), 15));
  const float byName = nameSize * static_cast<float>(BubbleParts::TextUnits(name));
  if (byName > w) w = byName;
  return std::min(w, kMaxTextWidth);
}

void UIDesTipBubble::OnInit(const UIPanelDataPtr& data) {
  UITipBubble::OnInit(data);
  // A null record, or one of another type, leaves data_ as it is.
  if (auto* record = dynamic_cast<UIDesTipBubbleData*>(data.get())) data_ = *record;
  // Hidden and shown again without being rebuilt, so it must close more than once.
  if (ClickMask) {
    ClickMask->oneClick = false;
    ClickMask->AddOnClickEvent([] { GameEntry::UI()->HideUI<UIDesTipBubble>(); });
  }
}

void UIDesTipBubble::Fill() {
  if (ItemName) ItemName->set_text(data_.Name);
  if (DesText) DesText->set_text(data_.Des);
  const float w = TextWidthFor(data_.Name, data_.Des);
  // ItemName needs no width of its own, since it stretches inside TopBar. The body's height is
  // settled later, by the layout rebuilds during placement.
  for (engine::RectTransform* r : {TopBar, TopBarContainer, DesText ? DesText->transform() : nullptr})
    if (r) r->SetSizeWithCurrentAnchors(0, w);
  if (Bg) Bg->SetSizeWithCurrentAnchors(0, w + kBodyPadding);
}

UIDesTipBubble* UIDesTipBubble::ToShowByWorldPosition(float x, float y, engine::RectTransform* item,
                                                      UIDesTipBubbleData data) {
  TweenCacheHelper::ClearTypeCache<UIDesTipBubble>();
  UIManager* ui = GameEntry::UI();
  auto* panel = ui->GetUI<UIDesTipBubble>();
  // The record gets a copy because data is moved into data_ below. That move also serves a panel
  // already on show, for which OpenUI is not called.
  if (!panel || !panel->IsShow())
    panel = ui->OpenUI<UIDesTipBubble>(UILevel::PopUI, std::make_shared<UIDesTipBubbleData>(data));
  if (!panel) return nullptr;
  panel->data_ = std::move(data);
  panel->SetItem(item);
  panel->Fill();
  panel->transform()->SetAsLastSibling();
  // Placement measures the body's corners on screen, so Item must be at full size and not partway
  // through an earlier scale motion.
  if (panel->Item) panel->Item->set_localScale(engine::Vec3::One());
  // Callbacks stay registered after a placement ends, so without this each further show would add
  // one more scale motion.
  panel->ClearSetPosEndEvent();
  panel->AddSetPosEndEvent([panel] {
    if (panel->Item) TweenCacheHelper::AsTypeCache<UIDesTipBubble>(Util::DoScale(panel->Item));
  });
  panel->SetPositionByWorldPoint(x, y);
  return panel;
}

void UIDesTipBubble::OnHide() {
  UITipBubble::OnHide();
  TweenCacheHelper::ClearTypeCache<UIDesTipBubble>();
}

void UIDesTipBubble::OnClose() {
  UITipBubble::OnClose();
  TweenCacheHelper::ClearTypeCache<UIDesTipBubble>();
}

}  // namespace Ostrel
