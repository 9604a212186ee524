#include "run/events/event_button.h"

#include <utility>

#include "engine/tween/tween_transform.h"

namespace Ostrel {

bool EventButton::Click(std::function<void()> onComplete) {
  if (!_isShow) return false;
  if (objDoing) objDoing->SetActive(true);
  if (!click) {
    if (onComplete) onComplete();
    return true;
  }
  engine::DOLocalMoveY(click, kFaceDownY, 0.1f).SetEase(engine::Ease::Linear).OnComplete([f = std::move(onComplete)] {
    if (f) f();
  });
  return true;
}

// A show or hide under way is finished, not dropped, by the next one: its
// end carries a step of the run (the input unlocked, the next button shown).
void EventButton::Hide(float duration, std::function<void()> onComplete) {
  if (rect) engine::DOKill(rect, true);
  _isShow = false;
  engine::Weak<EventButton> self(this);
  auto done = [self, f = std::move(onComplete)] {
    if (f) f();
    if (EventButton* b = self.Get()) b->Reset();
  };
  if (!rect) {
    done();
    return;
  }
  if (duration <= 0) {
    rect->set_anchoredPosition({rect->anchoredPosition().x, kHiddenY});
    done();
    return;
  }
  engine::DOAnchorPosY(rect, kHiddenY, duration).SetEase(engine::Ease::Linear).OnComplete(std::move(done));
}

void EventButton::Reset() {
  if (objDoing) objDoing->SetActive(false);
  if (click) {
    // A press still turning the face down runs its step rather than losing it.
    engine::DOKill(click, true);
    engine::Vec3 p = click->localPosition();
    p.y = kFaceUpY;
    click->set_localPosition(p);
  }
}

void EventButton::Show(float delay, std::function<void()> onComplete) {
  engine::Weak<EventButton> self(this);
  auto done = [self, f = std::move(onComplete)] {
    if (EventButton* b = self.Get()) b->_isShow = true;
    if (f) f();
  };
  if (!rect) {
    done();
    return;
  }
  engine::DOKill(rect, true);
  engine::DOAnchorPosY(rect, kShownY, 0.3f).SetDelay(delay).SetEase(engine::Ease::OutQuad).OnComplete(std::move(done));
}

}  // namespace Ostrel
