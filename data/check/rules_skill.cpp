// Rules of the skill tables: battle statuses, affix effects and lifecycles.
#include "data/check/table_rules.h"

namespace Ostrel::DataCheck {

namespace {
// Statuses whose stacks the fights count past the usual few.
struct StackFloor {
  // Compared with the row's own ID after parsing, so a status is tied to its floor by enum value
  // and not by its place in the table.
  BattleBuffID id;
  // The lowest MaxCount allowed, itself included: with 10, a row of 10 passes and a row of 9 is
  // reported.
  int least;
};
// A status missing from this list needs no more than a positive MaxCount.
constexpr StackFloor kStackFloors[] = {{BattleBuffID::雷霆裁决充能, 10},
                                       {BattleBuffID::破晓之剑, 10},
                                       {BattleBuffID::战意, 5},
                                       {BattleBuffID::死亡闪电, 2}};
}  // namespace

// The three passes share no state, so their order does not matter.
void CheckSkillRules(const DataSet& data, ProblemSink& sink) {
  const TableSet& t = data.tables;
  Each(data, sink, "BattleBuff", t._BattleBuffDatas, [&](const At& at, const BattleBuffData& r) {
    at.NotEmpty("IconName", r.IconName);
    at.Positive("ContinueRound", r.ContinueRound);
    at.Positive("MaxCount", r.MaxCount);
    const auto id = ParseIdOr<BattleBuffID>(r.ID);
    for (const auto& f : kStackFloors)
      if (f.id == id && r.MaxCount < f.least)
        at.Problem("MaxCount", fmt::format("应不少于{}层, 实为{}", f.least, r.MaxCount));
  });
  Each(data, sink, "SkillAffixEffect", t._SkillAffixEffectDatas, [&](const At& at, const SkillAffixEffectData& r) {
    // Rejects infinities and values that are not a number; zero and negative values pass.
    if (!std::isfinite(r.ValueUp)) at.Problem("ValueUp", "应为有限数");
  });
  Each(data, sink, "SkillLifecycle", t._SkillLifecycleDatas, [&](const At& at, const SkillLifecycleData& r) {
    // An unset entry is skipped, since its ID can't be read. The index in the field name counts
    // skipped entries too, so it points at the real position in the list.
    for (std::size_t i = 0; i < r.SkillAffixEffectDatas.size(); ++i)
      if (r.SkillAffixEffectDatas[i])
        at.Ref(fmt::format("SkillAffixEffectDatas[{}].ID", i), r.SkillAffixEffectDatas[i]->ID, t._SkillAffixEffectIndex,
               "SkillAffixEffect");
    at.Positive("StartRound", r.StartRound);
    at.Positive("ContinuesRound", r.ContinuesRound);
    // Zero is allowed for the interval, while the start and the duration must be at least
    // positive.
    at.NotNegative("IntervalRound", r.IntervalRound);
    at.Range("TP", r.TP, 0, 100);
    at.Range("HP", r.HP, 0, 100);
    at.NotNegative("HitCount", r.HitCount);
    at.NotNegative("LightHitCount", r.LightHitCount);
  });
}

}  // namespace Ostrel::DataCheck
