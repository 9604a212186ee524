// The level list file as the level editor writes it: its exact text, reading
// it back through the data check, and the shipped file in that form.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data/check/data_check.h"
#include "data/levels/level_list.h"
#include "data/levels/level_list_writer.h"
#include "data/managers/level_manager.h"
#include "data_fixture.h"
#include "engine/assets/data_folder.h"
#include "support/registry_fixture.h"
#include "support/temp_folder.h"
#include "support/test_support.h"

namespace {

using namespace Ostrel;
using Type = LevelEventType;
namespace fs = std::filesystem;

// Two levels that show each rule of the form: factors typed at single
// precision, the info lines in the order they were given (not type order),
// text that needs escaping, the run state of a day as it stands, a level
// without a name and a day without a story key (both null).
std::vector<LevelData> SmallList(const AdventureEventData* drawn) {
  LevelData a;
  a.Index = 7;
  a.HpHardness = 1.2f;
  a.AtkHardness = 0.5f;
  a.IsEnableLuckyWheel = true;
  a.ThemeID = LevelThemeID::湖泊;
  a.LevelName = "关卡1";
  a.RefreshSkillTimes = 2;
  DailyData fight;
  fight.Types = {Type::Battle, Type::Lucky};
  fight.MonsterRare = 1;
  fight.Monster1 = MonsterID::冒险家;
  fight.Monster1RageCanUse = true;
  fight.Monster2 = MonsterID::蜥蜴兵;
  fight.BoxRare = 1;
  fight.HpHardness = 0.1f;
  fight.AtkHardness = 2;
  fight.RewardBoxID = static_cast<RewardID>(2);
  fight.DicInfoMsg[Type::Battle] = "精英\"冒险家\"\n蜥蜴兵";
  fight.DicInfoMsg[Type::Lucky] = "";
  fight.IsTempBattle = true;
  fight.CurLevelEventType = Type::Battle;
  fight.AdventureEventData = drawn;
  DailyData story;
  story.Types = {Type::Story};
  story.StoryKey = "湖泊故事1";
  a.Days = {fight, story};

  LevelData b;
  b.ThemeID = LevelThemeID::雪地;
  DailyData adventure;
  adventure.Types = {Type::Adventure};
  adventure.AdventureEventID = AdventureEventID::女巫;
  b.Days = {adventure};
  return {a, b};
}

AdventureEventData Drawn() {
  AdventureEventData e;
  e.ID = "女巫";
  e.ThemeIDs = {"湖泊", "ALL"};
  e.Des = {"一位女巫"};
  return e;
}

constexpr std::string_view kSmallListText =
    R"([{"Index":7,"HpHardness":1.2,"AtkHardness":0.5,"IsEnableLuckyWheel":true,"ThemeID":1,"LevelName":"关卡1",)"
    R"("RefreshSkillTimes":2,"RefreshSkillTimesByAds":3,"Days":[{"Types":[2,0],"StoryKey":null,"AdventureEventID":0,)"
    R"("MonsterRare":1,"Monster1":3,"Monster1RageCanUse":true,"Monster2":1,"Monster2RageCanUse":false,"BoxRare":1,)"
    R"("HpHardness":0.1,"AtkHardness":2.0,"RewardBoxID":2,"IsTempBattle":true,)"
    R"("DicInfoMsg":{"Battle":"精英\"冒险家\"\n蜥蜴兵","Lucky":""},"CurLevelEventType":2,)"
    R"("AdventureEventData":{"Keys":[],"ThemeIDs":["湖泊","ALL"],"Des":["一位女巫"],"ID":"女巫"}},)"
    R"({"Types":[1],"StoryKey":"湖泊故事1","AdventureEventID":0,"MonsterRare":0,"Monster1":0,)"
    R"("Monster1RageCanUse":false,"Monster2":0,"Monster2RageCanUse":false,"BoxRare":0,"HpHardness":0.0,)"
    R"("AtkHardness":0.0,"RewardBoxID":0,"IsTempBattle":false,"DicInfoMsg":{},"CurLevelEventType":0,)"
    R"("AdventureEventData":null}],"TrulyLevelName":"第一章 1"},)"
    R"({"Index":0,"HpHardness":1.0,"AtkHardness":1.0,"IsEnableLuckyWheel":false,"ThemeID":2,"LevelName":null,)"
    R"("RefreshSkillTimes":0,"RefreshSkillTimesByAds":3,"Days":[{"Types":[3],"StoryKey":null,"AdventureEventID":3,)"
    R"("MonsterRare":0,"Monster1":0,"Monster1RageCanUse":false,"Monster2":0,"Monster2RageCanUse":false,"BoxRare":0,)"
    R"("HpHardness":0.0,"AtkHardness":0.0,"RewardBoxID":0,"IsTempBattle":false,"DicInfoMsg":{},)"
    R"("CurLevelEventType":0,"AdventureEventData":null}],"TrulyLevelName":"第二章 1"}])";

