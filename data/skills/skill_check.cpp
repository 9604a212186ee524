/*
 * Checks the skill file straight from its text, without going through SkillCatalogue, and appends
 * a problem for each fault. A first pass reads every record, checks it alone and notes the first
 * row of each ID. Two further passes need that finished map: one resolves prerequisites, the other
 * looks for SkillID values that no row holds.
 */
#include "data/skills/skill_check.h"

#include <fmt/format.h>

#include <unordered_map>

#include "data/skills/skill_data.h"

namespace Ostrel::DataCheck {

namespace {
constexpr const char* kFile = "JsonData/SkillData.json";

void CheckStats(const TableSet& t, const SkillStats& stats, const char* which, int row, const std::string& id,
                std::vector<DataProblem>& out) {
  for (std::size_t i = 0; i < stats.SkillLifecycleDatas.size(); ++i) {
    const auto& lc = stats.SkillLifecycleDatas[i];
    // Builds a path to the fault, such as
    // Lv1Stats.SkillLifecycleDatas[0].SkillAffixEffectDatas[2].ID for the third affix of the first
    // lifecycle.
    const std::string at = fmt::format("{}.SkillLifecycleDatas[{}]", which, i);
    auto moment = ParseId<SkillLifecycleID>(lc.ID);
    if (!moment || *moment == SkillLifecycleID::None)
      out.push_back({kFile, row, id, at + ".ID", fmt::format("{}不是SkillLifecycleID的值", lc.ID)});
    for (std::size_t k = 0; k < lc.SkillAffixEffectDatas.size(); ++k) {
      const auto& a = lc.SkillAffixEffectDatas[k];
      const std::string field = fmt::format("{}.SkillAffixEffectDatas[{}].ID", at, k);
      // With an empty affix index the lookup is skipped; otherwise a table without rows would
      // bring one more problem for each affix in the file.
      if (!a || a->ID.empty()) out.push_back({kFile, row, id, field, "不能为空"});
      else if (!t._SkillAffixEffectIndex.byText.empty() && !t._SkillAffixEffectIndex.byText.contains(a->ID))
        out.push_back({kFile, row, id, field, fmt::format("SkillAffixEffect表中没有ID为{}的行", a->ID)});
    }
  }
}
}  // namespace

void CheckSkillCatalogue(const TableSet& tables, const std::string& folder, std::vector<DataProblem>& problems) {
  std::string text;
  if (!ReadDataFile(folder + "/" + kFile, text)) {
    problems.push_back({kFile, 0, {}, {}, "无法读取技能表"});
    return;
  }
  // The false argument turns exceptions off, so broken text comes back as a discarded value.
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_array()) {
    problems.push_back({kFile, 0, {}, {}, "技能表不是JSON数组"});
    return;
  }
  // One element for each array position, so skills[i] is always row i + 1. A position that is not
  // an object keeps a default record, which has no prerequisites and adds nothing to the later
  // passes.
  std::vector<SkillData> skills(doc.size());
  std::unordered_map<std::string, int> firstRow;
  for (std::size_t i = 0; i < doc.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    if (!doc[i].is_object()) {
      problems.push_back({kFile, row, {}, {}, "不是对象"});
      continue;
    }
    RowReader r;
    ReadRow(doc[i], skills[i], r);
    const SkillData& s = skills[i];
    // Only read errors are taken over, not missing or unknown columns. The checks below still run,
    // on defaults where a field failed to read.
    for (const auto& e : r.errors) problems.push_back({kFile, row, s.ID, e.field, e.message});
    if (s.ID.empty()) {
      problems.push_back({kFile, row, {}, "ID", "缺少ID"});
      continue;
    }
    // The map keeps the first row: an ID in rows 3 and 8 is reported at row 8 as a repeat of row
    // 3.
    if (auto [it, fresh] = firstRow.try_emplace(s.ID, row); !fresh)
      problems.push_back({kFile, row, s.ID, "ID", fmt::format("与第{}行重复", it->second)});
    if (s.Level != 1 && s.Level != 2) problems.push_back({kFile, row, s.ID, "Level", "应为1或2"});
    CheckStats(tables, s.Lv1Stats, "Lv1Stats", row, s.ID, problems);
    CheckStats(tables, s.Lv2Stats, "Lv2Stats", row, s.ID, problems);
    if (s.Lv1Stats.SkillLifecycleDatas.empty()) problems.push_back({kFile, row, s.ID, "Lv1Stats", "没有生命周期"});
    if (s.CanLevelUp && s.Lv2Stats.SkillLifecycleDatas.empty())
      problems.push_back({kFile, row, s.ID, "Lv2Stats", "可升级的技能没有2级生命周期"});
  }
  // Runs after all rows are read because a prerequisite may stand later in the file than the skill
  // that names it.
  for (std::size_t i = 0; i < skills.size(); ++i)
    for (std::size_t k = 0; k < skills[i].BelongIDs.size(); ++k)
      if (!firstRow.contains(skills[i].BelongIDs[k]))
        problems.push_back({kFile, static_cast<int>(i) + 1, skills[i].ID, fmt::format("BelongIDs[{}]", k),
                            fmt::format("技能表中没有ID为{}的技能", skills[i].BelongIDs[k])});
  // Reported at row 0, as an absent skill has no row of its own.
  for (int v = 1; v <= IdCount<SkillID>(); ++v)
    if (!firstRow.contains(std::string(IdName(static_cast<SkillID>(v)))))
      problems.push_back({kFile, 0, {}, {}, fmt::format("缺少ID为{}的技能", IdName(static_cast<SkillID>(v)))});
}

}  // namespace Ostrel::DataCheck
