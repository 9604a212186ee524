/*
 * Describes a reward in a single bubble that is reused from one showing to the next. The three
 * show functions share Prepare, which opens the panel or takes the one already visible, fills it
 * and registers the scale-in; each then only sets the position its own way. A tap on the click
 * mask hides the panel instead of closing it. Tweens are cached under the panel's type and cleared
 * before each showing, on hiding and on closing.
 */
#include "data/popups/ui_owned_tip_bubble.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/tips/bubble_parts.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "data/popups/ui_reward_item.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/layout.h"

namespace Ostrel {

namespace {

constexpr float kBubbleBodyWidth = 640;
constexpr float kCell = 140;
// The width left beside the cell: 640 - 56 - 140 - 24 = 420. The 24 is the gap that both texts add
// to kCell for their x position, so it has to change in all three places together.
constexpr float kTextWidth = kBubbleBodyWidth - 56 - kCell - 24;

// RewardOwnedCount reports a reward without a counter by throwing std::invalid_argument. Only that
// exception becomes 0; others pass through to the caller.
int OwnedCount(const RewardData& reward) {
  // Only items with a counter have an owned amount; anything else shows 0.
  try {
    return reward.RewardOwnedCount();
  } catch (const std::invalid_argument&) {
    return 0;
  }
}

}  // namespace

engine::GameObject* UIOwnedTipBubble::BuildTemplate(engine::GameObject* parent) {
  using engine::ui::TextAnchor;
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIOwnedTipBubble>();
  BubbleParts::ClickMask(root, panel->ClickMask);
  root.Child("Background", [&](UINode& space) {
    // Some nodes are bound twice: to a field declared in this class and to an inherited source
    // field. Both have to point at the same node, so a node that is replaced needs both bindings.
    space.Stretch().Bind(panel->Background).Bind(panel->sourceBackground).Child("ItemContainer", [&](UINode& anchor) {
      // ItemContainer and Item have no size of their own and act as points. Body and tail both
      // hang from Item, so scaling Item moves them as one.
      anchor.Size(0, 0).Bind(panel->ItemContainer).Bind(panel->sourceItem).Child("Item", [&](UINode& item) {
        item.Size(0, 0).Bind(panel->Item);
        item.Child("Bg",
                   [&](UINode& bg) {
                     BubbleParts::Body(bg, kBubbleBodyWidth, {28, 28, 24, 28}, 16);
                     bg.Bind(panel->Bg)
                         .Bind(panel->sourceBg)
                         .Child("Top",
                                [&](UINode& top) {
                                  // The children of Top are placed by anchors, so the row states
                                  // its height itself: one cell, 140.
                                  top.With<engine::ui::LayoutElement>(
                                      [](engine::ui::LayoutElement& e) { e.set_preferredHeight(kCell); });
                                  top.Child("Cell", [&](UINode& c) {
                                    c.Anchor(0, 0.5f).Pivot(0, 0.5f).At(0, 0).Size(kCell, kCell);
                                    UINode cell(UIRewardItem::BuildTemplate(c.go()));
                                    // The cell is built at its native kSize and scaled down or up
                                    // to kCell, which leaves its inner layout untouched.
                                    cell.At(0, 0).Scale(kCell / UIRewardItem::kSize);
                                    cell.Bind(panel->RewardItem);
                                    // The bubble already explains the item: its cell takes no taps.
                                    if (panel->RewardItem && panel->RewardItem->Bg)
                                      panel->RewardItem->Bg->set_raycastTarget(false);
                                  });
                                  top.Child("ItemName", [&](UINode& t) {
                                    t.Anchor(0, 0.5f)
                                        .Pivot(0, 0.5f)
                                        .At(kCell + 24, 34)
                                        .Size(kTextWidth, 64)
                                        .Text("", 40, TextAnchor::MiddleLeft)
                                        .BestFit(24, 40)
                                        .Bold()
                                        .TextColor(BubbleParts::kTitle)
                                        .Bind(panel->ItemName);
                                  });
                                  top.Child("OwnedText", [&](UINode& t) {
                                    t.Anchor(0, 0.5f)
                                        .Pivot(0, 0.5f)
                                        .At(kCell + 24, -34)
                                        .Size(kTextWidth, 56)
                                        .Text("", 32, TextAnchor::MiddleLeft)
                                        .BestFit(20, 32)
                                        .TextColor(BubbleParts::kText)
                                        .Bind(panel->OwnedText);
                                  });
                                })
                         .Child("ItemDes", [&](UINode& t) {
                           // The same 56 as in kTextWidth comes off the body: 640 - 56 = 584.
                           t.Size(kBubbleBodyWidth - 56, 40)
                               .Text("", 30, TextAnchor::UpperLeft)
                               .TextColor(BubbleParts::kText)
                               .Bind(panel->ItemDes);
                         });
                   })
            .Child("Tail", [&](UINode& tail) { BubbleParts::Tail(tail).Bind(panel->Tail).Bind(panel->sourceTail); });
      });
    });
  });
  return root.go();
}

void UIOwnedTipBubble::OnInit(const UIPanelDataPtr& data) {
  UITipBubble::OnInit(data);
  // Null data or a record of another type leaves reward_ as it was. The reward is only stored
  // here; Prepare draws it through Fill.
  if (auto* record = dynamic_cast<UIOwnedTipBubbleData*>(data.get())) reward_ = record->RewardData;
  if (ClickMask) {
    // Shown again without being rebuilt: it must close more than once.
    ClickMask->oneClick = false;
    // The handler captures nothing: it goes through the static ToHide, which looks the panel up by
    // type.
    ClickMask->AddOnClickEvent([] { ToHide(); });
  }
}

// Runs on every showing, also when the visible bubble is reused and OnInit is not called by
// Prepare's path. It must therefore overwrite every text, or parts of the previous reward would
// remain.
void UIOwnedTipBubble::Fill(const RewardData& reward) {
  reward_ = reward;
  if (RewardItem) RewardItem->Init(reward, 1);
  if (ItemName) ItemName->set_text(UtilExtension::AsLocalization(reward.ID));
  if (OwnedText)
    OwnedText->set_text(UtilExtension::AsLocalization("拥有") + ":" + UtilExtension::int2String(OwnedCount(reward)));
  // An empty key clears the text, so the last reward's description does not linger.
  if (ItemDes)
    ItemDes->set_text(reward.LocalizationKey.empty() ? std::string()
                                                     : UtilExtension::AsLocalization(reward.LocalizationKey));
}

UIOwnedTipBubble* UIOwnedTipBubble::Prepare(const RewardData& reward, engine::RectTransform* clickRt) {
  // Comes first so that a scale tween left from the previous showing is dropped before the bubble
  // is set up again.
  TweenCacheHelper::ClearTypeCache<UIOwnedTipBubble>();
  UIManager* ui = GameEntry::UI();
  auto* panel = ui->GetUI<UIOwnedTipBubble>();
  // A panel that is missing or hidden goes through OpenUI with a new record. A visible one is
  // kept, and only Fill and the new position change it.
  if (!panel || !panel->IsShow()) {
    auto record = std::make_shared<UIOwnedTipBubbleData>();
    record->RewardData = reward;
    panel = ui->OpenUI<UIOwnedTipBubble>(UILevel::PopUI, record);
  }
  if (!panel) return nullptr;
  panel->Fill(reward);
  panel->SetItem(clickRt);
  panel->transform()->SetAsLastSibling();
  // The last showing may have been cut off partway through its scale-in, so full size is restored
  // before the caller positions the bubble.
  if (panel->Item) panel->Item->set_localScale(engine::Vec3::One());
  // The panel outlives a single showing. Without this, handlers would pile up, and the third
  // showing would run three of them.
  panel->ClearSetPosEndEvent();
  // Registered before Prepare returns because the caller sets the position afterwards. The item
  // drops to zero scale only then and grows to 1 in 0.25 seconds; the OutBack ease overshoots
  // slightly before settling.
  panel->AddSetPosEndEvent([panel] {
    engine::RectTransform* item = panel->Item;
    if (!item) return;
    item->set_localScale(engine::Vec3::Zero());
    TweenCacheHelper::AsTypeCache<UIOwnedTipBubble>(
        engine::DOScale(item, 1.0f, 0.25f).SetEase(engine::Ease::OutBack).SetUpdate(true));
  });
  return panel;
}

// Prepare has to come first, since it registers the handler for the end of positioning. The result
// is null if the panel could not be opened, and no position is set then.
UIOwnedTipBubble* UIOwnedTipBubble::ToShowByWorldPoint(float x, float y, const RewardData& reward,
                                                       engine::RectTransform* clickRt) {
  UIOwnedTipBubble* panel = Prepare(reward, clickRt);
  if (panel) panel->SetPositionByWorldPoint(x, y);
  return panel;
}

UIOwnedTipBubble* UIOwnedTipBubble::ToShowByScreenPoint(float x, float y, const RewardData& reward,
                                                        engine::RectTransform* clickRt) {
  UIOwnedTipBubble* panel = Prepare(reward, clickRt);
  if (panel) panel->SetPositionByScreenPoint(x, y);
  return panel;
}

UIOwnedTipBubble* UIOwnedTipBubble::ToShow(engine::RectTransform* rect, const RewardData& reward,
                                           engine::RectTransform* clickRt) {
  UIOwnedTipBubble* panel = Prepare(reward, clickRt);
  if (panel) panel->SetPositionByTransform(rect);
  return panel;
}

// Hiding keeps the panel for reuse, which is why Prepare tests IsShow as well as null.
void UIOwnedTipBubble::ToHide() {
  if (UIManager* ui = GameEntry::UI()) ui->HideUI<UIOwnedTipBubble>();
}

void UIOwnedTipBubble::OnHide() {
  UITipBubble::OnHide();
  TweenCacheHelper::ClearTypeCache<UIOwnedTipBubble>();
}

// Clears the cache again, so the tweens are dropped even when the panel closes without having been
// hidden first.
void UIOwnedTipBubble::OnClose() {
  UITipBubble::OnClose();
  TweenCacheHelper::ClearTypeCache<UIOwnedTipBubble>();
}

}  // namespace Ostrel
