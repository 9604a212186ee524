// Rules of the equipment tables.
#include <set>

#include "data/check/table_rules.h"

namespace Ostrel::DataCheck {

// Checks the five equipment tables, each row on its own and some tables as a whole. While the
// Equipment pass runs, it also notes whether an S-grade item was seen and which parts have a plain
// one; the whole-table checks read those notes and must come after it. Upgrade and evolution
// counts are checked twice, first per row and then along the table.
void CheckEquipmentRules(const DataSet& data, ProblemSink& sink) {
  const TableSet& t = data.tables;
  bool anySsr = false;
  std::set<int> plainParts;
  Each(data, sink, "Equipment", t._EquipmentDatas, [&](const At& at, const EquipmentData& r) {
    at.NotEmpty("Name", r.Name);
    at.NotEmpty("IconName", r.IconName);
    at.Range("PartId", r.PartId, 1, 4);
    at.Range("IsSSR", r.IsSSR, 0, 1);
    // Any IsSSR other than 1 counts as plain here, including a value the range check has just
    // reported.
    if (r.IsSSR == 1) anySsr = true;
    else plainParts.insert(r.PartId);
    // Only part 1, the weapon, is held to these columns; other parts may leave them unfilled. The
    // rage skill id must be known both to the EquipmentRageSkill table and as a skill.
    if (r.PartId == 1) {
      at.Ref("RageSkillID", r.RageSkillID, t._EquipmentRageSkillIndex, "EquipmentRageSkill");
      at.Skill("RageSkillID", r.RageSkillID);
      at.Range("WeaponType", r.WeaponType, 1, 3);
      at.NotNegative("BasicAtkDistance", r.BasicAtkDistance);
      at.NotNegative("RageAtkDistance", r.RageAtkDistance);
    }
    at.Skill("GreenSkillID", r.GreenSkillID, true);
    at.Skill("BlueSkillID", r.BlueSkillID, true);
    at.Skill("PurpleSkillID", r.PurpleSkillID, true);
    at.Skill("GoldSkillID", r.GoldSkillID, true);
    at.Skill("RedSkillID", r.RedSkillID, true);
    at.Size("AtkUp", r.AtkUp, 10, true);
    at.Size("DefUp", r.DefUp, 10, true);
    at.Size("HpUp", r.HpUp, 10, true);
    at.EachNotNegative("AtkUp", r.AtkUp);
    at.EachNotNegative("DefUp", r.DefUp);
    at.EachNotNegative("HpUp", r.HpUp);
    at.NotNegative("BasicATK", r.BasicATK);
    at.NotNegative("BasicDef", r.BasicDef);
    at.NotNegative("BasicHp", r.BasicHp);
    at.NotNegative("BasicCombo", r.BasicCombo);
    at.NotNegative("BasicCounter", r.BasicCounter);
    at.NotNegative("BasicWeaponCrit", r.BasicWeaponCrit);
    at.NotNegative("BasicSkillDMG", r.BasicSkillDMG);
    // The item screen has room for two stat lines that round to a whole percent or more.
    const int shown = (r.BasicATK >= 0.05f) + (r.BasicDef >= 0.05f) + (r.BasicHp >= 0.05f) + (r.BasicCombo >= 0.05f) +
                      (r.BasicCounter >= 0.05f);
    // Each comparison adds 0 or 1. Values of 0.1, 0.06 and 0.2 with the others at 0 make 3 and are
    // reported; a stat of 0.04 isn't counted. BasicWeaponCrit and BasicSkillDMG stay out of the
    // sum.
    if (shown > 2)
      at.Problem("BasicATK", fmt::format("BasicATK/Def/Hp/Combo/Counter中有{}项不小于0.05, 最多2项", shown));
  });
  if (!t._EquipmentDatas.empty()) {
    if (!anySsr) Whole(sink, "Equipment", "至少要有一件IsSSR为1的装备");
    // A part that has S-grade items only is still reported: plain items for parts 1, 2 and 4 leave
    // part 3 missing.
    for (int part = 1; part <= 4; ++part)
      if (!plainParts.contains(part)) Whole(sink, "Equipment", fmt::format("部位{}没有非S级装备", part));
    // The starter weapon.
    if (const auto it = t._EquipmentIndex.byText.find("树杈"); it != t._EquipmentIndex.byText.end()) {
      // The index gives the row's position from 0, which is used as is here and raised by one for
      // the row number in the message.
      const auto& starter = t._EquipmentDatas[static_cast<std::size_t>(it->second)];
      if (starter.PartId != 1 || starter.IsSSR == 1)
        sink.Error(TableFile("Equipment"), it->second + 1, starter.ID, "PartId", "初始武器树杈应为非S级武器(PartId 1)");
    }
  }
  Each(data, sink, "EquipmentEvolution", t._EquipmentEvolutionDatas,
       [&](const At& at, const EquipmentEvolutionData& r) { at.Positive("Count", r.Count); });
  NotFallingAlong(sink, "EquipmentEvolution", t._EquipmentEvolutionDatas, "Count",
                  [](const auto& r) { return r.Count; });
  Each(data, sink, "EquipmentExtract", t._EquipmentExtractDatas, [&](const At& at, const EquipmentExtractData& r) {
    at.NotEmpty("Equipments", r.Equipments);
    at.Refs("Equipments", r.Equipments, t._EquipmentIndex, "Equipment");
  });
  Each(data, sink, "EquipmentRageSkill", t._EquipmentRageSkillDatas,
       [&](const At& at, const EquipmentRageSkillData& r) {
         at.NotEmpty("Name", r.Name);
         // Both markers are required, and each is checked separately so that a message names the
         // one that is absent.
         at.Contains("Des", r.Des, "XX");
         at.Contains("Des", r.Des, "YY");
         at.Positive("SkillDMG", r.SkillDMG);
         at.NotNegative("DMGUp", r.DMGUp);
         at.Range("IsAOE", r.IsAOE, 0, 1);
       });
  Each(data, sink, "EquipmentUpgrade", t._EquipmentUpgradeDatas,
       [&](const At& at, const EquipmentUpgradeData& r) { at.Positive("Count", r.Count); });
  NotFallingAlong(sink, "EquipmentUpgrade", t._EquipmentUpgradeDatas, "Count", [](const auto& r) { return r.Count; });
}

}  // namespace Ostrel::DataCheck
