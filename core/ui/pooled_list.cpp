/*
 * Spreads the filling of a pooled list over time: a routine handles one position, pauses, then
 * goes on. StartBuild starts that routine or, while the component is inactive, leaves pending_ for
 * OnEnable to act on. During a build cells_ grows and shrinks at its end, so an index is also the
 * list position.
 */
#include "core/ui/pooled_list.h"

#include "core/util/tween_cache_helper.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"

namespace Ostrel {

void PooledListBase::StartBuild(int count) {
  wanted_ = count > 0 ? count : 0;
  // Stopped before anything else, so that two routines never edit cells_ together.
  build_.Stop();
  if (!isActiveAndEnabled()) {
    // Hidden: built when shown.
    pending_ = true;
    return;
  }
  pending_ = false;
  build_ = engine::StartRoutine(this, Steps(wanted_));
}

void PooledListBase::Clear() {
  build_.Stop();
  pending_ = false;
  wanted_ = 0;
  RecycleAll();
}

engine::routine_detail::WaitAwaiter<void> PooledListBase::Pause() const {
  return stepSeconds > 0 ? engine::WaitRealSeconds(stepSeconds) : engine::NextFrame();
}

// With 5 cells and a count of 3, positions 0 to 2 are set again and two cells leave from the back;
// with 2 cells and a count of 5, two are set and three taken.
engine::Routine PooledListBase::Steps(int count) {
  for (int i = 0; i < count; ++i) {
    if (i >= Count()) {
      PoolObj* cell = TakeCell();
      // The pool has logged why; the list stays as far as it got.
      if (!cell) co_return;
      cells_.emplace_back(cell);
      SetCell(cell, i);
      PopIn(cell);
    } else if (PoolObj* cell = cells_[static_cast<std::size_t>(i)].Get()) {
      SetCell(cell, i);
    }
    co_await Pause();
  }
  while (Count() > count) {
    // Copied, because pop_back destroys the reference held in the vector.
    engine::Weak<PoolObj> last = cells_.back();
    cells_.pop_back();
    if (PoolObj* cell = last.Get()) Recycle(cell);
    co_await Pause();
  }
}

void PooledListBase::PopIn(PoolObj* cell) {
  if (popInSeconds <= 0) return;
  engine::RectTransform* rect = cell->transform();
  rect->set_localScale(engine::Vec3::Zero());
  TweenCacheHelper::AsObjectCache(engine::DOScale(rect, 1.0f, popInSeconds).SetUpdate(true), cell);
}

void PooledListBase::Recycle(PoolObj* cell) {
  // Drops the pop-in recorded under the cell, so it cannot go on scaling a pooled object.
  TweenCacheHelper::ClearObjectCache(cell);
  if (cell->IsInPool()) return;
  if (PoolManager* pool = GameEntry::Pool()) {
    pool->Recycle(cell->PoolName, cell);
  } else {
    cell->gameObject()->SetActive(false);
  }
}

void PooledListBase::RecycleAll() {
  std::vector<engine::Weak<PoolObj>> cells;
  cells.swap(cells_);
  for (const auto& w : cells)
    if (PoolObj* cell = w.Get()) Recycle(cell);
}

void PooledListBase::OnEnable() {
  if (pending_) StartBuild(wanted_);
}

void PooledListBase::OnDisable() {
  // The routine stops with its host; the cells go back until shown again.
  if (IsDestroying()) {
    // Going with the whole tree, the cells included: nothing to give back.
    cells_.clear();
    return;
  }
  // wanted_ is kept, so a finished build also runs again on show.
  pending_ = wanted_ > 0;
  build_.Stop();
  RecycleAll();
}

void PooledListBase::OnDestroy() {
  build_.Stop();
  cells_.clear();
}

}  // namespace Ostrel
