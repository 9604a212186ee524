/*
 * Runs the data check on the shipped assets, which must give no problem, and on copies damaged on
 * purpose, which must give reports naming the file and place. Each broken case pairs a damage
 * function with text fragments; one parameterised test applies the damage to its own copy, runs
 * the check there and looks for every fragment among the problem lines. Small helpers build the
 * damage functions by editing rows, replacing files or cutting them short. Separate tests then
 * strip every needed column from one row per table, check that one unreadable table does not cause
 * follow-up reports, and check the wording and counts of the final report.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/check/data_check.h"
#include "data/tables/tables.h"
#include "data_fixture.h"
#include "data_test_helpers.h"

using namespace Ostrel;
using nlohmann::json;

namespace {

using testsupport::Joined;

TEST(DataCheck, ShippedDataHasNoProblem) {
  std::vector<std::string> problems;
  EXPECT_TRUE(DataCheck::RunOn(testsupport::ShippedAssets(), problems)) << Joined(problems);
  // Asked for besides the true result because a warning is not an error to NoErrors; an empty list
  // rules out warnings as well.
  EXPECT_TRUE(problems.empty()) << Joined(problems);
}

using Damage = std::function<void(const testsupport::DataCopy&)>;

// A case passes when each fragment occurs in some line. Further problems are allowed, since one
// damage often breaks several rules, so a case does not prove that its fragments are the only
// reports.
struct BrokenCase {
  const char* name;
  Damage damage;
  std::vector<std::string> expected;  // fragments that must appear in one report line each
};

// GoogleTest finds this by argument lookup when it prints a parameter, so it has to stay in the
// namespace of BrokenCase. Without it a failure would show the raw bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenCopy : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenCopy, IsReportedWithFileAndPlace) {
  // Made anew for each case, so no damage carries over to the next one and the shipped files stay
  // as they are.
  testsupport::DataCopy copy;
  GetParam().damage(copy);
  std::vector<std::string> problems;
  EXPECT_FALSE(DataCheck::RunOn(copy.root(), problems));
  for (const auto& fragment : GetParam().expected) {
    // Each fragment is looked for in all the lines, so the order of the reports does not matter,
    // and two fragments may be met by the same line.
    const bool found = std::any_of(problems.begin(), problems.end(),
                                   [&](const auto& p) { return p.find(fragment) != std::string::npos; });
    EXPECT_TRUE(found) << fragment << "\nin:\n" << Joined(problems);
  }
}

// Edits one row of a table.
Damage Row(std::string table, int index, std::function<void(json&)> edit) {
  // Captures by value because the returned function runs long after the parameters of Row are
  // gone, when the test body calls it.
  return [=](const testsupport::DataCopy& c) {
    auto rows = c.Read(table);
    // The index counts from 0 while reports count rows from 1, so index 2 is expected as 第3行. Keep
    // it within the table: the non-const operator of the JSON library fills an array up with nulls
    // instead of failing.
    edit(rows[static_cast<std::size_t>(index)]);
    c.Write(table, rows);
  };
}
// Edits the row of a table with that ID.
Damage RowWithId(std::string table, std::string id, std::function<void(json&)> edit) {
  return [=](const testsupport::DataCopy& c) {
    auto rows = c.Read(table);
    // Edits every row with that ID. If none matches, the table is written back with its data
    // unchanged, and the case then fails for want of a report.
    for (auto& r : rows)
      if (r["ID"] == id) edit(r);
    c.Write(table, rows);
  };
}
// Takes the key out altogether, unlike the NullValue case, which keeps the key and sets it to
// null. Both are expected to be reported as a missing field.
Damage Erase(std::string table, int index, std::string column) {
  return Row(table, index, [=](json& r) { r.erase(column); });
}
// Replaces a file of the folder.
Damage File(std::string relative, std::string text) {
  // Binary mode keeps the line ends as given, so the expected line and column hold on every
  // platform. The temporary stream is flushed and closed at the end of the statement, before the
  // check opens the file.
  return [=](const testsupport::DataCopy& c) { std::ofstream(c.FileOf(relative), std::ios::binary) << text; };
}
// Cuts a file of the folder after its first half.
Damage Truncated(std::string relative) {
  return [=](const testsupport::DataCopy& c) {
    const auto path = c.FileOf(relative);
    // Works on bytes and rounds down, so the cut can fall anywhere, even inside a string or a
    // multi-byte character. The cases using it therefore expect the file name and the parse error
    // but no exact position.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
  };
}
// Applies both to the same copy, a first, so one run of the check has to report the two together
// rather than stop at the first.
Damage Both(Damage a, Damage b) {
  return [=](const testsupport::DataCopy& c) {
    a(c);
    b(c);
  };
}
// Finds its row by ID, while the EnergyIntervalZero case also pins the row number 86 in the
// report. Inserting a row above it in the table breaks that case though the damage still lands
// correctly.
Damage Attribute86(double value) {
  return RowWithId("Attribute", "基础体力恢复速度", [=](json& r) { r["PlayerDefaultValue"] = value; });
}

// The parse positions count characters, not bytes, and point to the end of the unexpected token.
// In GarbageLocalization the closing quote of "English" is character 22, though byte 24, because 天
// takes three bytes; in GarbageSkeleton the second comma is character 16. Expected texts also
// quote IDs and values of shipped rows, so changing or reordering those rows means updating the
// cases. The names become test names unchanged and must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenCopy,
    ::testing::ValuesIn(std::vector<BrokenCase>{
        // Files that do not parse: named with line and column.
        BrokenCase{"TruncatedTable", Truncated("JsonData/Ads.json"), {"JsonData/Ads.json:", "JSON 解析失败"}},
        BrokenCase{"TruncatedSkillCatalogue",
                   Truncated("JsonData/SkillData.json"),
                   {"JsonData/SkillData.json:", "JSON 解析失败"}},
        BrokenCase{"TruncatedLocalization",
                   Truncated("JsonData/Localization.json"),
                   {"JsonData/Localization.json:", "JSON 解析失败"}},
        BrokenCase{"GarbageLocalization",
                   File("JsonData/Localization.json", "[{\"Key\": \"天\" \"English\": \"d\"}]"),
                   {"JsonData/Localization.json:1:22: JSON 解析失败"}},
        BrokenCase{"GarbageConfig",
                   File("Configs/TestConfig.json", "{\n  \"ShowFPS\": fals\n}"),
                   {"Configs/TestConfig.json:2:", "JSON 解析失败"}},
        BrokenCase{"TruncatedAtlas", Truncated("Atlases/IconAtlas.json"), {"Atlases/IconAtlas.json:", "JSON 解析失败"}},
        BrokenCase{"GarbageSkeleton",
                   File("Skeletons/pet.json", "{\"name\": \"pet\",, }"),
                   {"Skeletons/pet.json:1:16: JSON 解析失败"}},
        BrokenCase{"MissingFile",
                   [](const auto& c) { std::filesystem::remove(c.PathOf("Coin")); },
                   {"JsonData/Coin.json: 文件不存在或无法读取"}},
        BrokenCase{"MissingLocalization",
                   [](const auto& c) { std::filesystem::remove(c.PathOf("Localization")); },
                   {"JsonData/Localization.json: 文件不存在或无法读取"}},
        // Rows that do not read, and the content of the other files.
        BrokenCase{"WrongType",
                   Row("Monster", 2, [](json& r) { r["Rare"] = "elite"; }),
                   {"JsonData/Monster.json 第3行 (ID 冒险家) 字段 Rare: 应为整数, 实为 string"}},
        BrokenCase{"LocalizationRowWithoutEnglish",
                   Row("Localization", 0, [](json& r) { r.erase("English"); }),
                   {"JsonData/Localization.json 第1行 (ID 天) 字段 English: 不能为空"}},
        BrokenCase{"LocalizationKeyTwice",
                   Row("Localization", 1, [](json& r) { r["Key"] = "天"; }),
                   {"JsonData/Localization.json 第2行 (ID 天) 字段 Key: 重复"}},
        BrokenCase{"UnknownConfigMember",
                   File("Configs/TestConfig.json", "{\"ShowFSP\": true}"),
                   {"Configs/TestConfig.json 字段 ShowFSP: 未知字段"}},
        BrokenCase{"ConfigMemberOfTheWrongType",
                   File("Configs/TestConfig.json", "{\"ShowFPS\": \"yes\"}"),
                   {"Configs/TestConfig.json 字段 ShowFPS: 应为布尔值(true 或 false), 实为文本\"yes\""}},
        BrokenCase{"ConfigListOfTheWrongKind",
                   File("Configs/AssetBundleConfig.json", "{\"Assets\": [\"a\", 3]}"),
                   {"Configs/AssetBundleConfig.json 字段 Assets: 应为文本列表, 实为列表"}},
        BrokenCase{"AtlasWithABadName",
                   File("Atlases/BattleAtlas.json", "{\"name\": \"BattleAtlas\", \"sprites\": [\"a\", 3, \"a\"]}"),
                   {"Atlases/BattleAtlas.json 字段 sprites[1]: 不是图片名",
                    "Atlases/BattleAtlas.json 字段 sprites[2]: a重复"}},
        BrokenCase{"GuideTreeMissing",
                   [](const auto& c) { std::filesystem::remove(c.FileOf("BehaviourTrees/PetSystem.json")); },
                   {"BehaviourTrees/PetSystem.json: 引导的行为树文件不存在"}},
        BrokenCase{
            "GuideTreeOfUnknownParts",
            File("BehaviourTrees/PetSystem.json",
                 R"({"root": {"type": "sequence", "children": [
                             {"task": "GuideStart", "params": {"GuideID": "PetGuide"}},
                             {"task": "ShowUIFinger", "params": {"targetName": "NavEquip", "className": "GameDataManager",
                                                                 "apiName": "DeleteAll"}},
                             {"task": "WaitTrue"}]}})"),
            {"BehaviourTrees/PetSystem.json 字段 root.children[0].params.GuideID: \"PetGuide\"不是引导",
             "root.children[1].params: GameDataManager.DeleteAll不是引导可以调用的接口",
             "root.children[2].params.Key: 没有键名", "字段 root: 引导没有CompleteGuide或JustCompleteGuide任务"}},
        BrokenCase{"SkeletonWithoutAnimations",
                   File("Skeletons/pet.json", "{\"name\": \"pet\", \"animations\": 3}"),
                   {"Skeletons/pet.json: "}},
        BrokenCase{"SkeletonWithABoneTwice",
                   File("Skeletons/pet.json", R"({"name": "pet", "bones": [{"name": "root"}, {"name": "vfxbone_top"},
                                                                         {"name": "root", "y": 40}]})"),
                   {"Skeletons/pet.json: pet: bones[2].name repeats the name \"root\" of bones[0]"}},
        BrokenCase{"SkeletonWithAnUnknownKey",
                   File("Skeletons/pet.json", R"({"name": "pet", "animation": {}})"),
                   {"Skeletons/pet.json: pet: animation is not a key of a skeleton"}},
        BrokenCase{"GuideFingerOfNoMaskType",
                   File("BehaviourTrees/PetSystem.json",
                        R"({"root": {"type": "sequence", "children": [
                             {"task": "GuideStart", "params": {"GuideID": "PetSystem"}},
                             {"task": "ShowUIFinger", "params": {"targetName": "NavPet", "className": "NavigationBarItem",
                                                                 "apiName": "Invoke", "maskType": 7}},
                             {"task": "CompleteGuide", "params": {"GuideID": "PetSystem"}}]}})"),
                   {"BehaviourTrees/PetSystem.json 字段 root.children[1].params.maskType: 7不是遮罩类型"}},
        // The files of Templates/ that panels read.
        BrokenCase{"TruncatedLuckyTable",
                   Truncated("Templates/UILevelEventInfo.json"),
                   {"Templates/UILevelEventInfo.json:", "JSON 解析失败"}},
        BrokenCase{"EmptyLuckyTable",
                   File("Templates/UILevelEventInfo.json", "[]"),
                   {"Templates/UILevelEventInfo.json: 应为幸运事件的非空列表"}},
        BrokenCase{"LuckyTableOfGarbage",
                   File("Templates/UILevelEventInfo.json",
                        R"([{"Type": "Normal", "Probability": 30, "ExpKeys": ["没有这个键"]},
                            {"Type": "Jackpot", "Probability": 20, "Luck": 1},
                            {"Type": "Normal", "Probability": 90, "AtkKeys": "霉运_攻击1"}])"),
                   {"Templates/UILevelEventInfo.json 第1行 字段 ExpKeys[0]: 本地化表中没有键\"没有这个键\"",
                    "Templates/UILevelEventInfo.json 第2行 字段 Type: \"Jackpot\"不是幸运事件类型",
                    "Templates/UILevelEventInfo.json 第2行 字段 Probability: 20应大于上一行的30",
                    "Templates/UILevelEventInfo.json 第2行 字段 Luck: 未知字段",
                    "Templates/UILevelEventInfo.json 第3行 字段 Type: Normal重复",
                    "Templates/UILevelEventInfo.json 第3行 字段 AtkKeys: 应为文本键的列表",
                    "Templates/UILevelEventInfo.json: 最后的门槛90小于100"}},
        BrokenCase{
            "CurvesOfGarbage",
            File("Templates/MerchantCurves.json",
                 R"({"SlotMachineSpin": [[0, 0, 0], [1, 1, 0, 0]], "WheelDistribute": [[0, 0, 0, 0], [0, 1, 0, 0]],
                            "RouletteSpeed": 5, "LuckyDrawSpeed": [[0, 1, 0, 0]], "WheelSpim": [[0, 0, 0, 0]]})"),
            {"Templates/MerchantCurves.json 字段 SlotMachineSpin[0]: 关键帧应是四个数字",
             "Templates/MerchantCurves.json 字段 WheelDistribute[1]: 关键帧的时间应递增",
             "Templates/MerchantCurves.json 字段 RouletteSpeed: 应为关键帧的非空列表",
             "Templates/MerchantCurves.json 字段 WheelSpin: 缺少曲线",
             "Templates/MerchantCurves.json 字段 WheelSpim: 未知曲线"}},
        // Sprites the code names: only their atlas file can be blamed.
        BrokenCase{"SpritesNamedInCodeMissing",
                   [](const testsupport::DataCopy& c) {
                     // Damages three atlases in one case, each losing one sprite, with one
                     // fragment expected for each. The first pair spells out its type because the
                     // bare braces after it give the compiler nothing to deduce from.
                     for (const auto& [atlas, sprite] :
                          {std::pair<std::string, std::string>{"BattleAtlas", "Img_gobattle_card3"},
                           {"UIPanelAtlas2", "Img_gosc_bg"},
                           {"IconAtlas", "Img_goty_tuzhi"}}) {
                       const auto path = c.FileOf("Atlases/" + atlas + ".json");
                       // The reading stream is a temporary that closes with this statement, so the
                       // file is free again when it is opened for writing below.
                       json doc = json::parse(std::ifstream(path));
                       auto& list = doc["sprites"];
                       // Removes every entry equal to the name, so a second copy could not keep
                       // the sprite present. A name missing from the list changes nothing here.
                       list.erase(std::remove(list.begin(), list.end(), json(sprite)), list.end());
                       std::ofstream(path) << doc.dump(1);
                     }
                   },
                   {"Atlases/BattleAtlas.json 字段 sprites: 缺少代码按名字使用的精灵\"Img_gobattle_card3\"",
                    "Atlases/UIPanelAtlas2.json 字段 sprites: 缺少代码按名字使用的精灵\"Img_gosc_bg\"",
                    "Atlases/IconAtlas.json 字段 sprites: 缺少代码按名字使用的精灵\"Img_goty_tuzhi\""}},
        BrokenCase{"LevelList",
                   File("JsonData/LevelDatas.json", "[{\"ThemeID\": 9, \"Days\": [{}], \"Dayz\": 1}]"),
                   {"JsonData/LevelDatas.json 第1行 字段 Dayz: 未知字段", "JsonData/LevelDatas.json 第1行 字段 ThemeID",
                    "JsonData/LevelDatas.json 第1行 字段 Days: 只有1天"}},
        // Columns: a misspelt one reads as nothing and leaves the real one out.
        BrokenCase{"MisspeltColumn",
                   Row("Coin", 0,
                       [](json& r) {
                         // The copy has to come before the erase; afterwards, reading
                         // r["Multiple"] would create the key again with null. The value survives
                         // under the misspelt name, so two reports are due: one unknown field and
                         // one missing field.
                         r["Multple"] = r["Multiple"];
                         r.erase("Multiple");
                       }),
                   {"JsonData/Coin.json 第1行 (ID 事件大吉) 字段 Multple: 未知字段",
                    "JsonData/Coin.json 第1行 (ID 事件大吉) 字段 Multiple: 缺少该字段"}},
        BrokenCase{"TowerFloorLeftOut",
                   Erase("ChallengeTower", 6, "Floor"),
                   {"JsonData/ChallengeTower.json 第7行 (ID Floor1_7) 字段 Floor: 缺少该字段"}},
        BrokenCase{"PassLevelLeftOut",
                   Erase("Pass", 2, "TargetLv"),
                   {"JsonData/Pass.json 第3行 (ID TravelPassLv3) 字段 TargetLv: 缺少该字段"}},
        BrokenCase{"PriceLeftOut",
                   Erase("MyIAP", 3, "Price"),
                   {"JsonData/MyIAP.json 第4行 (ID 钻石2) 字段 Price: 缺少该字段"}},
        BrokenCase{"TaskTargetLeftOut",
                   Erase("Task", 1, "TargetCount"),
                   {"JsonData/Task.json 第2行 (ID 消耗体力) 字段 TargetCount: 缺少该字段"}},
        BrokenCase{"AdvertLimitLeftOut",
                   Erase("Ads", 5, "Limit"),
                   {"JsonData/Ads.json 第6行 (ID 宠物蛋) 字段 Limit: 缺少该字段"}},
        BrokenCase{"NullValue",
                   Row("Ads", 5, [](json& r) { r["Limit"] = nullptr; }),
                   {"JsonData/Ads.json 第6行 (ID 宠物蛋) 字段 Limit: 缺少该字段"}},
        BrokenCase{"NestedColumnLeftOut",
                   Row("SkillLifecycle", 0, [](json& r) { r.erase("TP"); }),
                   {"JsonData/SkillLifecycle.json 第1行 (ID 获得技能时) 字段 TP: 缺少该字段"}},
        // Values: ranges, minimums, lists that must not be empty.
        BrokenCase{"EnergyIntervalZero",
                   Attribute86(0),
                   {"JsonData/Attribute.json 第86行 (ID 基础体力恢复速度) 字段 PlayerDefaultValue"}},
        BrokenCase{"EnergyIntervalNegative",
                   Attribute86(-5),
                   {"(ID 基础体力恢复速度) 字段 PlayerDefaultValue: 每点体力的恢复秒数"}},
        BrokenCase{"EnergyIntervalHuge",
                   Attribute86(1e12),
                   {"(ID 基础体力恢复速度) 字段 PlayerDefaultValue: 每点体力的恢复秒数"}},
        BrokenCase{"NoMonsterMessage",
                   Row("Monster", 4, [](json& r) { r["EventKeys"] = json::array(); }),
                   {"JsonData/Monster.json 第5行 (ID 独眼怪) 字段 EventKeys: 不能为空"}},
        BrokenCase{"NegativeTowerReward",
                   Row("ChallengeTower", 11, [](json& r) { r["RewardCount"][0] = -200; }),
                   {"JsonData/ChallengeTower.json 第12行 (ID Floor1_12) 字段 RewardCount[0]: 应大于0"}},
        BrokenCase{"ZeroAdvertLimit",
                   Row("Ads", 0, [](json& r) { r["Limit"] = 0; }),
                   {"JsonData/Ads.json 第1行 (ID 黑市金币) 字段 Limit: 应大于0"}},
        BrokenCase{"WrongKeyCountOfAnAnalyticsPoint",
                   Row("DataPoint", 6, [](json& r) { r["Keys"].erase(0); }),
                   {"JsonData/DataPoint.json 第7行 (ID 战斗携带的装备) 字段 Keys: 有2个参数名, 而该打点发送3个值"}},
        // Rules between fields and rows.
        BrokenCase{"TalentPriceFalls",
                   Row("Talent", 4, [](json& r) { r["UpgradePrice"] = 10.0; }),
                   {"JsonData/Talent.json 第5行 (ID State_5) 字段 UpgradePrice: 10低于上一行的1600, 不应下降"}},
        BrokenCase{"PetNameUnlikeItsId",
                   Row("Pet", 3, [](json& r) { r["Name"] = "粉红猫"; }),
                   {"JsonData/Pet.json 第4行 (ID 粉红猫咪) 字段 Name: 应与ID相同"}},
        BrokenCase{"FloorNotItsPosition",
                   Row("ChallengeTower", 8, [](json& r) { r["Floor"] = 8; }),
                   {"JsonData/ChallengeTower.json 第9行 (ID Floor1_9) 字段 Floor: 应为9(所在的位置), 实为8"}},
        BrokenCase{
            "Dangling",
            Row("ChallengeTower", 4, [](json& r) { r["RewardId"][1] = "不存在的奖励"; }),
            {"JsonData/ChallengeTower.json 第5行 (ID Floor1_5) 字段 RewardId[1]: Reward表中没有ID为不存在的奖励的行"}},
        BrokenCase{"Duplicate",
                   [](const auto& c) {
                     auto rows = c.Read("Pet");
                     // Row 6 takes the ID of row 2, which breaks two rules at once: the ID occurs
                     // twice, and the ID that stood in row 6 no longer has a row.
                     rows[5]["ID"] = rows[1]["ID"];
                     // The name has to follow the ID, since a pet's name must equal its ID;
                     // otherwise this row would break that rule too.
                     rows[5]["Name"] = rows[1]["Name"];
                     c.Write("Pet", rows);
                   },
                   {"JsonData/Pet.json 第6行 (ID 小鹦鹉) 字段 ID: 与第2行重复", "缺少ID为萝卜侠的行"}},
        BrokenCase{"IdThatIsNoValue",
                   Row("Pet", 3, [](json& r) { r["ID"] = r["Name"] = "不存在的宠物"; }),
                   {"JsonData/Pet.json 第4行 (ID 不存在的宠物) 字段 ID: 不是PetID的值",
                    "JsonData/Pet.json: 缺少ID为粉红猫咪的行"}},
        BrokenCase{"RowLeftOut",
                   [](const auto& c) {
                     auto rows = c.Read("Ads");
                     // Drops the last row by position, so the rows before it keep their numbers.
                     // The expected text comes in two fragments that leave out the counts, and the
                     // case survives a change in the number of adverts.
                     rows.erase(rows.size() - 1);
                     c.Write("Ads", rows);
                   },
                   {"JsonData/Ads.json: 有", "行(AdsID的值数)"}},
        BrokenCase{"CoreNotNamedForItsArtifact",
                   Row("Artifact", 0, [](json& r) { r["CoreID"] = "破晓之剑核心"; }),
                   {"JsonData/Artifact.json 第1行 (ID 破魔刀) 字段 CoreID: 应为破魔刀核心"}},
        BrokenCase{"PieceNotNamedForItsTraveler",
                   Row("Traveler", 1, [](json& r) { r["PieceId"] = "史蒂夫碎片"; }),
                   {"JsonData/Traveler.json 第2行 (ID 阿瑞斯) 字段 PieceId: 应为阿瑞斯碎片"}},
        BrokenCase{"TalentStepOffItsLevelCount",
                   Row("Talent", 1, [](json& r) { r["UpgradeCount"] = 33; }),
                   {"JsonData/Talent.json 第2行 (ID State_2) 字段 UpgradeCount: 第2阶段每项应训练10次"}},
        BrokenCase{"PickOneBoxOfAnotherKind",
                   RowWithId("Reward", "自选神器核心", [](json& r) { r["RewardType"] = 1; }),
                   {"(ID 自选神器核心) 字段 RewardType: 应为4, 实为1"}},
        BrokenCase{"FirstPrizeUnlimited",
                   Row("GachaPrizePool", 0, [](json& r) { r["Limit"] = 0; }),
                   {"JsonData/GachaPrizePool.json 第1行 (ID 扭蛋奖品1) 字段 Limit: 第1和第14个奖品应限量"}},
        BrokenCase{"NoTravelerOfTheHighestRarity",
                   [](const auto& c) {
                     auto rows = c.Read("Traveler");
                     // Lowers every traveler of rarity 4, not just one, because the rule asks for
                     // at least one and a single one left would satisfy it. The loop binds by
                     // reference so that the rows themselves change.
                     for (auto& r : rows)
                       if (r["Rare"] == 4) r["Rare"] = 3;
                     c.Write("Traveler", rows);
                   },
                   {"JsonData/Traveler.json", "至少要有一个稀有度为4的冒险者"}},
        BrokenCase{"Unpaired",
                   Row("MyIAP", 0, [](json& r) { r["Count"].push_back(5); }),
                   {"JsonData/MyIAP.json 第1行 (ID 免广告卡) 字段 RewardID: RewardID有1项而Count有2项"}},
        BrokenCase{"AllReportedAtOnce",
                   Both(Row("Monster", 2, [](json& r) { r["Rare"] = "elite"; }), Truncated("Configs/TestConfig.json")),
                   {"JsonData/Monster.json 第3行 (ID 冒险家) 字段 Rare", "Configs/TestConfig.json:"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every column that a row needs, left out of one row of every table at once:
// each is reported with its table, row and field.
TEST(DataCheck, EveryNeededColumnLeftOutIsReported) {
  testsupport::DataCopy copy;
  std::set<std::string> expected;
  // Damages one table and notes the exact line expected for each column taken out. All tables go
  // into the same copy, so a single run of the check has to find everything.
  auto leaveOut = [&](const std::string& table, const std::string_view* optional, std::size_t optionalCount) {
    auto rows = copy.Read(table);
    // Inside a lambda this returns from the lambda only: an empty table is marked as a failure and
    // the remaining tables are still processed.
    ASSERT_FALSE(rows.empty()) << table;
    // Takes the second row where there is one, reported as 第2行, and the only row otherwise,
    // reported as 第1行.
    const std::size_t at = rows.size() > 1 ? 1 : 0;
    json& row = rows[at];
    // Copied out as a string because the report quotes the ID. The ID itself is left in the row,
    // so the expected text can name it.
    const std::string id = row["ID"];
    // The names are gathered first and erased in a second loop, since erasing from the object
    // during the walk would invalidate the iterator.
    std::vector<std::string> columns;
    for (auto it = row.begin(); it != row.end(); ++it)
      if (it.key() != "ID" && std::find(optional, optional + optionalCount, it.key()) == optional + optionalCount)
        columns.push_back(it.key());
    for (const auto& c : columns) {
      row.erase(c);
      expected.insert(fmt::format("JsonData/{}.json 第{}行 (ID {}) 字段 {}: 缺少该字段", table, at + 1, id, c));
    }
    copy.Write(table, rows);
  };
// Turns a table name into both the file name and the row type: an entry Ads becomes "Ads" and
// RowOptionalColumns<AdsData>. OSTREL_TABLES applies it to its list, so a table added there is
// covered without a change here.
#define OSTREL_LEAVE_OUT(Name) \
  leaveOut(#Name, RowOptionalColumns<Name##Data>::kNames, std::size(RowOptionalColumns<Name##Data>::kNames));
  OSTREL_TABLES(OSTREL_LEAVE_OUT)
#undef OSTREL_LEAVE_OUT
  std::vector<std::string> problems;
  EXPECT_FALSE(DataCheck::RunOn(copy.root(), problems));
  // A set gives exact whole-line lookups, stricter than the fragments of the broken cases. Lines
  // beyond the expected ones are not counted against the check.
  const std::set<std::string> found(problems.begin(), problems.end());
  std::size_t reported = 0;
  for (const auto& e : expected) {
    // Goes on after a miss, so one run names every column that was not reported.
    if (found.contains(e)) ++reported;
    else ADD_FAILURE() << "not reported: " << e;
  }
  // Guards against an empty pass: if no column had been gathered, the comparison below would hold
  // as 0 equal to 0.
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(reported, expected.size());
}

TEST(DataCheck, AnUnreadableTableIsReportedOnceNotFromEveryRowNamingIt) {
  testsupport::DataCopy copy;
  std::string text = copy.Read("Reward").dump(1);
  // Half of the text can never be a whole document, because the bracket closing the outer list is
  // at its end. Other tables name rewards by ID, as ChallengeTower does in RewardId, and each of
  // those rows could look dangling once the rewards cannot be read.
  copy.WriteText("Reward", text.substr(0, text.size() / 2));
  std::vector<std::string> problems;
  EXPECT_FALSE(DataCheck::RunOn(copy.root(), problems));
  // Has to stop the test on failure, because the lines below index problems[0].
  ASSERT_EQ(problems.size(), 1u) << Joined(problems);
  EXPECT_NE(problems[0].find("JsonData/Reward.json:"), std::string::npos);
  EXPECT_EQ(problems[0].find("json.exception"), std::string::npos)
      << "the parser's byte position would contradict ours";
}

TEST(DataCheck, ReportListsEveryProblemAndCountsWarningsApart) {
  EXPECT_EQ(DataCheck::Report({}), "数据检查通过");
  const std::string r = DataCheck::Report({"a", "b"});
  EXPECT_NE(r.find("2个问题"), std::string::npos);
  // Each problem stands on its own line, indented by two spaces and in the order given.
  EXPECT_NE(r.find("\n  a\n  b"), std::string::npos);
  // The last value, true, makes this a warning; the 1 is its row number and "w" its message.
  DataProblem warning{"JsonData/Ads.json", 1, "黑市金币", "Name", "w", true};
  // Report receives only strings, so the text of the warning itself has to carry the mark that
  // sets it apart. Of the two lines passed in, one counts as a problem and one as a warning, not
  // two problems.
  const std::string w = DataCheck::Report({"a", warning.Text()});
  EXPECT_NE(w.find("1个问题和1个警告"), std::string::npos) << w;
  // A list holding only warnings still counts as free of errors, so a warning alone does not fail
  // this test of the data.
  EXPECT_TRUE(DataCheck::NoErrors({warning}));
}

}  // namespace
