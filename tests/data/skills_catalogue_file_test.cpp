// The skill catalogue file as the editors write it: its exact text, reading
// it back, and the shipped file in that form.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/skills/skill_catalogue.h"
#include "data/skills/skill_catalogue_writer.h"
#include "core/kernel/game_entry.h"
#include "core/localization/localization_manager.h"
#include "engine/assets/data_folder.h"
#include "support/registry_fixture.h"
#include "support/temp_folder.h"
#include "support/test_support.h"

namespace {

using namespace Ostrel;
namespace fs = std::filesystem;

// Tests the skill catalogue's writer and reader against each other in both directions. Records
// built by hand go through the writer and must give one fixed text, which is then parsed and
// compared with the records; the shipped text goes through the reader and must leave the writer
// byte for byte the same. The fixture points the static data root at a temporary folder, so the
// files written here land there, and puts the old root back afterwards.
std::shared_ptr<SkillAffixEffectData> Affix(const char* id, float valueUp, int type = 0) {
  auto a = std::make_shared<SkillAffixEffectData>();
  a->ID = id;
  a->ValueUp = valueUp;
  a->SkillType = type;
  return a;
}

// Fields not set here keep the defaults of SkillLifecycleData, which is why the expected text
// shows TP 100 and HP 50 for a lifecycle given only an ID. The list is taken by value and moved
// in, so a braced temporary can be passed.
SkillLifecycleData Lifecycle(const char* id, std::vector<std::shared_ptr<SkillAffixEffectData>> affixes = {}) {
  SkillLifecycleData l;
  l.ID = id;
  l.SkillAffixEffectDatas = std::move(affixes);
  return l;
}

// Three skills that show each rule of the form: null texts, a float typed at
// single precision, an empty level 2, the derived members at levels 1 and 2,
// a description of its own with characters that need escaping.
std::vector<std::shared_ptr<SkillData>> SmallCatalogue() {
  auto a = std::make_shared<SkillData>();
  a->ID = "怒攻强化";
  a->Types = {SkillType::Normal, SkillType::Myth};
  a->BelongIDs = {"连击"};
  a->Priority = 1;
  a->KDB = 0.5f;
  a->LevelCondition = 3;
  // The f matters: the float nearest 1.2 widens to a double written as 1.2000000476837158, where a
  // plain 1.2 would be written as 1.2.
  a->Power = 1.2f;
  a->IsOnly = true;
  a->Lv1Stats.SkillLifecycleDatas.push_back(
      Lifecycle("回合开始时", {Affix("怒气技伤害10", 0.5f), Affix("回复生命10", 10, 1)}));

  auto b = std::make_shared<SkillData>();
  b->ID = "连击";
  b->IconName = "Skill_连击";
  b->IconFrameName = "SkillFrame_Normal1";
  b->CanLevelUp = true;
  // Level 2 shows in the derived members: Name becomes 连击+ and both descriptions say Lv2, while
  // the first skill keeps its bare ID and Lv1.
  b->Level = 2;
  b->HasGet = true;
  b->Types = {SkillType::Normal};
  b->Priority = 2.5f;
  b->Power = 10;
  b->Lv1Stats.SkillLifecycleDatas.push_back(Lifecycle("获得技能时"));
  // One number moved off its default of 50, so the text has HP 30 at level 1 and HP 50 at level 2
  // and a mix-up of the two would show.
  b->Lv1Stats.SkillLifecycleDatas[0].HP = 30;
  b->Lv2Stats.SkillLifecycleDatas.push_back(Lifecycle("获得技能时", {Affix("连击率20", 0)}));

  auto c = std::make_shared<SkillData>();
  c->ID = "闪避";
  c->Types = {SkillType::Legend};
  // This text replaces the generated one in both Des and CurDes, while Name still comes from the
  // ID. The \n is a real line break here and must come out escaped.
  c->DesBySelf = "躲开\"一次\"\n\\再说";
  return {a, b, c};
}

// The adjacent literals join into one line without spaces or breaks. In a raw string a backslash
// stands for itself, so \n here is the two-character JSON escape. Member order counts, because the
// text is compared as a whole: ID comes first in a skill but last in a lifecycle or affix.
constexpr std::string_view kSmallCatalogueText =
    R"([{"ID":"怒攻强化","IconName":null,"IconFrameName":null,"CanLevelUp":false,"Level":1,"Types":[0,2],)"
    R"("BelongIDs":["连击"],"Priority":1.0,"KDB":0.5,"LevelCondition":3,"Power":1.2000000476837158,"IsOnly":true,)"
    R"("Lv1Stats":{"SkillLifecycleDatas":[{"SkillAffixEffectDatas":[{"ValueUp":0.5,"SkillType":0,"ID":"怒气技伤害10"},)"
    R"({"ValueUp":10.0,"SkillType":1,"ID":"回复生命10"}],"StartRound":1,"ContinuesRound":30,"IntervalRound":0,)"
    R"("TP":100,"HitCount":0,"HP":50,"LightHitCount":0,"ID":"回合开始时"}]},"Lv2Stats":{"SkillLifecycleDatas":[]},)"
    R"("HasGet":false,"DesBySelf":null,"Name":"怒攻强化","Des":"怒攻强化Lv1描述","CurDes":"怒攻强化Lv1描述"},)"
    R"({"ID":"连击","IconName":"Skill_连击","IconFrameName":"SkillFrame_Normal1","CanLevelUp":true,"Level":2,)"
    R"("Types":[0],"BelongIDs":[],"Priority":2.5,"KDB":0.0,"LevelCondition":0,"Power":10.0,"IsOnly":false,)"
    R"("Lv1Stats":{"SkillLifecycleDatas":[{"SkillAffixEffectDatas":[],"StartRound":1,"ContinuesRound":30,)"
    R"("IntervalRound":0,"TP":100,"HitCount":0,"HP":30,"LightHitCount":0,"ID":"获得技能时"}]},)"
    R"("Lv2Stats":{"SkillLifecycleDatas":[{"SkillAffixEffectDatas":[{"ValueUp":0.0,"SkillType":0,"ID":"连击率20"}],)"
    R"("StartRound":1,"ContinuesRound":30,"IntervalRound":0,"TP":100,"HitCount":0,"HP":50,"LightHitCount":0,)"
    R"("ID":"获得技能时"}]},"HasGet":true,"DesBySelf":null,"Name":"连击+","Des":"连击Lv2描述","CurDes":"连击Lv2描述"},)"
    R"({"ID":"闪避","IconName":null,"IconFrameName":null,"CanLevelUp":false,"Level":1,"Types":[1],"BelongIDs":[],)"
    R"("Priority":0.0,"KDB":0.0,"LevelCondition":0,"Power":0.0,"IsOnly":false,"Lv1Stats":{"SkillLifecycleDatas":[]},)"
    R"("Lv2Stats":{"SkillLifecycleDatas":[]},"HasGet":false,"DesBySelf":"躲开\"一次\"\n\\再说",)"
    R"("Name":"闪避","Des":"躲开\"一次\"\n\\再说","CurDes":"躲开\"一次\"\n\\再说"}])";

