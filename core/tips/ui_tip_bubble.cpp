/*
 * Places a bubble over several frames. The three SetPosition calls form a chain from transform to
 * world point to screen point, and the last one moves the anchor and starts the SetBgPosition
 * routine. That routine hides the contents, lets the layout settle, measures the body against the
 * screen, shifts or flips it, then shows it and runs the callbacks. Closing stops the routine and
 * drops the callbacks.
 */
#include "core/tips/ui_tip_bubble.h"

#include <algorithm>
#include <utility>

#include "core/util/util.h"
#include "core/widgets/ui_re_build_layout.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"

namespace Ostrel {

namespace {
constexpr float kReferenceWidth = 1080;
}

void UITipBubble::SetPositionByTransform(engine::RectTransform* transform) {
  if (!transform) return;
  const engine::Vec3 p = transform->position();
  SetPositionByWorldPoint(p.x, p.y);
}

void UITipBubble::SetPositionByWorldPoint(float x, float y) {
  const engine::Vec2 screen = Util::WorldPointToScreenPoint({x, y, 0});
  SetPositionByScreenPoint(screen.x, screen.y);
}

void UITipBubble::SetPositionByScreenPoint(float x, float y) {
  if (!sourceBackground || !sourceItem) return;
  _targetPoint = Util::ScreenPointToUILocalPoint(sourceBackground, {x, y});
  sourceItem->set_localPosition({_targetPoint.x, _targetPoint.y, 0});
  // A new request replaces a placement still running.
  placing_routine_.Stop();
  placing_routine_ = engine::StartRoutine(this, SetBgPosition());
}

// Ids count up and are not reset when the list is cleared, so an old id cannot remove a callback
// added later.
int UITipBubble::AddSetPosEndEvent(std::function<void()> callback) {
  const int id = nextCallback_++;
  _onSetPosEnd.push_back({id, std::move(callback)});
  return id;
}

void UITipBubble::RemoveSetPosEndEvent(int id) {
  _onSetPosEnd.erase(
      std::remove_if(_onSetPosEnd.begin(), _onSetPosEnd.end(), [id](const Callback& c) { return c.id == id; }),
      _onSetPosEnd.end());
}

void UITipBubble::SetVisible(bool visible) {
  if (!sourceBackground) return;
  // Each image and text at once; a group keeps the alphas the layout gave them.
  auto* group = sourceBackground->gameObject()->GetOrAddComponent<engine::ui::CanvasGroup>();
  group->set_alpha(visible ? 1 : 0);
}

void UITipBubble::RebuildBody() {
  if (!sourceBg) return;
  if (auto* rebuild = sourceBg->gameObject()->GetComponent<UIReBuildLayout>()) rebuild->ReBuildLayout();
}

// The result is relative to the anchor, the space the body and tail are positioned in, so it
// depends on where sourceItem is at the time of the call.
float UITipBubble::ScreenXToLocal(float screenX) const {
  return Util::ScreenPointToUILocalPoint(sourceItem, {screenX, 0}).x;
}

engine::Routine UITipBubble::SetBgPosition() {
  placing_ = true;
  flipped_ = false;
  SetVisible(false);
  co_await engine::NextFrame();
  RebuildBody();
  co_await engine::NextFrame();
  // The parts are checked after the waits, before the first measurement; leaving here runs no
  // callbacks.
  if (!sourceBg || !sourceTail || !sourceItem) {
    placing_ = false;
    co_return;
  }

  const float tailHeight = sourceTail->rect().height;
  const float tailWidth = sourceTail->rect().width;
  sourceTail->set_anchoredPosition({0, 0});
  sourceTail->set_localScale(engine::Vec3::One());
  float bodyHeight = sourceBg->rect().height;
  // Leaves room for the tail between the point and the body. With a body 200 high and a tail of
  // 20, the centre goes to 120 and the body spans 20 to 220.
  sourceBg->set_anchoredPosition({0, bodyHeight * 0.5f + tailHeight});

  const auto corners = sourceBg->GetWorldCorners();
  const engine::Vec2 bottomLeft = Util::UIPointToScreenPoint(corners[0]);
  const engine::Vec2 topRight = Util::UIPointToScreenPoint(corners[2]);
  const float left = bottomLeft.x, right = topRight.x, top = topRight.y;
  const engine::ui::Camera& camera = engine::ui::Camera::ui();
  const float screenWidth = camera.pixelWidth(), screenHeight = camera.pixelHeight();
  // Screen pixels per layout unit: a screen 720 pixels wide gives about 0.67.
  const float wRate = screenWidth / kReferenceWidth;

  co_await engine::NextFrame();
  RebuildBody();
  co_await engine::NextFrame();

  const float bodyWidth = sourceBg->rect().width;
  bodyHeight = sourceBg->rect().height;
  engine::Vec2 body = sourceBg->anchoredPosition();
  engine::Vec2 tail = sourceTail->anchoredPosition();
  if (left < 0) {
    // Puts the body's left edge on the screen's edge: a body 410 wide at rate 2/3 gets its centre
    // about 137 pixels in. The tail moves only as far as its own limit, to stay near the point.
    body.x = ScreenXToLocal(bodyWidth * 0.5f * wRate);
    tail.x = std::max(tail.x, ScreenXToLocal((tailWidth + 10) * wRate));
  } else if (right > screenWidth) {
    body.x = ScreenXToLocal(screenWidth - bodyWidth * 0.5f * wRate);
    tail.x = std::min(tail.x, ScreenXToLocal(screenWidth - (tailWidth - 10) * wRate));
  }
  if (top > screenHeight) {
    flipped_ = true;
    body.y = -(bodyHeight * 0.5f) - tailHeight;
    if (engine::RectTransform* item = itemRt.Get(); item && sourceBackground) {
      // Mirrors the point across the item in sourceBackground's space: an item at 100 and a point
      // at 150 give 50. Only y changes, so the x values worked out above still hold.
      const float itemY = sourceBackground->InverseTransformPoint(item->position()).y;
      _targetPoint.y = 2 * itemY - _targetPoint.y;
      sourceItem->set_localPosition({_targetPoint.x, _targetPoint.y, 0});
    }
    sourceTail->set_localScale({1, -1, 1});
  }
  sourceBg->set_anchoredPosition(body);
  sourceTail->set_anchoredPosition(tail);

  co_await engine::NextFrame();
  RebuildBody();
  co_await engine::NextFrame();

  bodyHeight = sourceBg->rect().height;
  body = sourceBg->anchoredPosition();
  // Uses the height read after the last rebuild, which may differ from the earlier one. Unflipped,
  // a body centred at 120 and 200 high puts the tail at 20, its lower edge.
  tail.y = flipped_ ? body.y + bodyHeight * 0.5f + tailHeight * 0.3f : body.y - bodyHeight * 0.5f;
  sourceTail->set_anchoredPosition(tail);

  SetVisible(true);
  placing_ = false;
  // Iterates over a copy, because a callback may add, remove or clear callbacks and so invalidate
  // the list.
  const std::vector<Callback> callbacks = _onSetPosEnd;
  for (const Callback& c : callbacks)
    if (c.fn) c.fn();
}

void UITipBubble::OnClose() {
  UIBase::OnClose();
  placing_routine_.Stop();
  _onSetPosEnd.clear();
}

}  // namespace Ostrel
