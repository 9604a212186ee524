#pragma once
// A list or grid of pooled cells: the component sits on the object the cells
// go under (the content of a UINode::VerticalScroll, or any layout), and the
// panel binds it like a widget.
//
//   sv.VerticalScroll([&](UINode& c) {
//     c.VLayout(20).KeepChildSizes().Bind(panel->Content);
//     c.Add<PooledList<UIStarChallengeItem>>();
//     c.Bind(panel->_items);
//   });
//   ...
//   _items->Build(rows, [](UIStarChallengeItem& item, int i) { item.Init(...); });
//
// Build fills the list over frames, one position a frame: the cell there is
// set again in place, or a new one is taken from the cell's pool (template
// Cell::Name), set and popped in (scaled from 0 to 1 in real time); then the
// cells past the new count go back to the pool, one a frame. Hiding the list
// (its panel hidden or closed, its page switched away) stops a build and
// returns every cell at once; shown again, the list runs its last build
// again. Clear returns the cells and forgets the build.
#include <concepts>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "core/assets/own_template.h"
#include "core/kernel/game_entry.h"
#include "core/pool/pool_manager.h"
#include "core/pool/pool_obj.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace Ostrel {

class PooledListBase : public engine::Component {
 public:
  // The pop-in of a cell taken from the pool, in seconds; 0 plays none.
  float popInSeconds = 0.2f;
  // The pause after each step of a build: 0 is one frame, more is that many
  // seconds of real time.
  float stepSeconds = 0;

  int Count() const { return static_cast<int>(cells_.size()); }
  bool IsBuilding() const { return build_.IsRunning(); }
  // The count the last build asked for (it may still be on its way).
  int Wanted() const { return wanted_; }
  // Returns every cell to its pool now, stops a build and forgets it.
  void Clear();

 protected:
  // Sets cell i (the typed list calls its setter).
  virtual void SetCell(PoolObj* cell, int index) = 0;
  // A new cell from the pool under this object, or null.
  virtual PoolObj* TakeCell() = 0;

  void StartBuild(int count);
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Weak: a cell destroyed behind the list's back (with the scene, say) is skipped.
  std::vector<engine::Weak<PoolObj>> cells_;

 private:
  engine::Routine Steps(int count);
  engine::routine_detail::WaitAwaiter<void> Pause() const;
  void PopIn(PoolObj* cell);
  void Recycle(PoolObj* cell);
  void RecycleAll();

  engine::RoutineHandle build_;
  int wanted_ = 0;
  // A build asked for while hidden, or cut short by a hide: run on show.
  bool pending_ = false;
};

template <class Cell>
requires std::derived_from<Cell, PoolObj> && HasOwnTemplate<Cell>
class PooledList : public PooledListBase {
 public:
  using Setter = std::function<void(Cell& cell, int index)>;

  // Fills the list with count cells, each set by set(cell, index).
  void Build(int count, Setter set) {
    set_ = std::move(set);
    StartBuild(count);
  }
  // Cell i, null out of range.
  Cell* At(int i) const {
    return i >= 0 && i < Count() ? static_cast<Cell*>(cells_[static_cast<std::size_t>(i)].Get()) : nullptr;
  }
  // The live cells, in list order (a copy).
  std::vector<Cell*> Cells() const {
    std::vector<Cell*> out;
    out.reserve(cells_.size());
    ForEach([&](Cell& c) { out.push_back(&c); });
    return out;
  }
  // Runs f on every live cell, in list order.
  template <class F>
  void ForEach(F&& f) const {
    for (const auto& w : cells_)
      if (PoolObj* c = w.Get()) f(*static_cast<Cell*>(c));
  }

 protected:
  void SetCell(PoolObj* cell, int index) override {
    if (set_) set_(*static_cast<Cell*>(cell), index);
  }
  PoolObj* TakeCell() override;

 private:
  Setter set_;
};

template <class Cell>
requires std::derived_from<Cell, PoolObj> && HasOwnTemplate<Cell> PoolObj* PooledList<Cell>::TakeCell() {
  PoolManager* pool = GameEntry::Pool();
  return pool ? pool->CreateObj<Cell>(transform()) : nullptr;
}

}  // namespace Ostrel
