// The data check of the level list: the file is required, and each level and
// day is reported at its place when it cannot be played or names what does
// not exist. Warnings (data that plays, but not as meant) let the game start.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "data/check/data_check.h"
#include "data_fixture.h"
#include "data_test_helpers.h"

namespace {

using namespace Ostrel;
using nlohmann::json;

using testsupport::Joined;

// Spoils one copy of the data per case, runs the check over it and searches the reported lines for
// what the case expects. A case carries its damage as a function, built by EditDay, EditLevel or
// Text or written in place, so the table below only declares cases and a single test body runs
// them. That body must apply the damage before DataCheck::RunOn, which fills the problem list and
// returns whether the game may start. Positions in the helpers count from 0, while the rows in the
// reports count from 1.
struct LevelCase {
  const char* name;
  std::function<void(const testsupport::DataCopy&)> damage;
  std::vector<std::string> expected;  // fragments that must appear in one report line each
  bool starts = false;                // only warnings
};

// Edits day `day` of level `level`.
std::function<void(const testsupport::DataCopy&)> EditDay(int level, int day, std::function<void(json&)> edit) {
  // Captures by value, because the returned function runs later in the test body, when the
  // arguments of this call are gone.
  return [=](const testsupport::DataCopy& c) {
    auto levels = c.Read("LevelDatas");
    // The level index is one less than the reported row, but the day index is the same in both:
    // EditDay(0, 3, ...) is reported as 第1行 and Days[3]. Keep both inside the shipped list, since
    // the non-const operator[] of the JSON library pads a short array with nulls instead of
    // failing.
    edit(levels[static_cast<std::size_t>(level)]["Days"][static_cast<std::size_t>(day)]);
    c.Write("LevelDatas", levels);
  };
}
std::function<void(const testsupport::DataCopy&)> EditLevel(int level, std::function<void(json&)> edit) {
  return [=](const testsupport::DataCopy& c) {
    auto levels = c.Read("LevelDatas");
    // Hands over the whole level, so a case can change its own fields or cut its list of days;
    // EditLevel(2, ...) shows up as 第3行.
    edit(levels[static_cast<std::size_t>(level)]);
    c.Write("LevelDatas", levels);
  };
}
// Keeps the first n days.
void Keep(json& days, std::size_t n) { days.erase(days.begin() + static_cast<std::ptrdiff_t>(n), days.end()); }
// Writes the file as raw text, which allows broken syntax and wrong top-level shapes; the Edit
// helpers parse the file and write it back, so they can only yield well-formed JSON.
std::function<void(const testsupport::DataCopy&)> Text(std::string text) {
  return [=](const testsupport::DataCopy& c) { c.WriteText("LevelDatas", text); };
}

class LevelListCheck : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelListCheck, IsReportedAtItsPlace) {
  testsupport::DataCopy copy;
  GetParam().damage(copy);
  std::vector<std::string> problems;
  // An EXPECT rather than an ASSERT, so the fragments are still looked for when the verdict is
  // wrong. The message is streamed after the comparison and therefore shows the list that RunOn
  // has filled.
  EXPECT_EQ(DataCheck::RunOn(copy.root(), problems), GetParam().starts) << Joined(problems);
  for (const auto& fragment : GetParam().expected) {
    // A fragment has to lie within a single report line, but different fragments may match
    // different lines. Further lines and their order are not checked.
    const bool found = std::any_of(problems.begin(), problems.end(),
                                   [&](const auto& p) { return p.find(fragment) != std::string::npos; });
    EXPECT_TRUE(found) << fragment << "\nin:\n" << Joined(problems);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelListCheck,
    ::testing::ValuesIn(std::vector<LevelCase>{
        LevelCase{"Missing",
                  [](const auto& c) { std::filesystem::remove(c.PathOf("LevelDatas")); },
                  {"JsonData/LevelDatas.json: 文件不存在或无法读取"}},
        LevelCase{"Truncated", Text("[{\"ThemeID\": 1, \"Days\": ["), {"JsonData/LevelDatas.json:1:", "JSON 解析失败"}},
        LevelCase{"NotAList", Text("{}"), {"JsonData/LevelDatas.json: 关卡列表应为 JSON 数组, 实为 object"}},
        LevelCase{"NoLevel", Text("[]"), {"JsonData/LevelDatas.json: 没有关卡"}},
        LevelCase{"UnknownTheme",
                  EditLevel(2, [](json& l) { l["ThemeID"] = 0; }),
                  {"JsonData/LevelDatas.json 第3行 字段 ThemeID: 0不是关卡主题(LevelThemeID)的值"}},
        LevelCase{"NoHardness",
                  EditLevel(1, [](json& l) { l["AtkHardness"] = 0; }),
                  {"JsonData/LevelDatas.json 第2行 字段 AtkHardness: 应大于0, 实为0"}},
        LevelCase{"DayWithoutTypes",
                  EditDay(0, 3, [](json& d) { d["Types"] = json::array(); }),
                  {"JsonData/LevelDatas.json 第1行 字段 Days[3].Types: 不能为空"}},
        LevelCase{"NoSuchDayType",
                  EditDay(0, 3,
                          [](json& d) {
                            // The braces become the JSON array [0, 7]. Its first entry is accepted
                            // and the second is not, so the report has to point at Types[1].
                            d["Types"] = {0, 7};
                          }),
                  {"第1行 字段 Days[3].Types[1]: 7不是天的类型"}},
        LevelCase{"TypesOfTheWrongKind",
                  EditDay(4, 1, [](json& d) { d["Types"] = "2"; }),
                  {"第5行 字段 Days[1].Types: 应为列表, 实为 string"}},
        LevelCase{"FightWithoutMonster",
                  EditDay(0, 2,
                          [](json& d) {
                            // Both monsters are cleared, because a second monster without a first
                            // one is a different problem with its own report, see
                            // SecondMonsterAlone.
                            d["Monster1"] = 0;
                            d["Monster2"] = 0;
                          }),
                  {"第1行 字段 Days[2].Monster1: 战斗日应有怪物"}},
        LevelCase{"NoSuchMonster",
                  EditDay(3, 2, [](json& d) { d["Monster2"] = 26; }),
                  {"第4行 字段 Days[2].Monster2: 26不是怪物(MonsterID)的值"}},
        LevelCase{"SecondMonsterAlone",
                  EditDay(0, 3, [](json& d) { d["Monster2"] = 1; }),
                  {"第1行 字段 Days[3].Monster2: 只有第二个怪物而没有第一个"}},
        LevelCase{"StoryWithoutText",
                  EditDay(0, 0, [](json& d) { d["StoryKey"] = ""; }),
                  {"第1行 字段 Days[0].StoryKey: 故事日应有故事文本"}},
        LevelCase{"StoryKeyWithoutRow",
                  EditDay(1, 0, [](json& d) { d["StoryKey"] = "没有的故事"; }),
                  {"第2行 字段 Days[0].StoryKey: 本地化表中没有键\"没有的故事\""}},
        LevelCase{"NoSuchEvent",
                  EditDay(0, 1, [](json& d) { d["AdventureEventID"] = 21; }),
                  {"第1行 字段 Days[1].AdventureEventID: 21不是奇遇事件(AdventureEventID)的值"}},
        LevelCase{"RarityOutOfRange",
                  EditDay(0, 29,
                          [](json& d) {
                            // One value lies above the range 0 to 2 and one below it, on the same
                            // day. Both lines are expected, so the check may not stop at the first
                            // bad field.
                            d["MonsterRare"] = 3;
                            d["BoxRare"] = -1;
                          }),
                  {"第1行 字段 Days[29].MonsterRare: 应在0到2之间", "第1行 字段 Days[29].BoxRare: 应在0到2之间"}},
        LevelCase{"NoSuchReward",
                  EditDay(0, 2, [](json& d) { d["RewardBoxID"] = 999; }),
                  {"第1行 字段 Days[2].RewardBoxID: Reward表中没有编号为999的行"}},
        LevelCase{
            "TooFewDays", EditLevel(6, [](json& l) { Keep(l["Days"], 1); }), {"第7行 字段 Days: 只有1天, 至少3天"}},
        // Plays, but not as meant.
        LevelCase{"FirstLevelTooShort",
                  EditLevel(0, [](json& l) { Keep(l["Days"], 20); }),
                  {"(警告) JsonData/LevelDatas.json 第1行 字段 Days: 第一关只有20天"},
                  true},
        LevelCase{"FixedEventOnADayThatIsNoAdventure",
                  EditDay(0, 3, [](json& d) { d["AdventureEventID"] = 3; }),
                  {"(警告) JsonData/LevelDatas.json 第1行 字段 Days[3].AdventureEventID: 这一天不会是奇遇日"},
                  true},
        LevelCase{"KillChestThatIsNoChest",
                  EditDay(0, 2, [](json& d) { d["RewardBoxID"] = 1; }),
                  {"(警告) JsonData/LevelDatas.json 第1行 字段 Days[2].RewardBoxID: 金币不是宝箱"},
                  true},
        LevelCase{"MoreAdventureDaysThanEvents",
                  EditLevel(0,
                            [](json& l) {
                              // Adding 3 makes each day a possible adventure day, which gives the
                              // 30 days of the warning against 17 events. A day that already had
                              // the type gets it twice but still counts as one day.
                              for (auto& d : l["Days"]) d["Types"].push_back(3);
                            }),
                  {"(警告) JsonData/LevelDatas.json 第1行 字段 Days: 有30天可能是奇遇日, 而主题湖泊只有17个奇遇事件"},
                  true}}),
    testsupport::NameField{});

}  // namespace
