// Rules of the level tables: adventure events, the tower, dungeons, themes
// and monsters.
#include <set>

#include "data/check/table_rules.h"

namespace Ostrel::DataCheck {

namespace {
// Checks the level tables in two ways. Each runs a callback for single rows, which reports through
// At, and tests between those passes look for gaps that no single row shows and report them
// through Whole. The dungeon and monster callbacks also fill shared locals, a stage count per
// dungeon and a set of rarities, so the loops that read them must stay behind their pass.
// ListsTheme decides for events and monsters alike whether a row serves a theme. The array here
// holds the accepted dungeon names, and a name's position is also the index of its stage count.
constexpr std::string_view kDungeonNames[] = {"太阳神庙", "时空裂痕", "火焰岛", "英雄圣殿"};

// An empty list serves no theme, because any_of over nothing is false. ALL counts wherever it
// stands in the list: {"ALL"} serves every theme, while {"A", "B"} serves just those two.
bool ListsTheme(const std::vector<std::string>& themes, const std::string& theme) {
  return std::any_of(themes.begin(), themes.end(), [&](const auto& x) { return x == "ALL" || x == theme; });
}
}  // namespace

// No finding ends the function early, so later tables are still checked after a problem in an
// earlier one.
void CheckLevelRules(const DataSet& data, ProblemSink& sink) {
  const TableSet& t = data.tables;
  Each(data, sink, "AdventureEvent", t._AdventureEventDatas, [&](const At& at, const AdventureEventData& r) {
    at.Theme("ThemeIDs", r.ThemeIDs);
    // The run shows one of them at random.
    at.Texts("Des", r.Des);
  });
  // A theme without an event would make the run's draw loop for ever.
  for (const auto& theme : t._LevelThemeDatas)
    if (std::none_of(t._AdventureEventDatas.begin(), t._AdventureEventDatas.end(),
                     [&](const auto& e) { return ListsTheme(e.ThemeIDs, theme.ID); }))
      Whole(sink, "AdventureEvent", fmt::format("没有奇遇事件可用于主题{}", theme.ID));

  Each(data, sink, "ChallengeTower", t._ChallengeTowerDatas, [&](const At& at, const ChallengeTowerData& r) {
    // Floors are found by position; the number shown must be that position.
    if (r.Floor != at.row()) at.Problem("Floor", fmt::format("应为{}(所在的位置), 实为{}", at.row(), r.Floor));
    at.NotEmpty("Name", r.Name);
    if (r.MonsterIds.empty() || r.MonsterIds.size() > 2) at.Problem("MonsterIds", "应有1或2个怪物");
    at.Refs("MonsterIds", r.MonsterIds, t._MonsterIndex, "Monster");
    at.Positive("HpHardness", r.HpHardness);
    at.Positive("AtkHardness", r.AtkHardness);
    // This reward is required on each floor, whereas CompleteRewardId may stay empty except on
    // floors divisible by 10: floor 9 or 11 passes without a chest, floor 10 or 20 does not.
    at.NotEmpty("RewardId", r.RewardId);
    at.Rewards("RewardId", r.RewardId, "RewardCount", r.RewardCount);
    at.Rewards("CompleteRewardId", r.CompleteRewardId, "CompleteRewardCount", r.CompleteRewardCount);
    // Every tenth floor closes a block with its chest.
    if (r.Floor % 10 == 0 && r.CompleteRewardId.empty()) at.Problem("CompleteRewardId", "每第10层应有通关宝箱奖励");
  });

  // One counter for each entry of kDungeonNames. A counter still at zero after the pass means that
  // the dungeon has no stage.
  std::vector<int> stages(std::size(kDungeonNames), 0);
  Each(data, sink, "Dungeon", t._DungeonDatas, [&](const At& at, const DungeonData& r) {
    // The distance from the start of the array is the counter's index: 火焰岛 stands at offset 2, so
    // its rows raise stages[2]. An unknown name yields the end pointer, offset 4, which lies past
    // the counters and must not be counted.
    const auto* name = std::find(std::begin(kDungeonNames), std::end(kDungeonNames), r.Name);
    if (name == std::end(kDungeonNames)) at.Problem("Name", fmt::format("{}不是副本名", r.Name));
    else ++stages[static_cast<std::size_t>(name - std::begin(kDungeonNames))];
    at.Ref("MonsterId", r.MonsterId, t._MonsterIndex, "Monster");
    at.Positive("AtkHardness", r.AtkHardness);
    at.Positive("HpHardness", r.HpHardness);
    // The first element spells out std::pair because the list takes its element type from it. The
    // bare braces after it are converted to that type, so a field of another number type would be
    // converted to the type of Miss before its check.
    for (auto [field, v] : {std::pair{"Miss", r.Miss},
                            {"NormalCombo", r.NormalCombo},
                            {"NormalComboCount", r.NormalComboCount},
                            {"NormalDamageReduction", r.NormalDamageReduction},
                            {"PetDamageReduction", r.PetDamageReduction},
                            {"Revenge", r.Revenge},
                            {"SkillCritRate", r.SkillCritRate},
                            {"SkillDamageReduction", r.SkillDamageReduction},
                            {"VampireAdd", r.VampireAdd},
                            {"VampireRate", r.VampireRate},
                            {"ControlImmunity", r.ControlImmunity},
                            {"CritRate", r.CritRate},
                            {"DamageAdd", r.DamageAdd}})
      at.NotNegative(field, v);
    if (r.LocalizationKey.empty() || r.LocalizationKey.size() > 2) at.Problem("LocalizationKey", "应有1或2个文本");
    at.Texts("LocalizationKey", r.LocalizationKey);
    at.Skills("Skills", r.Skills);
    at.NotEmpty("RewardIds", r.RewardIds);
    at.Rewards("RewardIds", r.RewardIds, "RewardCount", r.RewardCount);
  });
  // Without this guard an empty table would give four problems, one for each dungeon name.
  if (!t._DungeonDatas.empty())
    for (std::size_t d = 0; d < stages.size(); ++d)
      if (stages[d] == 0) Whole(sink, "Dungeon", fmt::format("副本{}没有关卡", kDungeonNames[d]));

  Each(data, sink, "LevelTheme", t._LevelThemeDatas, [&](const At& at, const LevelThemeData& r) {
    at.NotEmpty("BackName", r.BackName);
    at.NotEmpty("MiddleName", r.MiddleName);
    at.NotEmpty("ForwordName", r.ForwordName);
  });

  std::set<int> monsterRares;
  Each(data, sink, "Monster", t._MonsterDatas, [&](const At& at, const MonsterData& r) {
    at.NotEmpty("AssetName", r.AssetName);
    at.Theme("ThemeIDs", r.ThemeIDs);
    at.Skills("SkillIDs", r.SkillIDs);
    // A monster entering a fight shows one of these at random.
    at.Texts("EventKeys", r.EventKeys);
    // An empty list passes here; just an empty entry within it is a problem, reported with its
    // index.
    for (std::size_t i = 0; i < r.EventEndKeys.size(); ++i)
      if (r.EventEndKeys[i].empty()) at.Problem(fmt::format("EventEndKeys[{}]", i), "不能为空");
    at.NotNegative("Rare", r.Rare);
    at.Positive("BaseHp", r.BaseHp);
    at.Positive("BaseATK", r.BaseATK);
    at.NotNegative("Exp", r.Exp);
    at.NotNegative("Gold", r.Gold);
    at.Positive("HitCount", r.HitCount);
    for (auto [field, v] : {std::pair{"Counter", r.Counter},
                            {"Combo", r.Combo},
                            {"Immunity", r.Immunity},
                            {"Crit", r.Crit},
                            {"Dodge", r.Dodge}})
      at.Range(field, v, 0, 100);
    at.NotNegative("RageRecovery", r.RageRecovery);
    at.NotNegative("BasicAtkDistance", r.BasicAtkDistance);
    at.NotNegative("RageAtkDistance", r.RageAtkDistance);
    monsterRares.insert(r.Rare);
  });
  // Normal monsters roam; elites and bosses use their rage.
  if (!t._MonsterDatas.empty()) {
    if (!monsterRares.contains(0)) Whole(sink, "Monster", "没有稀有度为0的怪物");
    if (monsterRares.size() < 2) Whole(sink, "Monster", "没有稀有度大于0的怪物");
  }
  // Each rarity found in the table must occur in each theme. With rarities 0, 1, 2 and three
  // themes, nine pairs are tested; if the only monster of rarity 2 lists one theme, the two other
  // themes are reported, but if it lists ALL, none is.
  for (int rare : monsterRares)
    for (const auto& theme : t._LevelThemeDatas)
      if (std::none_of(t._MonsterDatas.begin(), t._MonsterDatas.end(),
                       [&](const auto& m) { return m.Rare == rare && ListsTheme(m.ThemeIDs, theme.ID); }))
        Whole(sink, "Monster", fmt::format("主题{}没有稀有度为{}的怪物", theme.ID, rare));
}

}  // namespace Ostrel::DataCheck
