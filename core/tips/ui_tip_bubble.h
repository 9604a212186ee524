#pragma once
// Base of the positioned bubbles: anchors a bubble at a point, puts its body
// above the point with the tail pointing at it, keeps the body on screen,
// flips it below the point when it would leave the top (mirroring the anchor
// across the tapped item when there is one), and shows everything at once
// when placement ends. Placement takes a few frames, because the body's
// layout is rebuilt between the steps; until it ends the bubble is invisible.
//
// A bubble's template has: sourceBackground (the space points are converted
// into; its contents are hidden while placing), sourceItem under it (the
// anchor), and the body (sourceBg, with a UIReBuildLayout) and the tail
// (sourceTail, pivot at its top centre) under the anchor.
#include <functional>
#include <vector>

#include "core/ui/ui_base.h"
#include "engine/core/math.h"
#include "engine/routine/routine.h"

namespace engine {
class RectTransform;
}

namespace Ostrel {

class UIReBuildLayout;

class UITipBubble : public UIBase {
 public:
  engine::RectTransform* sourceItem = nullptr;
  engine::RectTransform* sourceBackground = nullptr;
  engine::RectTransform* sourceBg = nullptr;
  engine::RectTransform* sourceTail = nullptr;
  engine::Weak<engine::RectTransform> itemRt;
  engine::Vec2 _targetPoint;

  void SetPositionByTransform(engine::RectTransform* transform);
  void SetPositionByWorldPoint(float x, float y);
  void SetPositionByScreenPoint(float x, float y);
  // The tapped item's rectangle (null: none).
  void SetItem(engine::RectTransform* item) { itemRt = item; }

  int AddSetPosEndEvent(std::function<void()> callback);
  void RemoveSetPosEndEvent(int id);
  void ClearSetPosEndEvent() { _onSetPosEnd.clear(); }

  // Placement is running (the bubble is hidden meanwhile).
  bool IsPlacing() const { return placing_; }
  // The last placement put the body below the point.
  bool IsFlipped() const { return flipped_; }

  void OnClose() override;

 protected:
  engine::Routine SetBgPosition();

 private:
  void SetVisible(bool visible);
  void RebuildBody();
  float ScreenXToLocal(float screenX) const;

  struct Callback {
    int id;
    std::function<void()> fn;
  };
  std::vector<Callback> _onSetPosEnd;
  int nextCallback_ = 1;
  engine::RoutineHandle placing_routine_;
  bool placing_ = false;
  bool flipped_ = false;
};

}  // namespace Ostrel