// A data folder of the test's own with an empty JsonData folder.
class SkillCatalogueFileTest : public testsupport::RegistryFixture {
 protected:
  void SetUp() override {
    RegistryFixture::SetUp();
    // The derived names are written in the current language; the shipped file is Chinese.
    GameEntry::Localization()->ChangeLanguage(SystemLanguage::Chinese);
    // The folder exists but holds no catalogue, so what a test reads back can only come from its
    // own write.
    fs::create_directories(folder_ / "JsonData");
    // Must be read before SetRoot below replaces it. TearDown restores it, and the shipped file's
    // test needs it to find the original.
    shipped_ = engine::DataFolder::Root();
    engine::DataFolder::SetRoot(folder_.str());
  }
  void TearDown() override {
    // The root is static and outlives the fixture; left alone, it would send the next test to a
    // folder that belonged to this one.
    engine::DataFolder::SetRoot(shipped_);
    RegistryFixture::TearDown();
  }
  // The records of text as the data check reads them, with its problems.
  static SkillCatalogue ReadBack(std::string_view text, std::vector<DataProblem>& problems) {
    SkillCatalogue c;
    c.Parse(text, problems);
    return c;
  }
  testsupport::TempFolder folder_;
  std::string shipped_;
};

TEST_F(SkillCatalogueFileTest, ASmallCatalogueIsWrittenInItsExactForm) {
  const auto skills = SmallCatalogue();
  const auto written = WriteSkillCatalogue(skills);
  ASSERT_TRUE(written) << written.reason;
  const auto text = engine::DataFolder::ReadText(SkillCatalogue::kFile);
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, kSmallCatalogueText);
  ASSERT_TRUE(WriteSkillCatalogue(skills));
  // This compares optional with optional, so a failed read fails here as well as a changed text.
  EXPECT_EQ(engine::DataFolder::ReadText(SkillCatalogue::kFile), text) << "a second write without changes";

  // Every field reads back as it was, and the check's reader finds nothing
  // wrong with the derived members or the nulls.
  std::vector<DataProblem> problems;
  const SkillCatalogue back = ReadBack(*text, problems);
  std::string all;
  for (const auto& p : problems) all += p.Text() + "\n";
  EXPECT_TRUE(problems.empty()) << all;
  // Fatal, because the loop below indexes entries by the positions of skills.
  ASSERT_EQ(back.entries.size(), skills.size());
  for (std::size_t i = 0; i < skills.size(); ++i) {
    // Compared as JSON, because the affixes are held by shared_ptr, whose own equality compares
    // addresses and not contents.
    EXPECT_EQ(nlohmann::json(*back.entries[i]), nlohmann::json(*skills[i])) << skills[i]->ID;
    EXPECT_EQ(back.entries[i]->Power, skills[i]->Power) << skills[i]->ID;
  }
}

