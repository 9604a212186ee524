#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/check/data_check.h"
#include "data_fixture.h"

using namespace Ostrel;

namespace {

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

TEST(DataCheck, ShippedDataHasNoProblem) {
  std::vector<std::string> problems;
  EXPECT_TRUE(DataCheck::RunOn(testsupport::ShippedAssets(), problems)) << Joined(problems);
  EXPECT_TRUE(problems.empty());
}

struct BrokenCase {
  const char* name;
  std::function<void(const testsupport::DataCopy&)> damage;
  std::vector<std::string> expected;  // fragments that must appear in one report line each
};

class BrokenCopy : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenCopy, IsReportedWithFileRowAndField) {
  testsupport::DataCopy copy;
  GetParam().damage(copy);
  std::vector<std::string> problems;
  EXPECT_FALSE(DataCheck::RunOn(copy.root(), problems));
  const std::string report = Joined(problems);
  for (const auto& fragment : GetParam().expected) EXPECT_NE(report.find(fragment), std::string::npos) << fragment << "\nin:\n" << report;
}

void Truncate(const testsupport::DataCopy& c) {
  std::string text = c.Read("Ads").dump(1);
  c.WriteText("Ads", text.substr(0, text.size() / 2));
}
void WrongType(const testsupport::DataCopy& c) {
  auto rows = c.Read("Monster");
  rows[2]["Rare"] = "elite";
  c.Write("Monster", rows);
}
void Dangling(const testsupport::DataCopy& c) {
  auto rows = c.Read("ChallengeTower");
  rows[4]["RewardId"][1] = "不存在的奖励";
  c.Write("ChallengeTower", rows);
}
void Duplicate(const testsupport::DataCopy& c) {
  auto rows = c.Read("Pet");
  rows[5]["ID"] = rows[1]["ID"];
  c.Write("Pet", rows);
}
void Unpaired(const testsupport::DataCopy& c) {
  auto rows = c.Read("MyIAP");
  rows[0]["Count"].push_back(5);
  c.Write("MyIAP", rows);
}
void Missing(const testsupport::DataCopy& c) { std::filesystem::remove(c.PathOf("Coin")); }
void TwoAtOnce(const testsupport::DataCopy& c) {
  WrongType(c);
  Dangling(c);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenCopy,
    ::testing::Values(
        BrokenCase{"Truncated", Truncate, {"JsonData/Ads.json:", "JSON 解析失败"}},
        BrokenCase{"WrongType", WrongType, {"JsonData/Monster.json 第3行 (ID 冒险家) 字段 Rare: 应为整数, 实为 string"}},
        BrokenCase{"Dangling", Dangling, {"JsonData/ChallengeTower.json 第5行 (ID Floor1_5) 字段 RewardId[1]: Reward表中没有ID为不存在的奖励的行"}},
        BrokenCase{"Duplicate", Duplicate, {"JsonData/Pet.json 第6行 (ID 小鹦鹉) 字段 ID: 与第2行重复", "缺少ID为萝卜侠的行"}},
        BrokenCase{"Unpaired", Unpaired, {"JsonData/MyIAP.json 第1行 (ID 免广告卡) 字段 RewardID: RewardID有1项而Count有2项"}},
        BrokenCase{"MissingFile", Missing, {"JsonData/Coin.json: 文件不存在或无法读取"}},
        BrokenCase{"AllReportedAtOnce", TwoAtOnce, {"字段 Rare", "字段 RewardId[1]"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataCheck, AnUnreadableTableIsReportedOnceNotFromEveryRowNamingIt) {
  testsupport::DataCopy copy;
  std::string text = copy.Read("Reward").dump(1);
  copy.WriteText("Reward", text.substr(0, text.size() / 2));
  std::vector<std::string> problems;
  EXPECT_FALSE(DataCheck::RunOn(copy.root(), problems));
  ASSERT_EQ(problems.size(), 1u) << Joined(problems);
  EXPECT_NE(problems[0].find("JsonData/Reward.json:"), std::string::npos);
  EXPECT_EQ(problems[0].find("json.exception"), std::string::npos) << "the parser's byte position would contradict ours";
}

TEST(DataCheck, ReportListsEveryProblem) {
  EXPECT_EQ(DataCheck::Report({}), "数据检查通过");
  const std::string r = DataCheck::Report({"a", "b"});
  EXPECT_NE(r.find("2个问题"), std::string::npos);
  EXPECT_NE(r.find("\n  a\n  b"), std::string::npos);
}

}  // namespace
