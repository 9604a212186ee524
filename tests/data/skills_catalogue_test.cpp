// The shipped skill catalogue and its data check.
#include <gtest/gtest.h>

#include <set>

#include "core/localization/localization_manager.h"
#include "data/check/data_check.h"
#include "data/managers/skill_manager.h"
#include "data/skills/skill_catalogue_writer.h"
#include "engine/assets/data_folder.h"
#include "skills_support.h"
#include "support/managers.h"
#include "tables_fixture.h"

namespace {

using namespace Ostrel;

// Holds the shipped skill catalogue against the identifiers, the affix table and the data check.
// Some tests load the shipped tables and walk the skills through SkillManager, building the
// affixes with recording fakes. Others run the data check on a folder, either the shipped one or a
// copy with faults planted in it, and look only at the problems reported for the catalogue file.
// Tests that go through SkillManager's lists call Shipped() first.
class SkillCatalogueTest : public testsupport::TablesFixture {};

TEST_F(SkillCatalogueTest, EverySkillIdHasItsEntryWithLifecycles) {
  Shipped();
  auto* sm = testsupport::Manager<SkillManager>();
  // At least, not exactly: a record without an identifier of its own is no fault here.
  ASSERT_GE(sm->SkillDatas.size(), static_cast<std::size_t>(IdCount<SkillID>()));
  // Identifier values start at 1 and the last one equals the count, hence the <=.
  for (int v = 1; v <= IdCount<SkillID>(); ++v) {
    auto s = sm->GetRealSkillData(IdName(static_cast<SkillID>(v)));
    ASSERT_TRUE(s) << IdName(static_cast<SkillID>(v));
    EXPECT_FALSE(s->Lv1Stats.SkillLifecycleDatas.empty()) << s->ID;
    // Only a skill that can level up must have level 2 lifecycles; for the others an empty
    // Lv2Stats is valid.
    if (s->CanLevelUp) {
      EXPECT_FALSE(s->Lv2Stats.SkillLifecycleDatas.empty()) << s->ID;
    }
    EXPECT_FALSE(s->Types.empty()) << s->ID;
  }
  // Every kind the run draws from has skills to offer at the first level.
  for (SkillType t : {SkillType::Normal, SkillType::Legend, SkillType::Myth, SkillType::Angel, SkillType::Devil})
    EXPECT_GE(sm->GetAllSkillDatasByType(t, {}).size(), 2u) << static_cast<int>(t);
  // Awakening is missing from the loop above because none of its skills may be obtainable with an
  // empty list as the second argument.
  for (const auto& s : sm->SkillGroupDatas[static_cast<int>(SkillType::Awakening)].SkillDatas)
    EXPECT_FALSE(SkillManager::CheckCanGetSkill(*s, {})) << s->ID;
}

TEST_F(SkillCatalogueTest, EveryLifecycleBuildsAllItsAffixesFromTheTable) {
  Shipped();
  auto* sm = testsupport::Manager<SkillManager>();
  std::vector<std::string> all;
  for (int v = 1; v <= IdCount<SkillAffixEffectID>(); ++v) all.emplace_back(IdName(static_cast<SkillAffixEffectID>(v)));
  // Must stand before the first Init. With a fake for each affix identifier, the test depends on
  // the names and table rows and not on which effects have a class.
  testsupport::RecordingAffixes fakes(all);
  std::set<std::string> named;
  for (const auto& shared : sm->SkillDatas) {
    auto s = sm->GetSkillData(shared->ID);
    ASSERT_TRUE(s);
    for (int lv : {1, 2})
      for (auto& lc : s->GetSkillStats(lv).SkillLifecycleDatas) {
        ASSERT_NE(lc.LifecycleID(), SkillLifecycleID::None) << s->ID << " " << lc.ID;
        // Taken before Init, which replaces the list and leaves out an affix without a class; an
        // equal size afterwards means that none was dropped.
        const std::size_t n = lc.SkillAffixEffectDatas.size();
        for (const auto& a : lc.SkillAffixEffectDatas) named.insert(a->ID);
        // Init throws when an affix has a class but no table row.
        ASSERT_NO_THROW(lc.Init(s->ID, lv)) << s->ID;
        EXPECT_EQ(lc.SkillAffixEffectDatas.size(), n) << s->ID;
      }
  }
  // The gear, pet, artifact and traveler affixes all appear somewhere.
  for (const char* a :
       {"寒冰泡泡紫", "开天斧怒气", "浅蓝猫咪技能", "破魔刀技能", "雷霆裁决奥义5", "黑甲增幅2", "全局攻击25"})
    EXPECT_TRUE(named.contains(a)) << a;
}

// Record by record, so that a fault names its skill (the whole file is
// compared byte for byte in skills_catalogue_file_test).
TEST_F(SkillCatalogueTest, ShippedCatalogueWritesBackAsItReads) {
  // Name and the descriptions are derived in the current language, and the file holds them in
  // Chinese.
  testsupport::Manager<LocalizationManager>()->ChangeLanguage(SystemLanguage::Chinese);
  const auto text = engine::DataFolder::ReadText(SkillManager::kCatalogueFile);
  ASSERT_TRUE(text);
  auto doc = nlohmann::json::parse(*text);
  for (auto& j : doc) {
    auto s = std::make_shared<SkillData>();
    RowReader r;
    nlohmann::json copy = j;
    // Reading gets a copy, so that j stays as parsed for the comparison below.
    ReadRow(copy, *s, r);
    ASSERT_TRUE(r.ok()) << j["ID"];
    // The writer gives an array even for one record, hence [0]. Both sides are parsed JSON, so
    // member order and number spelling are not tested here.
    EXPECT_EQ(nlohmann::json::parse(SkillCatalogueText({s}))[0], j) << s->ID;
  }
}

// The problems the data check finds in the catalogue file of folder.
std::vector<DataProblem> CatalogueProblems(const std::string& folder) {
  std::vector<DataProblem> all, mine;
  DataCheck::RunOn(folder, all);
  // The check covers the whole folder, so problems of other files are dropped here; the prefix
  // match allows file to carry more after the name.
  for (auto& p : all)
    if (p.file.starts_with(SkillCatalogue::kFile)) mine.push_back(std::move(p));
  return mine;
}

TEST_F(SkillCatalogueTest, CheckPassesOnTheShippedData) {
  // The joined text is both the result and the failure message: it is empty exactly when no
  // problem was found.
  std::string all;
  for (const auto& p : CatalogueProblems(testsupport::ShippedAssets())) all += p.Text() + "\n";
  EXPECT_TRUE(all.empty()) << all;
}

TEST_F(SkillCatalogueTest, CheckFindsEachFaultWithItsPlace) {
  testsupport::DataCopy copy;
  auto skills = copy.Read("SkillData");
  auto& first = skills[0];
  first["Lv1Stats"]["SkillLifecycleDatas"][0]["SkillAffixEffectDatas"][0]["ID"] = "没有的词条";
  first["Lv2Stats"]["SkillLifecycleDatas"][0]["ID"] = "没有的时机";
  first["BelongIDs"] = {"没有的技能"};
  // Reported rows count from 1, so skills[2] is row 3 and its message points back to row 2.
  skills[2]["ID"] = skills[1]["ID"];  // a duplicate, and SkillID 3 missing
  skills[3]["Types"] = {42};
  skills[4].erase("CanLevelUp");
  skills[5]["Lv1Stats"]["SkillLifecycleDatas"][0]["StartRond"] = 2;
  copy.Write("SkillData", skills);

  const auto problems = CatalogueProblems(copy.root());
  // The message need only contain the fragment, so its wording may change around it. Row 0 with an
  // empty field stands for the file as a whole, as with a skill that has no record.
  auto has = [&](int row, const std::string& field, const std::string& fragment) {
    for (const auto& p : problems)
      if (p.row == row && p.field == field && p.message.find(fragment) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has(1, "Lv1Stats.SkillLifecycleDatas[0].SkillAffixEffectDatas[0].ID", "没有的词条"));
  EXPECT_TRUE(has(1, "Lv2Stats.SkillLifecycleDatas[0].ID", "没有的时机"));
  EXPECT_TRUE(has(1, "BelongIDs[0]", "没有的技能"));
  EXPECT_TRUE(has(3, "ID", "与第2行重复"));
  EXPECT_TRUE(has(4, "Types[0]", "42"));
  EXPECT_TRUE(has(5, "CanLevelUp", "缺少该字段"));
  EXPECT_TRUE(has(6, "Lv1Stats.SkillLifecycleDatas[0].StartRond", "未知字段"));
  EXPECT_TRUE(has(0, "", std::string(IdName(SkillID::怒攻护盾))));
  // A record that does not read is left out, so its skill is missing too.
  EXPECT_TRUE(has(0, "", std::string(IdName(SkillID::普攻强化))));
  std::string all;
  for (const auto& p : problems) all += p.Text() + "\n";
  // Seven planted faults and the two skills that go missing through them make nine; the count
  // shows that nothing else is reported.
  EXPECT_EQ(problems.size(), 9u) << all;
}

TEST_F(SkillCatalogueTest, ACatalogueThatIsNoListIsOneProblemAtItsStart) {
  testsupport::DataCopy copy;
  // Valid JSON, but an object at the top, so the check has no rows to go through and must stop at
  // one problem.
  copy.WriteText("SkillData", "{\"不是\":\"数组\"}");
  const auto problems = CatalogueProblems(copy.root());
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].row, 0);
  EXPECT_NE(problems[0].message.find("数组"), std::string::npos);
}

}  // namespace