std::string Joined(const std::vector<DataProblem>& problems) {
  std::string all;
  for (const auto& p : problems) all += p.Text() + "\n";
  return all;
}

// A data folder of the test's own with an empty JsonData folder.
class LevelListFileTest : public testsupport::RegistryFixture {
 protected:
  void SetUp() override {
    RegistryFixture::SetUp();
    fs::create_directories(folder_ / "JsonData");
    shipped_ = engine::DataFolder::Root();
    engine::DataFolder::SetRoot(folder_.str());
  }
  void TearDown() override {
    engine::DataFolder::SetRoot(shipped_);
    RegistryFixture::TearDown();
  }
  testsupport::TempFolder folder_;
  std::string shipped_;
};

TEST_F(LevelListFileTest, ASmallListIsWrittenInItsExactFormAndReadsBack) {
  const AdventureEventData drawn = Drawn();
  const auto levels = SmallList(&drawn);
  const auto written = WriteLevelList(levels);
  ASSERT_TRUE(written) << written.reason;
  const auto text = engine::DataFolder::ReadText(LevelList::kFile);
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, kSmallListText);

  // Every member reads back as it was but the drawn event, which is run
  // state a new run draws again; the derived name is known to the reader.
  std::vector<DataProblem> problems;
  LevelList back;
  back.Parse(*text, problems);
  EXPECT_TRUE(problems.empty()) << Joined(problems);
  EXPECT_EQ(LevelListText(back.levels), LevelListText(SmallList(nullptr)));
  ASSERT_EQ(back.levels.size(), 2u);
  EXPECT_EQ(back.levels[0].HpHardness, 1.2f);
  EXPECT_EQ(back.levels[0].Days[0].HpHardness, 0.1f);
}

// The shipped levels with what the editor and a run leave in memory (info
// lines, run state, a drawn event, a level without a name): the data check
// knows every member written and finds nothing wrong in the file.
TEST_F(LevelListFileTest, TheWrittenFormPassesTheDataCheck) {
  testsupport::DataCopy copy;
  std::vector<DataProblem> loaded;
  LevelList list;
  list.Load(copy.root(), loaded);
  ASSERT_TRUE(loaded.empty()) << Joined(loaded);
  ASSERT_GE(list.levels.size(), 2u);
  const AdventureEventData drawn = Drawn();
  DailyData& day = list.levels[0].Days[1];
  day.DicInfoMsg[Type::Lucky] = "幸运";
  day.DicInfoMsg[Type::Adventure] = "";
  day.IsTempBattle = true;
  day.CurLevelEventType = Type::Adventure;
  day.AdventureEventData = &drawn;
  list.levels[1].LevelName.clear();
  copy.WriteText("LevelDatas", LevelListText(list.levels));

  std::vector<std::string> problems;
  EXPECT_TRUE(DataCheck::RunOn(copy.root(), problems));
  for (const auto& p : problems) EXPECT_EQ(p.find("LevelDatas"), std::string::npos) << p;
}

TEST_F(LevelListFileTest, DisplayNamesFollowTheListPosition) {
  std::vector<LevelData> levels(6);
  const std::string text = LevelListText(levels);
  for (const char* name : {"第一章 1", "第五章 1", "第一章 2"})
    EXPECT_NE(text.find(std::string("\"TrulyLevelName\":\"") + name + "\""), std::string::npos) << name;
  levels.erase(levels.begin());
  EXPECT_EQ(LevelListText(levels).find("\"第一章 2\""), std::string::npos) << "the sixth level moved up";
}

TEST_F(LevelListFileTest, AnEmptyListIsAnEmptyArray) {
  ASSERT_TRUE(WriteLevelList({}));
  EXPECT_EQ(engine::DataFolder::ReadText(LevelList::kFile), "[]");
}

TEST_F(LevelListFileTest, TheShippedListWrittenBackIsByteIdentical) {
  const std::string file = (fs::path(shipped_) / LevelList::kFile).string();
  engine::DataFolder::SetRoot(shipped_);
  const auto text = engine::DataFolder::ReadText(LevelList::kFile);
  engine::DataFolder::SetRoot(folder_.str());
  ASSERT_TRUE(text) << file;
  std::vector<DataProblem> problems;
  LevelList shipped;
  shipped.Parse(*text, problems);
  ASSERT_TRUE(problems.empty()) << Joined(problems);
  const std::string back = LevelListText(shipped.levels);
  // Where they part, rather than 400 KB of each.
  const auto [at, unused] = std::mismatch(back.begin(), back.end(), text->begin(), text->end());
  const auto offset = static_cast<std::size_t>(at - back.begin());
  EXPECT_TRUE(back == *text) << "first difference at byte " << offset << ": written \""
                             << back.substr(offset > 40 ? offset - 40 : 0, 80) << "\", shipped \""
                             << text->substr(offset > 40 ? offset - 40 : 0, 80) << "\"";
}

}  // namespace
