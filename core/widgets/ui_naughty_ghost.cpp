/*
 * Plays one shake-and-pause sequence at a time from a coroutine. _canNext is the handshake: the
 * loop clears it before starting a sequence, and the sequence's completion sets it again.
 */
#include "core/widgets/ui_naughty_ghost.h"

#include "engine/scene/game_object.h"

namespace Ostrel {

void UINaughtyGhost::OnEnable() {
  _sourRotate = transform()->localRotation();
  // A disable in mid-sequence can leave this false, and the first wait would then never end.
  _canNext = true;
  routine_ = engine::StartRoutine(this, Wobble());
}

engine::Routine UINaughtyGhost::Wobble() {
  while (gameObject()->activeInHierarchy()) {
    co_await engine::WaitUntil([this] { return _canNext; });
    _canNext = false;
    _sequence = engine::Tweens::Sequence();
    _sequence
        .Append(engine::DOShakeRotation(transform(), animationTime, engine::Vec3{0, 0, strength}, vibrato, randomness,
                                        fadeOut, mod))
        .AppendInterval(waitTime)
        .SetTarget(transform())
        .OnComplete([this] { _canNext = true; });
  }
}

void UINaughtyGhost::OnDisable() {
  routine_.Stop();
  _sequence.Kill();
  transform()->set_localRotation(_sourRotate);
}

}  // namespace Ostrel
