// The texts and sprites that the tables name: a copy of the shipped data
// with one of them broken is reported at the table, row and field that name it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "data/check/data_check.h"
#include "data_fixture.h"
#include "data_test_helpers.h"

using namespace Ostrel;

namespace {

using testsupport::Joined;

// Rewrites the localization row of key with f (none: removes it).
void EditText(const testsupport::DataCopy& c, const std::string& key,
              const std::function<void(nlohmann::json&)>& f = nullptr) {
  // Reads the whole table, changes one row and writes it back. A key that is not in the table
  // leaves the rows as they were, and the case then fails for want of its report.
  auto rows = c.Read("Localization");
  for (auto it = rows.begin(); it != rows.end(); ++it) {
    if ((*it)["Key"] != key) continue;
    // An empty std::function tests false, so leaving out f selects the removal below.
    if (f) f(*it);
    else rows.erase(it);
    // Leaving the loop here is required: erase has invalidated the iterator, and the next step of
    // the loop would use it. It also means that only the first row with the key is touched.
    break;
  }
  c.Write("Localization", rows);
}

// Replaces an atlas description with raw text. The stream is a temporary that is destroyed at the
// end of the statement, so the file is flushed and closed before the check reads it.
void WriteAtlas(const testsupport::DataCopy& c, const std::string& name, const std::string& text) {
  std::ofstream(std::filesystem::path(c.root()) / "Atlases" / (name + ".json")) << text;
}

// One way to break a named text or sprite, with the report it must cause. There is no flag for
// warnings as in the level cases: whatever is listed here has to stop the start.
struct NamedCase {
  const char* name;
  std::function<void(const testsupport::DataCopy&)> damage;
  std::vector<std::string> expected;  // fragments that must appear in one report line each
};

class NamedAssetCopy : public ::testing::TestWithParam<NamedCase> {};

TEST_P(NamedAssetCopy, IsReportedWhereTheTableNamesIt) {
  testsupport::DataCopy copy;
  GetParam().damage(copy);
  std::vector<std::string> problems;
  // The verdict is checked without ending the test, so a wrong verdict still leaves the fragments
  // below to be compared.
  EXPECT_FALSE(DataCheck::RunOn(copy.root(), problems));
  const std::string report = Joined(problems);
  for (const auto& fragment : GetParam().expected)
    EXPECT_NE(report.find(fragment), std::string::npos) << fragment << "\nin:\n" << report;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NamedAssetCopy,
    ::testing::ValuesIn(std::vector<NamedCase>{
        NamedCase{"TowerFloorWithoutText",
                  [](const auto& c) { EditText(c, "第7层"); },
                  {"JsonData/ChallengeTower.json 第7行 (ID Floor1_7) 字段 Name: 本地化表中没有键\"第7层\""}},
        NamedCase{"NoEnglish",
                  [](const auto& c) { EditText(c, "浅蓝猫咪_描述", [](auto& r) { r["English"] = ""; }); },
                  {"JsonData/Pet.json 第1行 (ID 浅蓝猫咪) 字段 DescribeKey: 键\"浅蓝猫咪_描述\"缺少英文"}},
        NamedCase{"NoChinese",
                  [](const auto& c) { EditText(c, "第2层", [](auto& r) { r.erase("Chinese"); }); },
                  {"JsonData/ChallengeTower.json 第2行 (ID Floor1_2) 字段 Name: 键\"第2层\"缺少中文"}},
        NamedCase{"FeatureDescriptionKeyThatDoesNotExist",
                  [](const auto& c) {
                    // Breaks the link from the naming side: the texts stay whole and the row
                    // points at a key that has none, where the cases above damage the text table
                    // instead.
                    auto rows = c.Read("GameSystem");
                    rows[0]["Des"] = "商店_描述不存在";
                    c.Write("GameSystem", rows);
                  },
                  {"JsonData/GameSystem.json 第1行 (ID 商店) 字段 Des: 本地化表中没有键\"商店_描述不存在\""}},
        NamedCase{"ListEntryAndSuffixedKey",
                  [](const auto& c) {
                    // Two texts vanish in one copy, and both must be reported. The second key ends
                    // in 1 while its place in the report is SkillDes[0], because the suffix counts
                    // from 1 and the list from 0.
                    EditText(c, "白猿大王_出场");
                    EditText(c, "破魔刀技能描述1");
                  },
                  {"字段 EventKeys[0]: 本地化表中没有键\"白猿大王_出场\"",
                   "JsonData/ArtifactSkill.json 第1行 (ID 破魔刀技能) 字段 SkillDes[0]: "
                   "本地化表中没有键\"破魔刀技能描述1\""}},
        NamedCase{"SkillWithoutDescription",
                  [](const auto& c) { EditText(c, "怒攻强化Lv2描述"); },
                  {"JsonData/SkillData.json 第1行 (ID 怒攻强化) 字段 ID: 本地化表中没有键\"怒攻强化Lv2描述\""}},
        NamedCase{"TruncatedTextTable",
                  [](const auto& c) {
                    // Half of the dumped text lacks the closing bracket of the list, so it cannot
                    // parse wherever the cut falls. The expected fragment ends before the line
                    // number for the same reason.
                    std::string text = c.Read("Localization").dump(1);
                    c.WriteText("Localization", text.substr(0, text.size() / 2));
                  },
                  {"JsonData/Localization.json:", "JSON 解析失败"}},
        NamedCase{"HalfTheTextRows",
                  [](const auto& c) {
                    auto rows = c.Read("Localization");
                    // Cuts whole rows, not bytes, so the table still parses and the loss shows
                    // only in the rows that name a missing text. The tower's row 1000 is one whose
                    // text lies in the lost half.
                    rows.erase(rows.begin() + static_cast<long>(rows.size() / 2), rows.end());
                    c.Write("Localization", rows);
                  },
                  {"JsonData/ChallengeTower.json 第1000行 (ID Floor1_1000) 字段 Name: 本地化表中没有键\"第1000层\""}},
        NamedCase{
            "RewardSpriteThatDoesNotExist",
            [](const auto& c) {
              auto rows = c.Read("Reward");
              rows[0]["IconName"] = "Icon_reward_nowhere";
              c.Write("Reward", rows);
            },
            {"JsonData/Reward.json 第1行 (ID 金币) 字段 IconName: 图集IconAtlas中没有精灵\"Icon_reward_nowhere\""}},
        NamedCase{"SkillFrameOutsideItsAtlas",
                  [](const auto& c) {
                    auto rows = c.Read("SkillData");
                    rows[0]["IconFrameName"] = "SkillFrame_Nowhere1";
                    c.Write("SkillData", rows);
                  },
                  {"JsonData/SkillData.json 第1行 (ID 怒攻强化) 字段 IconFrameName: 图集IconAtlas中没有精灵"}},
        NamedCase{"ThemeLayerOutsideItsAtlas",
                  [](const auto& c) {
                    auto rows = c.Read("LevelTheme");
                    // Index 4 is the fifth row, which the report calls 第5行.
                    rows[4]["MiddleName"] = "Img_gomap_bg99";
                    c.Write("LevelTheme", rows);
                  },
                  {"JsonData/LevelTheme.json 第5行 (ID 远古遗迹) 字段 MiddleName: "
                   "图集IconAtlas中没有精灵\"Img_gomap_bg99\""}},
        NamedCase{
            "FeatureIconLooksInThePanelAtlas",
            [](const auto& c) {
              auto rows = c.Read("GameSystem");
              // The sprite name is a real one in another atlas, so this case fails if the check
              // accepts a name found in any atlas instead of the one the field draws from.
              rows[1]["IconName"] = "Icon_reward_1";  // an icon-atlas sprite, not a panel one
              c.Write("GameSystem", rows);
            },
            {"JsonData/GameSystem.json 第2行 (ID 装备) 字段 IconName: 图集UIPanelAtlas中没有精灵\"Icon_reward_1\""}},
        NamedCase{"GarbageAtlas",
                  [](const auto& c) { WriteAtlas(c, "BattleAtlas", "{\"name\": \"BattleAtlas\""); },
                  {"Atlases/BattleAtlas.json:1:", "JSON 解析失败"}},
        NamedCase{
            "MissingAtlas",
            [](const auto& c) { std::filesystem::remove(std::filesystem::path(c.root()) / "Atlases/IconAtlas.json"); },
            {"Atlases/IconAtlas.json: 文件不存在或无法读取"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Several tables take sprites from IconAtlas, so one bad atlas could flood the report with a line
// per row. The atlas itself must be named once and the lookups in it skipped.
TEST(NamedAssets, AnUnreadableAtlasIsReportedOnceNotFromEveryRow) {
  testsupport::DataCopy copy;
  // An empty list is valid JSON, so it is the shape of the document that is refused here, not its
  // syntax as in GarbageAtlas.
  WriteAtlas(copy, "IconAtlas", "[]");
  std::vector<std::string> problems;
  EXPECT_FALSE(DataCheck::RunOn(copy.root(), problems));
  // The count covers the complete list, warnings included, so it also relies on the shipped data
  // giving no line of its own.
  ASSERT_EQ(problems.size(), 1u) << Joined(problems);
}

}  // namespace
