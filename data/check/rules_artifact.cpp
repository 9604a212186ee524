// Rules of the artifact tables.
#include "data/check/table_rules.h"

namespace Ostrel::DataCheck {

// Checks the three artifact tables row by row, then adds findings about a table as a whole that a
// single row can't show. The star-up totals are counted straight from the loaded rows. The count
// of 神器 rows is gathered by the ArtifactLv callback, so its test has to stay after that pass.
void CheckArtifactRules(const DataSet& data, ProblemSink& sink) {
  const TableSet& t = data.tables;
  Each(data, sink, "Artifact", t._ArtifactDatas, [&](const At& at, const ArtifactData& r) {
    at.NotEmpty("Name", r.Name);
    at.NotEmpty("AssetName", r.AssetName);
    at.Ref("CoreID", r.CoreID, t._RewardIndex, "Reward");
    // The core is tied to its artifact by name: an artifact with ID X must have CoreID X核心, even
    // if another reward exists.
    if (r.CoreID != r.ID + "核心") at.Problem("CoreID", fmt::format("应为{}核心", r.ID));
    at.Ref("SkillId", r.SkillId, t._ArtifactSkillIndex, "ArtifactSkill");
    at.Skill("SkillId", r.SkillId);
    // The digits 1 to 5 are appended to UltimateId, so X needs skills X1 to X5. An empty value
    // gets one message instead of five lookups of bare digits.
    if (r.UltimateId.empty()) at.Problem("UltimateId", "不能为空");
    else
      for (int k = 1; k <= 5; ++k) at.Skill("UltimateId", r.UltimateId + std::to_string(k));
    at.Attribute("AttributeId", r.AttributeId);
    // The screens pick their art by Rare - 4.
    at.Range("Rare", r.Rare, 4, 7);
    at.Range("CanStarUp", r.CanStarUp, 0, 1);
    at.Positive("Atk", r.Atk);
  });
  // Skipped for an empty table, where 0 equals the size and both messages would appear. With three
  // rows, a count of 1 or 2 passes.
  if (!t._ArtifactDatas.empty()) {
    const auto starUp = std::count_if(t._ArtifactDatas.begin(), t._ArtifactDatas.end(),
                                      [](const auto& a) { return a.CanStarUp == 1; });
    if (starUp == static_cast<long>(t._ArtifactDatas.size())) Whole(sink, "Artifact", "至少要有一个CanStarUp为0的神器");
    if (starUp == 0) Whole(sink, "Artifact", "至少要有一个CanStarUp为1的神器");
  }
  int trackRows = 0;
  Each(data, sink, "ArtifactLv", t._ArtifactLvDatas, [&](const At& at, const ArtifactLvData& r) {
    at.Attribute("AttributeId", r.AttributeId);
    at.Positive("Cost", r.Cost);
    if (r.Type == "神器") ++trackRows;
    else at.Problem("Type", fmt::format("应为\"神器\", 实为\"{}\"", r.Type));
  });
  // Rows of another type were reported above and aren't counted: 23 matching rows leave 3 and are
  // reported, while 0 passes.
  if (trackRows % 10 != 0) Whole(sink, "ArtifactLv", fmt::format("神器行数{}应为10的倍数", trackRows));
  Each(data, sink, "ArtifactSkill", t._ArtifactSkillDatas, [&](const At& at, const ArtifactSkillData& r) {
    at.Size("UltimateDes", r.UltimateDes, 5);
    at.Texts("SkillDes", r.SkillDes);
  });
}

}  // namespace Ostrel::DataCheck
