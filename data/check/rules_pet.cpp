// Rules of the pet tables.
#include <set>

#include "data/check/table_rules.h"

namespace Ostrel::DataCheck {

// Checks the pet tables, from the pets themselves to their cultivation, eggs, skills and upgrades.
// The Pet pass must run first: it gathers the rarities that exist, which are then compared with
// the rarities certain rewards need and with the egg weights that could draw them. Cultivation
// works in a similar way on a smaller scale, where the row pass raises a flag that a test of the
// whole table reads afterwards. The remaining passes share no state and judge their rows alone.
void CheckPetRules(const DataSet& data, ProblemSink& sink) {
  const TableSet& t = data.tables;
  std::set<int> petRares;
  Each(data, sink, "Pet", t._PetDatas, [&](const At& at, const PetData& r) {
    // Rewards count a pet by its Name, so the Name is the pet's ID.
    if (r.Name != r.ID) at.Problem("Name", fmt::format("应与ID相同, 实为\"{}\"", r.Name));
    at.Ref("PetSkill", r.PetSkill, t._PetSkillIndex, "PetSkill");
    at.Skill("PetSkill", r.PetSkill);
    // The rarity is also the index into the weights of an egg row below, so the numbering of the
    // two must stay in step.
    at.Range("Rare", r.Rare, 0, 6);
    at.NotEmpty("AssetName", r.AssetName);
    at.NotEmpty("SuperAssetName", r.SuperAssetName);
    at.Texts("SkillKey", r.SkillKey);
    at.NotEmpty("DescribeKey", r.DescribeKey);
    at.NotNegative("PetAtkDistance", r.PetAtkDistance);
    petRares.insert(r.Rare);
  });
  if (!t._PetDatas.empty()) {
    // The random legend pet, the myth statue box and the immortal statue box.
    for (int rare : {4, 5, 6})
      if (!petRares.contains(rare)) Whole(sink, "Pet", fmt::format("没有稀有度为{}的宠物", rare));
    // byValue is indexed by the enum's number, and a negative entry means that no row has that ID.
    // The emptiness test must stay in front, as indexing an empty list would read outside it.
    if (!t._PetIndex.byValue.empty() && t._PetIndex.byValue[static_cast<std::size_t>(PetID::熊猫达达)] < 0)
      Whole(sink, "Pet", "缺少首只宠物熊猫达达");
  }
  Each(data, sink, "PetCultivation", t._PetCultivationDatas, [&](const At& at, const PetCultivationData& r) {
    at.Attribute("AttributeId", r.AttributeId);
    // Pairs of field name and pointer let one loop treat all eight lists without copying them, and
    // the name goes into the problem.
    const std::pair<const char*, const std::vector<float>*> ranges[] = {
        {"NUp", &r.NUp},     {"RUp", &r.RUp},   {"SUp", &r.SUp},   {"SRUp", &r.SRUp},
        {"SSRUp", &r.SSRUp}, {"URUp", &r.URUp}, {"MRUp", &r.MRUp}, {"ZBUp", &r.ZBUp}};
    for (const auto& [field, range] : ranges) {
      // The size comes first because the comparison reads elements 0 and 1. [0.5, 0.5] passes, [2,
      // 1] is reported as reversed, and [3] gets the size problem alone.
      if (range->size() != 2) at.Problem(field, fmt::format("应为[最低, 最高]两项, 实有{}项", range->size()));
      else if ((*range)[0] > (*range)[1]) at.Problem(field, "最低值大于最高值");
    }
  });
  bool anyTreasureLine = false;
  Each(data, sink, "PetCultivationProbability", t._PetCultivationProbabilityDatas,
       [&](const At& at, const PetCultivationProbabilityData& r) {
         at.Positive("PetStone", r.PetStone);
         at.Positive("AttributeCount", r.AttributeCount);
         float total = 0;
         for (auto [field, w] : {std::pair{"NP", r.NP},
                                 {"RP", r.RP},
                                 {"SP", r.SP},
                                 {"SRP", r.SRP},
                                 {"SSRP", r.SSRP},
                                 {"URP", r.URP},
                                 {"MRP", r.MRP},
                                 {"ZBP", r.ZBP}}) {
           // A negative weight is reported but still added, so weights 5 and -5 with zeros
           // elsewhere give two problems: the negative one and a total of 0.
           at.NotNegative(field, w);
           total += w;
         }
         // The weights are relative and need no fixed sum, only one above 0. The negated form also
         // catches a total that is not a number, which a test for total <= 0 would let through.
         if (!(total > 0)) at.Problem("NP", "各品质权重之和应大于0");
         // One row with a positive ZBP is enough; the or keeps the flag set through later rows.
         anyTreasureLine = anyTreasureLine || r.ZBP > 0;
       });
  // Album achievement 16 counts lines of the treasure quality.
  if (!t._PetCultivationProbabilityDatas.empty() && !anyTreasureLine)
    Whole(sink, "PetCultivationProbability", "没有哪一级的至宝权重(ZBP)大于0");
  NotFallingAlong(sink, "PetCultivationProbability", t._PetCultivationProbabilityDatas, "PetStone",
                  [](const auto& r) { return r.PetStone; });
  Each(data, sink, "PetEggProbability", t._PetEggProbabilityDatas, [&](const At& at, const PetEggProbabilityData& r) {
    at.Positive("PetEgg", r.PetEgg);
    // A weight's position in the array is taken as its rarity, so the order of ToArray must follow
    // the rarity numbers.
    const auto weights = r.ToArray();
    float total = 0;
    for (float w : weights) total += w;
    if (!(total > 0)) at.Problem("NP", "各稀有度权重之和应大于0");
    // An egg of a rarity without pets would be lost.
    for (int rare = 0; rare < static_cast<int>(weights.size()); ++rare) {
      if (weights[rare] < 0) at.Problem("NP..MRP", fmt::format("稀有度{}的权重不应为负", rare));
      // If no pet has rarity 5, each row that gives it a weight is reported, while a weight of 0
      // passes. With an empty Pet table the test is left out, or every positive weight would be a
      // problem.
      if (weights[rare] > 0 && !petRares.contains(rare) && !t._PetDatas.empty())
        at.Problem("NP..MRP", fmt::format("稀有度{}的权重大于0却没有该稀有度的宠物", rare));
    }
  });
  NotFallingAlong(sink, "PetEggProbability", t._PetEggProbabilityDatas, "PetEgg",
                  [](const auto& r) { return r.PetEgg; });
  Each(data, sink, "PetSkill", t._PetSkillDatas, [&](const At& at, const PetSkillData& r) {
    at.NotEmpty("Des", r.Des);
    at.NotNegative("SkillDMG", r.SkillDMG);
    // None, one or two values are allowed, and ValupUp has to match whichever number is used.
    if (r.Value.size() > 2) at.Problem("Value", fmt::format("最多2项, 实有{}项", r.Value.size()));
    at.Paired("Value", r.Value, "ValupUp", r.ValupUp);
    at.Range("IsAOE", r.IsAOE, 0, 1);
  });
  Each(data, sink, "PetUpgrade", t._PetUpgradeDatas, [&](const At& at, const PetUpgradeData& r) {
    const std::pair<const char*, const std::vector<int>*> lists[] = {
        {"NPet", &r.NPet},     {"RPet", &r.RPet},   {"SPet", &r.SPet},  {"SRPet", &r.SRPet},
        {"SSRPet", &r.SSRPet}, {"URPet", &r.URPet}, {"MRPet", &r.MRPet}};
    for (const auto& [field, list] : lists) {
      // [copies, pet cookies, attack, defence, HP]
      if (list->size() != 5)
        at.Problem(field, fmt::format("应有5项(碎片、饼干、攻击、防御、生命), 实有{}项", list->size()));
      // This stands outside the size test, so a list of the wrong length has its entries checked
      // as well.
      at.EachNotNegative(field, *list);
    }
  });
}

}  // namespace Ostrel::DataCheck
