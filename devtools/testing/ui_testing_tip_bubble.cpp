/*
 * Shows a test menu's rows in one shared pop-up bubble and keeps them between showings. ToShow
 * drives it: InShowPrevDo gets the panel on screen and has PrevInit fill it, then the bubble is
 * placed, and the end of placing starts the scale animation. Hiding leaves rows and declarations
 * in place for the next showing of the same menu, while closing recycles the rows and forgets the
 * menu. Tweens cached under this class are cleared at the start of a showing, on hide and on
 * close.
 */
#include "devtools/testing/ui_testing_tip_bubble.h"

#include <utility>

#include "core/kernel/game_entry.h"
#include "core/tips/bubble_parts.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/util/util.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"

namespace Ostrel {

namespace {
// The rows are 440 wide, which is this width less two paddings of 20.
constexpr float kBodyWidth = 480;
}

engine::GameObject* UITestingTipBubble::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UITestingTipBubble>();
  BubbleParts::ClickMask(root, panel->ClickMask);
  root.Child("Background", [&](UINode& bgSpace) {
    bgSpace.Stretch().Bind(panel->sourceBackground).Child("Anchor", [&](UINode& anchor) {
      anchor.Size(0, 0).Bind(panel->sourceItem).Child("Item", [&](UINode& item) {
        item.Size(0, 0).Bind(panel->Item);
        item.Child("Bg",
                   [&](UINode& bg) {
                     BubbleParts::Body(bg, kBodyWidth, {20, 20, 16, 16}, 6);
                     // Solid: the menu sits over busy screens.
                     engine::Color solid = BubbleParts::kBody;
                     solid.a = 1;
                     bg.Color(solid);
                     bg.Bind(panel->Bg).Bind(panel->sourceBg);
                   })
            .Child("ItemName",
                   [&](UINode& t) { t.Size(0, 0).Text("", 28).NoRaycast().Active(false).Bind(panel->ItemName); })
            .Child("DesText",
                   [&](UINode& t) { t.Size(0, 0).Text("", 24).NoRaycast().Active(false).Bind(panel->DesText); })
            .Child("Tail", [&](UINode& tail) { BubbleParts::Tail(tail).Bind(panel->Tail).Bind(panel->sourceTail); });
      });
    });
  });
  return root.go();
}

void UITestingTipBubble::OnInit(const UIPanelDataPtr& data) {
  UITipBubble::OnInit(data);
  Init();
}

void UITestingTipBubble::Init() {
  _selfRt = transform();
  _mask = ClickMask ? ClickMask->gameObject()->GetComponent<engine::ui::Image>() : nullptr;
  if (ClickMask) {
    // Hidden and shown again without being rebuilt, so it must close more than once.
    ClickMask->oneClick = false;
    ClickMask->AddOnClickEvent([] { GameEntry::UI()->HideUI<UITestingTipBubble>(); });
  }
}

UITestingTipBubble* UITestingTipBubble::ToShow(engine::RectTransform* anchor, UITestingTipBubbleData data,
                                               engine::RectTransform* item) {
  UITestingTipBubble* bubble = InShowPrevDo(data);
  if (!bubble) return nullptr;
  // The item is set before placing, because the placing may have to move the bubble below it.
  bubble->SetItem(item);
  bubble->SetPositionByTransform(anchor);
  return bubble;
}

UITestingTipBubble* UITestingTipBubble::InShowPrevDo(UITestingTipBubbleData& data) {
  TweenCacheHelper::ClearTypeCache<UITestingTipBubble>();
  UIManager* ui = GameEntry::UI();
  // A bubble on show is used as it is: opening it again would list it twice as a pop-up.
  auto* bubble = ui->GetUI<UITestingTipBubble>();
  if (!bubble || !bubble->IsShow()) bubble = ui->OpenUI<UITestingTipBubble>(UILevel::PopUI);
  if (!bubble) return nullptr;
  // The rows go in before ToShow places the bubble, so that it is placed with its new content.
  PrevInit(bubble, data);
  if (bubble->_mask) engine::DOKill(bubble->_mask);
  bubble->transform()->SetAsLastSibling();
  // A scale tween killed halfway would leave the item at an in-between size, so each showing
  // starts from full scale.
  if (bubble->Item) bubble->Item->set_localScale(engine::Vec3::One());
  // The bubble is reused, so without this each showing would add one more handler and start one
  // more scale tween.
  bubble->ClearSetPosEndEvent();
  bubble->AddSetPosEndEvent([bubble] {
    if (bubble->Item) TweenCacheHelper::AsTypeCache<UITestingTipBubble>(Util::DoScale(bubble->Item));
  });
  return bubble;
}

void UITestingTipBubble::PrevInit(UITestingTipBubble* bubble, UITestingTipBubbleData& data) {
  if (!bubble) return;
  // The same menu keeps its rows, and the fresh list in data is dropped. The test for an empty
  // list is needed because _uiEnum starts as UICarnivalTesting: the first showing of that menu
  // would otherwise count as already built and stay blank.
  if (!bubble->_typeList.empty() && data.EuiTestingButtonEnum == bubble->_uiEnum) return;
  bubble->_typeList.clear();
  bubble->_typeList = std::move(data.TypeList);
  bubble->_uiEnum = data.EuiTestingButtonEnum;
  // Old rows go back before new ones are taken, so the pool can hand them out again and they do
  // not mix with the new menu's rows.
  bubble->RecycleSelf();
  for (const auto& type : bubble->_typeList)
    if (PoolObj* row = type->PushItemTo(bubble->Bg)) bubble->_items.emplace_back(row);
}

void UITestingTipBubble::RecycleSelf() {
  // The references are weak, so a row destroyed elsewhere reads as null here, and one already in
  // its pool is not recycled twice.
  for (const auto& row : _items)
    if (PoolObj* r = row.Get(); r && !r->IsInPool()) r->RecycleSelf();
  _items.clear();
}

void UITestingTipBubble::OnHide() {
  if (_mask) engine::DOKill(_mask);
  TweenCacheHelper::ClearTypeCache<UITestingTipBubble>();
  UITipBubble::OnHide();
}

void UITestingTipBubble::OnClose() {
  RecycleSelf();
  // An empty list makes PrevInit rebuild at the next showing, even for the same menu.
  _typeList.clear();
  TweenCacheHelper::ClearTypeCache<UITestingTipBubble>();
  UITipBubble::OnClose();
}

}  // namespace Ostrel