TEST_F(SkillCatalogueFileTest, AnEmptyCatalogueIsAnEmptyArray) {
  // No records still give a valid JSON document, not an empty file.
  ASSERT_TRUE(WriteSkillCatalogue({}));
  EXPECT_EQ(engine::DataFolder::ReadText(SkillCatalogue::kFile), "[]");
}

// Decimals: the shortest text that reads back to the same value of the
// member's own precision, always with a decimal point.
TEST_F(SkillCatalogueFileTest, DecimalsAreShortestAndReadBackExactly) {
  struct Case {
    // Priority is single and Power double precision, so one literal can need two texts: 1.2f is
    // 1.2 as a priority but 1.2000000476837158 as a power.
    float priority;
    double power;
    const char* priorityText;
    const char* powerText;
  };
  // The cases lie on both sides of the change to exponents: 1e20 is written out in digits and 1e21
  // as 1.0e+21, 0.0001 stays plain and 5e-8 becomes 5.0e-08.
  for (const Case& c :
       {Case{1, 1, "1.0", "1.0"}, Case{0.1f, 0.1, "0.1", "0.1"}, Case{1.2f, 1.2f, "1.2", "1.2000000476837158"},
        Case{-2.5f, -2.5, "-2.5", "-2.5"}, Case{1e20f, 1e21, "100000000000000000000.0", "1.0e+21"},
        Case{123456.75f, 0.0001, "123456.75", "0.0001"}, Case{5e-8f, 1.5e-8, "5.0e-08", "1.5e-08"}}) {
    auto s = std::make_shared<SkillData>();
    s->ID = "攻击";
    s->Types = {SkillType::Normal};
    s->Priority = c.priority;
    s->Power = c.power;
    const std::string text = SkillCatalogueText({s});
    // The comma in the searched text closes the number, so that 1.0 cannot match the start of
    // something longer such as 1.05.
    EXPECT_NE(text.find(std::string("\"Priority\":") + c.priorityText + ","), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("\"Power\":") + c.powerText + ","), std::string::npos) << text;
    std::vector<DataProblem> problems;
    const SkillCatalogue back = ReadBack(text, problems);
    ASSERT_EQ(back.entries.size(), 1u) << text;
    // Exact equality on purpose: a tolerance would hide a text one digit too short.
    EXPECT_EQ(back.entries[0]->Priority, c.priority) << c.priorityText;
    EXPECT_EQ(back.entries[0]->Power, c.power) << c.powerText;
  }
}

TEST_F(SkillCatalogueFileTest, TheShippedCatalogueWrittenBackIsByteIdentical) {
  const std::string file = (fs::path(shipped_) / SkillCatalogue::kFile).string();
  engine::DataFolder::SetRoot(shipped_);
  const auto text = engine::DataFolder::ReadText(SkillCatalogue::kFile);
  // Turned back before the first ASSERT can leave the test, so the shipped folder is the root for
  // this one read only.
  engine::DataFolder::SetRoot(folder_.str());
  ASSERT_TRUE(text) << file;
  std::vector<DataProblem> problems;
  SkillCatalogue shipped = ReadBack(*text, problems);
  ASSERT_TRUE(problems.empty()) << problems[0].Text();
  const std::string back = SkillCatalogueText(shipped.Take());
  // Where they part, rather than 200 KB of each.
  const auto [at, unused] = std::mismatch(back.begin(), back.end(), text->begin(), text->end());
  const auto offset = static_cast<std::size_t>(at - back.begin());
  // A plain comparison keeps gtest from printing both texts. The excerpt starts 40 bytes before
  // the difference and is 80 long: offset 100 shows bytes 60 to 139, offset 10 starts at 0. These
  // are bytes, so a Chinese character may be cut at either end.
  EXPECT_TRUE(back == *text) << "first difference at byte " << offset << ": written \""
                             << back.substr(offset > 40 ? offset - 40 : 0, 80) << "\", shipped \""
                             << text->substr(offset > 40 ? offset - 40 : 0, 80) << "\"";
}

}  // namespace
