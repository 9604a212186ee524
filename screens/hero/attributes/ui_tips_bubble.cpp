/*
 * Fills, places, sizes and animates one reusable bubble. Each Init activates the object, puts the
 * content at the tapped height, sets both texts, fits the width and then the height, and starts
 * the opening pop; a press on the object deactivates it again. Width comes before height because
 * the description wraps inside it. The pop is kept in a tween cache keyed by the type, emptied
 * before a new pop and on destruction.
 */
#include "screens/hero/attributes/ui_tips_bubble.h"

#include <algorithm>

#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/tips/bubble_parts.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_text.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/camera.h"
#include "engine/ui/event_system.h"
#include "screens/hero/attributes/ui_attributes.h"

namespace Ostrel {

namespace {
constexpr float kTopBarHeight = 64;
constexpr float kPadding = 24;
}  // namespace

void UITipsBubble::Init(engine::Vec2 screenPoint, std::string_view top, std::string_view des) {
  // One-time setup: repeating it would add another close listener at each opening.
  if (!initialized_) {
    initialized_ = true;
    auto* trigger = gameObject()->GetOrAddComponent<engine::ui::EventTrigger>();
    trigger->AddListener(engine::ui::EventKind::PointerDown, [this](engine::ui::PointerEventData&) { DoClose(); });
    transform()->set_anchoredPosition({0, 0});
    if (UIManager* ui = GameEntry::UI()) sheet_ = ui->GetUI<UIAttributes>();
  }
  gameObject()->SetActive(true);
  if (contentRectTransform) {
    const float screenWidth = engine::ui::Camera::ui().pixelWidth();
    engine::Vec2 local;
    // The x passed in is the screen's centre. Half the sheet's width is then taken off, so a sheet
    // 600 wide puts the content 300 left of centre.
    engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(
        transform(), {screenWidth * 0.5f, screenPoint.y}, &engine::ui::Camera::ui(), local);
    const UIAttributes* sheet = sheet_.Get();
    const float sheetWidth = sheet && sheet->Background ? sheet->Background->rect().width : 0;
    local.x -= sheetWidth * 0.5f;
    contentRectTransform->set_localPosition({local.x, local.y, 0});
  }
  if (txtTop) txtTop->set_text(UtilExtension::AsLocalization(top));
  if (txtDes) txtDes->set_text(UtilExtension::AsLocalization(des));
  if (enableAdaptiveWidth) AdaptiveWidth();
  FitHeight();
  DoOpen();
}

void UITipsBubble::AdaptiveWidth() {
  const float desSize = txtDes ? txtDes->fontSize() : 0;
  const float topSize = txtTop ? txtTop->fontSize() : 0;
  // The title counts in full, the description at 0.34. With 60 units at size 30 it gives 612, plus
  // 80 is 692, clamped to 645 by default.
  float c = static_cast<float>(BubbleParts::TextUnits(txtDes ? txtDes->text() : "")) * desSize * 0.34f;
  const float byTop = static_cast<float>(BubbleParts::TextUnits(txtTop ? txtTop->text() : "")) * topSize;
  if (byTop > c) c = byTop;
  c += 80;
  const float width = std::clamp(c, minWidth, maxWidth);
  if (backgroundRectTransform) backgroundRectTransform->SetSizeWithCurrentAnchors(0, width);
  if (topBarRectRectTransform) topBarRectRectTransform->SetSizeWithCurrentAnchors(0, width - 60);
}

void UITipsBubble::FitHeight() {
  // The description wraps inside the body; the body grows to hold it.
  if (!backgroundRectTransform || !txtDes) return;
  const float width = backgroundRectTransform->rect().width;
  engine::RectTransform* des = txtDes->transform();
  des->SetSizeWithCurrentAnchors(0, width - 2 * kPadding);
  // Measured after the width is set, since wrapping decides it; the lower bound keeps room for a
  // row when the text is empty.
  const float desHeight = std::max(txtDes->preferredHeight(), txtDes->fontSize() * 1.2f);
  des->SetSizeWithCurrentAnchors(1, desHeight + 4);
  backgroundRectTransform->SetSizeWithCurrentAnchors(1, kPadding + kTopBarHeight + 16 + desHeight + 4 + kPadding);
}

void UITipsBubble::DoOpen() {
  if (!contentRectTransform) return;
  TweenCacheHelper::ClearTypeCache<UITipsBubble>();
  contentRectTransform->set_localScale(engine::Vec3::One());
  engine::Tween s = engine::Tweens::Sequence();
  s.Append(engine::DOScale(contentRectTransform, 1.1f, 0.125f))
      .Append(engine::DOScale(contentRectTransform, 1.0f, 0.125f));
  TweenCacheHelper::AsTypeCache<UITipsBubble>(s);
}

void UITipsBubble::DoClose() { gameObject()->SetActive(false); }

void UITipsBubble::OnDestroy() { TweenCacheHelper::ClearTypeCache<UITipsBubble>(); }

}  // namespace Ostrel
