#pragma once
// A fighter's skills by trigger moment: for every SkillLifecycleID, the
// effects that firing it reaches, in order, and the hook each runs. Built
// once when the skills change; firing then does no string work and touches
// no reference counts.
//
// Firing a moment runs what SkillLifecycleData::DoExecute would run on every
// lifecycle added, in the order added: the effects of the moment's own
// lifecycles run their hook, and on combo and counter hits the effects of
// basic-attack lifecycles run OnBasicAttack too.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "data/skills/skill_data.h"

namespace Ostrel {

class SkillMomentTable {
 public:
  SkillMomentTable() = default;
  // Copies and moves carry every change made so far. A table given a new
  // value while it fires takes it as any other change made then (below); one
  // destroyed while it fires is a fault of its owner.
  SkillMomentTable(const SkillMomentTable& other) { CopyFrom(other.Latest()); }
  SkillMomentTable(SkillMomentTable&& other) { MoveFrom(other); }
  SkillMomentTable& operator=(const SkillMomentTable& other);
  SkillMomentTable& operator=(SkillMomentTable&& other);
  ~SkillMomentTable() = default;

  // Appends a lifecycle (bound by then: its effects made and initialised),
  // or every lifecycle of a skill level, after those added before. The
  // table holds the effects it reaches until it is cleared or destroyed, so
  // a lifecycle rebuilt meanwhile cannot pull an effect from under a firing.
  void Add(const SkillLifecycleData& lifecycle);
  void Add(const SkillStats& stats);
  void Clear();

  // A change made from inside a hook, while the table fires, shows from the
  // next firing on: the one under way, and firings nested in it, go on over
  // the table as it was.
  void Fire(SkillLifecycleID id, const SkillArgs& param);
  void Fire(int id, const SkillArgs& param) { Fire(static_cast<SkillLifecycleID>(id), param); }
  // Runs BeforeBasicAttack on the effects of the basic-attack lifecycles, in
  // order, with the same rule for changes made meanwhile as Fire.
  void FireBeforeBasicAttack(DMGData& hit);

  // Number of effects that firing the moment reaches (hooked or not).
  std::size_t Reach(SkillLifecycleID id) const;
  bool empty() const { return Latest().owned_.empty(); }

 private:
  static constexpr std::size_t kMoments = IdCount<SkillLifecycleID>() + 1;  // None too, never fired
  enum class Hook : std::uint8_t { Own, BasicAttack };
  struct Entry {
    SkillAffixEffectData* effect;
    Hook hook;
  };

  // Where changes go: this table, or while it fires the one that takes its
  // place when the firing ends (made on the first change).
  SkillMomentTable& Target();
  const SkillMomentTable& Latest() const { return next_ ? *next_ : *this; }
  void CopyFrom(const SkillMomentTable& from);
  void MoveFrom(SkillMomentTable& from);

  // Holds the table still for one firing; the last one to end takes in the
  // changes made meanwhile.
  struct FiringScope {
    explicit FiringScope(SkillMomentTable& t) : table(t) { ++table.firing_; }
    FiringScope(const FiringScope&) = delete;
    FiringScope& operator=(const FiringScope&) = delete;
    ~FiringScope();
    SkillMomentTable& table;
  };

  std::array<std::vector<Entry>, kMoments> byMoment_;
  std::vector<std::shared_ptr<SkillAffixEffectData>> owned_;
  int firing_ = 0;
  std::unique_ptr<SkillMomentTable> next_;
};

}  // namespace Ostrel
