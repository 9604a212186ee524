/*
 * Sorts effects into one list per moment and lets hooks change the table while a list is being
 * walked. A firing reads this object's own lists, while changes go through Target() into a pending
 * table in next_, which the last FiringScope to end moves in. The entries are raw pointers kept
 * alive by owned_, so lists and owners have to be copied, moved and cleared together.
 */
#include "data/skills/skill_moment_table.h"

namespace Ostrel {

void SkillMomentTable::CopyFrom(const SkillMomentTable& from) {
  byMoment_ = from.byMoment_;
  owned_ = from.owned_;
}

// Takes the newest state of from and leaves it empty for later use. This table must not be firing,
// since its own lists are overwritten; callers pass through Target() or use a fresh table.
void SkillMomentTable::MoveFrom(SkillMomentTable& from) {
  if (from.next_) {
    // The other table fires still; its pending state is the one to take.
    SkillMomentTable& latest = *from.next_;
    for (std::size_t i = 0; i < kMoments; ++i) byMoment_[i] = std::move(latest.byMoment_[i]);
    owned_ = std::move(latest.owned_);
    from.next_.reset();
    if (from.firing_ > 0) {
      // Left empty for the rest of its firing, which goes on over its own lists.
      from.next_ = std::make_unique<SkillMomentTable>();
    }
    return;
  }
  if (from.firing_ > 0) {
    // Its firing needs its lists: take copies, and empty it once that ends.
    CopyFrom(from);
    from.next_ = std::make_unique<SkillMomentTable>();
    return;
  }
  for (std::size_t i = 0; i < kMoments; ++i) byMoment_[i] = std::move(from.byMoment_[i]);
  owned_ = std::move(from.owned_);
  for (auto& list : from.byMoment_) list.clear();
  from.owned_.clear();
}

SkillMomentTable& SkillMomentTable::operator=(const SkillMomentTable& other) {
  if (this != &other) Target().CopyFrom(other.Latest());
  return *this;
}

SkillMomentTable& SkillMomentTable::operator=(SkillMomentTable&& other) {
  if (this != &other) Target().MoveFrom(other);
  return *this;
}

// The first change during a firing copies the current lists, so that Add appends to them; later
// changes reuse that copy.
SkillMomentTable& SkillMomentTable::Target() {
  if (firing_ == 0) return *this;
  if (!next_) {
    next_ = std::make_unique<SkillMomentTable>();
    next_->CopyFrom(*this);
  }
  return *next_;
}

void SkillMomentTable::Add(const SkillLifecycleData& lifecycle) {
  const SkillLifecycleID moment = lifecycle.LifecycleID();
  if (moment == SkillLifecycleID::None) return;  // no moment fires it
  SkillMomentTable& t = Target();
  const bool basic = moment == SkillLifecycleID::普攻时;
  for (const auto& effect : lifecycle.SkillAffixEffectDatas) {
    if (!effect) continue;
    // The owner is stored before the raw pointers, so a failing push_back leaves no pointer
    // without an owner.
    t.owned_.push_back(effect);
    t.byMoment_[static_cast<std::size_t>(moment)].push_back({effect.get(), Hook::Own});
    // Two effects of a 普攻时 lifecycle thus give two entries in each of three lists, but only two
    // owners.
    if (basic) {
      t.byMoment_[static_cast<std::size_t>(SkillLifecycleID::反击时)].push_back({effect.get(), Hook::BasicAttack});
      t.byMoment_[static_cast<std::size_t>(SkillLifecycleID::连击时)].push_back({effect.get(), Hook::BasicAttack});
    }
  }
}

void SkillMomentTable::Add(const SkillStats& stats) {
  for (const SkillLifecycleData& lifecycle : stats.SkillLifecycleDatas) Add(lifecycle);
}

void SkillMomentTable::Clear() {
  SkillMomentTable& t = Target();
  for (auto& list : t.byMoment_) list.clear();
  t.owned_.clear();
}

// With a nested firing the count goes 1, 2, 1, 0, and only the step to 0 takes in next_. It runs
// as well when a hook throws.
SkillMomentTable::FiringScope::~FiringScope() {
  if (--table.firing_ > 0 || !table.next_) return;
  std::unique_ptr<SkillMomentTable> next = std::move(table.next_);
  table.MoveFrom(*next);
}

void SkillMomentTable::Fire(SkillLifecycleID id, const SkillArgs& param) {
  if (id == SkillLifecycleID::None || !IsDefinedId(id)) return;
  const std::vector<Entry>& list = byMoment_[static_cast<std::size_t>(id)];
  if (list.empty()) return;
  const FiringScope scope(*this);
  // While firing_ is up every change goes to next_, so the list holds still.
  DMGData* hit = nullptr;
  for (const Entry& e : list) {
    if (e.hook == Hook::Own) {
      e.effect->DoExecute(param);
    } else {
      // Looked up on first need, so param must carry a hit only if the list has a BasicAttack
      // entry.
      if (!hit) hit = &SkillHitArg(param, 0);
      e.effect->OnBasicAttack(*hit);
    }
  }
}

// The hook kind needs no test here: Add puts only Own entries in the 普攻时 list.
void SkillMomentTable::FireBeforeBasicAttack(DMGData& hit) {
  const std::vector<Entry>& list = byMoment_[static_cast<std::size_t>(SkillLifecycleID::普攻时)];
  if (list.empty()) return;
  const FiringScope scope(*this);
  for (const Entry& e : list) e.effect->BeforeBasicAttack(hit);
}

// Counts pending changes too, so during a firing the result can differ from what that firing runs.
std::size_t SkillMomentTable::Reach(SkillLifecycleID id) const {
  if (id == SkillLifecycleID::None || !IsDefinedId(id)) return 0;
  return Latest().byMoment_[static_cast<std::size_t>(id)].size();
}

}  // namespace Ostrel
