// The skill catalogue pass: every SkillID has its skill, no ID twice, the
// lifecycles name moments and affixes that exist (every affix with its row
// in the SkillAffixEffect table), and the prerequisites resolve.
#include <unordered_map>

#include "data/check/check_passes.h"
#include "data/check/table_rules.h"

namespace Ostrel::DataCheck {

namespace {

// Checks the skill catalogue in three loops. The first judges each entry, notes the row where its
// ID first appears and hands both stat blocks to CheckStats, which follows lifecycles down to
// their affixes and builds a path such as
// Lv1Stats.SkillLifecycleDatas[0].SkillAffixEffectDatas[2].ID for the problem. The second resolves
// prerequisites and the third looks for IDs without a skill. Both need the finished map, because a
// skill may name one that stands later in the file.
void CheckStats(const DataSet& data, const ProblemSink::Row& at, const SkillStats& stats, const char* which) {
  const auto& affixes = data.tables._SkillAffixEffectIndex;
  for (std::size_t i = 0; i < stats.SkillLifecycleDatas.size(); ++i) {
    const auto& lc = stats.SkillLifecycleDatas[i];
    const std::string where = fmt::format("{}.SkillLifecycleDatas[{}]", which, i);
    auto moment = ParseId<SkillLifecycleID>(lc.ID);
    if (!moment || *moment == SkillLifecycleID::None)
      at.Error(where + ".ID", fmt::format("{}不是SkillLifecycleID的值", lc.ID));
    for (std::size_t k = 0; k < lc.SkillAffixEffectDatas.size(); ++k) {
      const auto& a = lc.SkillAffixEffectDatas[k];
      const std::string field = fmt::format("{}.SkillAffixEffectDatas[{}].ID", where, k);
      if (!a || a->ID.empty()) at.Error(field, "不能为空");
      else if (!affixes.byText.empty() && !affixes.byText.contains(a->ID))
        at.Error(field, fmt::format("SkillAffixEffect表中没有ID为{}的行", a->ID));
    }
  }
}

}  // namespace

void CheckSkillCatalogue(const DataSet& data, ProblemSink& sink) {
  const SkillCatalogue& c = data.skills;
  if (!c.loaded) return;  // reported when it was read
  const std::string file(SkillCatalogue::kFile);
  // The keys are views and not copies, so the ID texts in the catalogue must stay alive and
  // unchanged while the map is in use.
  std::unordered_map<std::string_view, int> firstRow;
  for (std::size_t i = 0; i < c.entries.size(); ++i) {
    const SkillData& s = *c.entries[i];
    // rows runs parallel to entries, so the same index gives a skill and its row in the file.
    const int row = c.rows[i];
    const auto at = sink.At(file, row, s.ID);
    if (s.ID.empty()) {
      at.Error("ID", "缺少ID");
      // Leaving before the map is touched keeps entries without an ID from being reported as
      // duplicates of each other. Their other fields are not checked.
      continue;
    }
    // try_emplace keeps the first row. An ID on rows 3, 8 and 12 gives two problems, both naming
    // row 3, and the repeated entries still go through the checks below.
    if (auto [it, fresh] = firstRow.try_emplace(s.ID, row); !fresh)
      at.Error("ID", fmt::format("与第{}行重复", it->second));
    if (s.Level != 1 && s.Level != 2) at.Error("Level", "应为1或2");
    if (s.Types.empty()) at.Error("Types", "不能为空");
    if (s.LevelCondition < 0) at.Error("LevelCondition", fmt::format("不应为负, 实为{}", s.LevelCondition));
    CheckStats(data, at, s.Lv1Stats, "Lv1Stats");
    CheckStats(data, at, s.Lv2Stats, "Lv2Stats");
    if (s.Lv1Stats.SkillLifecycleDatas.empty()) at.Error("Lv1Stats", "没有生命周期");
    // Level 2 lifecycles that are present are checked for any skill; their absence is a problem
    // only if the skill can level up.
    if (s.CanLevelUp && s.Lv2Stats.SkillLifecycleDatas.empty()) at.Error("Lv2Stats", "可升级的技能没有2级生命周期");
  }
  for (std::size_t i = 0; i < c.entries.size(); ++i) {
    const SkillData& s = *c.entries[i];
    for (std::size_t k = 0; k < s.BelongIDs.size(); ++k)
      if (!firstRow.contains(s.BelongIDs[k]))
        sink.Error(file, c.rows[i], s.ID, fmt::format("BelongIDs[{}]", k),
                   fmt::format("技能表中没有ID为{}的技能", s.BelongIDs[k]));
  }
  // Runs from 1 up to and including the count, so value 0 is not asked for. A missing skill has no
  // entry to point at, hence row 0 and an empty ID and field.
  for (int v = 1; v <= IdCount<SkillID>(); ++v)
    if (!firstRow.contains(IdName(static_cast<SkillID>(v))))
      sink.Error(file, 0, {}, {}, fmt::format("缺少ID为{}的技能", IdName(static_cast<SkillID>(v))));
}

}  // namespace Ostrel::DataCheck
