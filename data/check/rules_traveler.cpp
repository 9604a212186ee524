// Rules of the traveler and talent tables.
#include "data/check/table_rules.h"

namespace Ostrel::DataCheck {

void CheckTravelerRules(const DataSet& data, ProblemSink& sink) {
  const TableSet& t = data.tables;
  Each(data, sink, "Talent", t._TalentDatas, [&](const At& at, const TalentData& r) {
    at.Ref("EffectId", r.EffectId, t._TalentEffectIndex, "TalentEffect");
    // Trainings come in threes, one for each stat; the level count assumes
    // steps of 10 for the first 33 stages (990 trainings) and of 15 after.
    if (r.UpgradeCount < 3 || r.UpgradeCount % 3 != 0) at.Problem("UpgradeCount", "应为3的正倍数");
    else if (const int step = at.row() <= 33 ? 10 : 15; r.UpgradeCount / 3 != step)
      at.Problem("UpgradeCount", fmt::format("第{}阶段每项应训练{}次(UpgradeCount {}), 实为{}", at.row(), step,
                                             step * 3, r.UpgradeCount));
    at.Positive("UpgradePrice", r.UpgradePrice);
    // Indexes the seven stage names.
    at.Range("State", r.State, 0, 6);
    at.NotNegative("Level", r.Level);
    for (auto [field, v] : {std::pair{"BasicHpAdd", r.BasicHpAdd},
                            {"BasicAtkAdd", r.BasicAtkAdd},
                            {"BasicDefAdd", r.BasicDefAdd},
                            {"StateHpAdd", r.StateHpAdd},
                            {"StateAtkAdd", r.StateAtkAdd},
                            {"StateDefAdd", r.StateDefAdd}})
      at.NotNegative(field, v);
    at.NotNegative("CoinReward", r.CoinReward);
  });
  // A later stage never trains for less, nor does the coin value of the talent price fall.
  NotFallingAlong(sink, "Talent", t._TalentDatas, "UpgradePrice", [](const auto& r) { return r.UpgradePrice; });
  NotFallingAlong(sink, "Talent", t._TalentDatas, "State", [](const auto& r) { return r.State; });
  Each(data, sink, "TalentEffect", t._TalentEffectDatas, [&](const At& at, const TalentEffectData& r) {
    at.NotEmpty("IconName", r.IconName);
    at.NotEmpty("Name", r.Name);
    at.NotEmpty("Des", r.Des);
  });
  Each(data, sink, "Traveler", t._TravelerDatas, [&](const At& at, const TravelerData& r) {
    at.NotEmpty("Name", r.Name);
    at.NotEmpty("AssetName", r.AssetName);
    at.Ref("PieceId", r.PieceId, t._RewardIndex, "Reward");
    if (r.PieceId != r.ID + "碎片") at.Problem("PieceId", fmt::format("应为{}碎片", r.ID));
    at.Range("Rare", r.Rare, 1, 4);
    at.Size("HP", r.HP, 100);
    at.Size("ATK", r.ATK, 100);
    at.Size("DEF", r.DEF, 100);
    at.NotFalling("HP", r.HP);
    at.NotFalling("ATK", r.ATK);
    at.NotFalling("DEF", r.DEF);
    // 99 level-ups from 1 to 100; one more would let the one-click upgrade pass 100.
    at.Size("UpgradeCost", r.UpgradeCost, 99);
    at.EachPositive("UpgradeCost", r.UpgradeCost);
    at.NotFalling("UpgradeCost", r.UpgradeCost);
    at.Positive("STR", r.STR);
    at.Positive("CON", r.CON);
    at.Positive("END", r.END);
    at.Size("Skills", r.Skills, 7);
    at.Skills("Skills", r.Skills);
    at.Skill("OldSkillId", r.OldSkillId);
    at.Skill("NewSkillId", r.NewSkillId);
    at.Size("NewSkillPreviewDes", r.NewSkillPreviewDes, 5);
    at.Size("SkillName", r.SkillName, 3);
    at.Size("SkillIcon", r.SkillIcon, 3);
    at.Range("HasWeapon", r.HasWeapon, 0, 1);
    at.NotNegative("UnlockType", r.UnlockType);
  });
  const auto& travelers = t._TravelerDatas;
  if (!travelers.empty()) {
    // The opening animation is for the highest rarity; both kinds of figure are shown.
    if (std::none_of(travelers.begin(), travelers.end(), [](const auto& r) { return r.Rare == 4; }))
      Whole(sink, "Traveler", "至少要有一个稀有度为4的冒险者");
    for (int weapon : {0, 1})
      if (std::none_of(travelers.begin(), travelers.end(), [&](const auto& r) { return r.HasWeapon == weapon; }))
        Whole(sink, "Traveler", fmt::format("没有HasWeapon为{}的冒险者", weapon));
  }
}

}  // namespace Ostrel::DataCheck
