// The skill catalogue: lookups, copies, groups and offers.
#include <gtest/gtest.h>

#include <vector>

#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <typeinfo>

#include "core/kernel/game_data_manager.h"
#include "core/localization/localization_manager.h"
#include "data/managers/skill_manager.h"
#include "engine/assets/data_folder.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "skills_support.h"
#include "support/managers.h"
#include "tables_fixture.h"

namespace {

using namespace Ostrel;

// Builds one catalogue record as JSON. Both level stats hold the same single lifecycle, so tests
// that compare levels must tell them apart by address or by Level, not by content.
nlohmann::json Skill(const std::string& id, std::vector<int> types, bool canLevelUp = true,
                     std::vector<std::string> belong = {}, int levelCondition = 0) {
  // nlohmann/json reads a braced list of pairs that each start with a string as an object, and
  // other lists as arrays. The extra braces around the affix therefore make an array holding one
  // object; dropping a pair changes the record's shape.
  nlohmann::json lc = {{"ID", "获得技能时"}, {"SkillAffixEffectDatas", {{{"ID", "攻击力10"}, {"ValueUp", 10.0}}}}};
  return {{"ID", id},
          {"CanLevelUp", canLevelUp},
          {"Types", types},
          {"BelongIDs", belong},
          {"LevelCondition", levelCondition},
          {"Lv1Stats", {{"SkillLifecycleDatas", {lc}}}},
          {"Lv2Stats", {{"SkillLifecycleDatas", {lc}}}}};
}

class SkillManagerTest : public testsupport::TablesFixture {
 protected:
  void SetUp() override {
    TablesFixture::SetUp();
    Shipped();
    testsupport::Manager<LocalizationManager>();
    sm_ = testsupport::Manager<SkillManager>();
  }
  // A failed ASSERT returns only from this helper, not from the test that called it, so the test
  // body still runs on after a refused catalogue.
  void Load(const nlohmann::json& skills) { ASSERT_TRUE(sm_->LoadCatalogue(skills.dump(), "test")); }
  // The default test catalogue: 攻击 for padding and a few kinds.
  void LoadDefault() {
    // Each entry serves a case: C lists kind 2 twice, Wake carries the awakening kind 13 beside
    // kind 1, and Late is the only one with a level condition (3). Several tests expect the exact
    // order given here.
    Load(nlohmann::json::array({Skill("攻击", {0}, false), Skill("A", {1}), Skill("B", {1, 2}), Skill("C", {2, 2}),
                                Skill("Wake", {1, 13}), Skill("Late", {1}, true, {}, 3)}));
  }
  // Makes a skill the player owns that is not an object of the catalogue. Rules given such a list
  // can only match it to a catalogue entry by ID, since the pointers differ.
  std::shared_ptr<SkillData> Held(const std::string& id, int level, bool canLevelUp = true) {
    auto s = std::make_shared<SkillData>();
    s->ID = id;
    s->Level = level;
    s->CanLevelUp = canLevelUp;
    return s;
  }
  // Keeps order and duplicates, so comparing the result with a vector checks both. It dereferences
  // each entry, so a null in the list would crash here.
  static std::vector<std::string> Ids(const SkillList& list) {
    std::vector<std::string> ids;
    for (const auto& s : list) ids.push_back(s->ID);
    return ids;
  }
  SkillManager* sm_ = nullptr;
};

// The index of a group must equal the number of its kind, because the lambda below, like the
// tests, indexes the groups by the cast kind. Inside a group the entries follow catalogue order.
TEST_F(SkillManagerTest, GroupsFollowTheKindsOfEveryEntry) {
  LoadDefault();
  ASSERT_EQ(sm_->SkillGroupDatas.size(), 14u);
  for (int t = 0; t < 14; ++t) EXPECT_EQ(static_cast<int>(sm_->SkillGroupDatas[t].Type), t);
  auto group = [&](SkillType t) { return Ids(sm_->SkillGroupDatas[static_cast<int>(t)].SkillDatas); };
  EXPECT_EQ(group(SkillType::Normal), (std::vector<std::string>{"攻击"}));
  EXPECT_EQ(group(SkillType::Legend), (std::vector<std::string>{"A", "B", "Wake", "Late"}));
  EXPECT_EQ(group(SkillType::Myth), (std::vector<std::string>{"B", "C", "C"}));  // a kind listed twice counts twice
  EXPECT_EQ(group(SkillType::Awakening), (std::vector<std::string>{"Wake"}));
  // Groups hold the shared entries; changing a kind shows after a refresh.
  EXPECT_EQ(sm_->SkillGroupDatas[1].SkillDatas[0], sm_->GetRealSkillData("A"));
  // Moves A from Legend to Devil on the shared entry. After the refresh B, Wake and Late still
  // appear once each in Legend, so a refresh must empty the groups before filling them again.
  sm_->GetRealSkillData("A")->Types = {SkillType::Devil};
  sm_->RefreshGroup();
  EXPECT_EQ(group(SkillType::Devil), (std::vector<std::string>{"A"}));
  EXPECT_EQ(group(SkillType::Legend), (std::vector<std::string>{"B", "Wake", "Late"}));
}

TEST_F(SkillManagerTest, GetSkillDataGivesIndependentCopiesWithPlainAffixEntries) {
  LoadDefault();
  auto shared = sm_->GetRealSkillData("A");
  {
    // Bind the shared entry's lifecycle to live objects first.
    testsupport::RecordingAffixes fakes({"攻击力10"});
    // Init replaces the plain affix entry with the recording class, and the cast below proves that
    // it did. Without this step the later check that copies hold plain entries would pass even if
    // copying kept the bound objects.
    shared->Lv1Stats.SkillLifecycleDatas[0].Init("A", 1);
    ASSERT_NE(dynamic_cast<const testsupport::RecordingAffix*>(
                  shared->Lv1Stats.SkillLifecycleDatas[0].SkillAffixEffectDatas[0].get()),
              nullptr);
  }
  // A new SkillData starts at level 1, so the 2 found in the copies can only come from the shared
  // entry.
  shared->Level = 2;
  shared->HasGet = true;
  auto one = sm_->GetSkillData("A");
  auto two = sm_->GetSkillData("A");
  ASSERT_TRUE(one && two);
  EXPECT_NE(one, two);
  EXPECT_NE(one, shared);
  EXPECT_EQ(one->Level, 2);  // saved fields come along
  EXPECT_TRUE(one->HasGet);
  // The shared lifecycle was bound to skill "A" at level 1, yet the copy has an empty owner and
  // level 0: a copy comes back unbound and needs its own Init before it is used.
  const auto& lc = one->Lv1Stats.SkillLifecycleDatas.at(0);
  EXPECT_TRUE(lc.BelongSkillID.empty());
  EXPECT_EQ(lc.SkillLv, 0);
  ASSERT_EQ(lc.SkillAffixEffectDatas.size(), 1u);
  // typeid on a reference to a polymorphic object gives its real class, so the check below demands
  // exactly the base class. A dynamic_cast would also accept a derived one.
  const SkillAffixEffectData& entry = *lc.SkillAffixEffectDatas[0];
  EXPECT_EQ(typeid(entry), typeid(SkillAffixEffectData));
  EXPECT_EQ(lc.SkillAffixEffectDatas[0]->ID, "攻击力10");
  // Copying the vector of shared pointers alone would leave both skills pointing at the same affix
  // entry. The copy has to reach down to the entries themselves.
  EXPECT_NE(lc.SkillAffixEffectDatas[0], shared->Lv1Stats.SkillLifecycleDatas[0].SkillAffixEffectDatas[0]);

  // Writes to one copy at three depths: a plain field, the ID, and an affix behind a pointer.
  // Neither the second copy nor the shared entry may see them.
  one->Level = 1;
  one->ID = "changed";
  one->Lv1Stats.SkillLifecycleDatas[0].SkillAffixEffectDatas[0]->ID = "changed";
  EXPECT_EQ(two->Level, 2);
  EXPECT_EQ(two->ID, "A");
  EXPECT_EQ(two->Lv1Stats.SkillLifecycleDatas[0].SkillAffixEffectDatas[0]->ID, "攻击力10");
  EXPECT_EQ(shared->ID, "A");
  EXPECT_EQ(shared->Level, 2);
  // The shared entry itself is what every later lookup sees.
  EXPECT_EQ(sm_->GetRealSkillData("A"), shared);
}

TEST_F(SkillManagerTest, MissesLogTheNameAndGiveNothing) {
  LoadDefault();
  // This runs before the capture starts, so the three errors counted below belong to the three
  // named misses alone.
  EXPECT_EQ(sm_->GetSkillData(""), nullptr);  // silently
  std::shared_ptr<SkillData> out;
  testsupport::ExpectErrors expected;
  engine::log::Capture log;
  EXPECT_EQ(sm_->GetSkillData("无此技能"), nullptr);
  EXPECT_EQ(sm_->GetRealSkillData("无此技能"), nullptr);
  // The number belongs to a known SkillID, but the catalogue loaded here has no such record. The
  // lookup turns the number into its name first, which is why the log shows the name. On a miss
  // the out pointer stays null.
  EXPECT_FALSE(sm_->TryGetSkillData(static_cast<int>(SkillID::怒攻强化), out));
  EXPECT_EQ(out, nullptr);
  EXPECT_TRUE(log.Contains("技能池中不存在ID为<color=green>无此技能</color>的技能"));
  EXPECT_TRUE(log.Contains("技能池中不存在ID为<color=green>怒攻强化</color>的技能"));
  EXPECT_EQ(log.Count(engine::log::Level::Error), 3);
  EXPECT_TRUE(sm_->TryGetSkillData(static_cast<int>(SkillID::攻击), out));
  EXPECT_EQ(out->ID, "攻击");
}

// One row of the offer rules: a candidate, what the player already holds, and whether the
// candidate may be offered. The text in the first field names the test case and also explains a
// failure.
struct OfferCase {
  const char* what;
  nlohmann::json candidate;
  std::vector<std::tuple<std::string, int, bool>> held;  // id, level, CanLevelUp
  bool offered;
};

class SkillOfferRuleTest : public SkillManagerTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(SkillOfferRuleTest, CheckCanGetSkill) {
  const auto& c = GetParam();
  // Beside 攻击, of kind 0, the candidate is the only record, and every candidate in the table has
  // kind 1. The Legend list below therefore holds the candidate or nothing.
  Load(nlohmann::json::array({Skill("攻击", {0}, false), c.candidate}));
  SkillList cur;
  for (const auto& [id, level, up] : c.held) cur.push_back(Held(id, level, up));
  auto entry = sm_->GetRealSkillData(c.candidate["ID"].get<std::string>());
  EXPECT_EQ(SkillManager::CheckCanGetSkill(*entry, cur), c.offered) << c.what;
  // The same rule is checked again through the filtered list. The emptiness test must come first,
  // since a refused candidate leaves no element 0 to read.
  const auto all = sm_->GetAllSkillDatasByType(SkillType::Legend, cur);
  EXPECT_EQ(!all.empty() && all[0] == entry, c.offered) << c.what;
}

// The rows trace the rule. Kind 13 refuses the candidate wherever it stands in the list, even with
// the prerequisite held. A held skill comes back only at level 1 and if it can level up. Of
// several prerequisites one is enough: with P and Q asked for, holding Q at level 1 passes, and
// holding only R does not.
INSTANTIATE_TEST_SUITE_P(
    Rules, SkillOfferRuleTest,
    ::testing::ValuesIn(std::vector<OfferCase>{
        OfferCase{"not held", Skill("X", {1}), {}, true}, OfferCase{"awakening", Skill("X", {1, 13}), {}, false},
        OfferCase{"awakening with everything else allowed", Skill("X", {13, 1}, true, {"P"}), {{"P", 1, true}}, false},
        OfferCase{"held at level 2", Skill("X", {1}), {{"X", 2, true}}, false},
        OfferCase{"held at level 1, no level 2", Skill("X", {1}, false), {{"X", 1, false}}, false},
        OfferCase{"held at level 1, can level up", Skill("X", {1}), {{"X", 1, true}}, true},
        OfferCase{"prerequisite: holds B of A, B", Skill("X", {1}, true, {"P", "Q"}), {{"Q", 1, false}}, true},
        OfferCase{"prerequisite: holds neither", Skill("X", {1}, true, {"P", "Q"}), {{"R", 1, false}}, false},
        OfferCase{"prerequisite: holds nothing", Skill("X", {1}, true, {"P"}), {}, false}}),
    [](const auto& info) { return testsupport::CaseName(info.param.what); });

TEST_F(SkillManagerTest, OffersNeedTheirPassedLevel) {
  LoadDefault();
  // The Legend group holds A, B, Wake and Late. Wake drops out in both checks as an awakening
  // skill, Late only while the level index is below its condition.
  EXPECT_EQ(Ids(sm_->GetAllSkillDatasByType(SkillType::Legend, {})), (std::vector<std::string>{"A", "B"}));
  // Late asks for 3 and the index is set to exactly 3, so reaching the condition counts; it need
  // not be exceeded.
  testsupport::Manager<GameDataManager>()->SetInt("PlayerCurrentLevelIndex", 3);
  EXPECT_EQ(Ids(sm_->GetAllSkillDatasByType(SkillType::Legend, {})), (std::vector<std::string>{"A", "B", "Late"}));
}

TEST_F(SkillManagerTest, ThreeOffersOfOneCandidatePadWithTwoAttacksInRandomOrder) {
  Load(nlohmann::json::array({Skill("攻击", {0}, false), Skill("Only", {3})}));
  auto only = sm_->GetRealSkillData("Only");
  auto sharedAttack = sm_->GetRealSkillData("攻击");
  std::set<std::size_t> positions;
  // If the three places are equally likely, the chance that 40 draws miss one of them is about 3 ×
  // (2/3)^40, or 3 in ten million, so the final count of positions will hardly ever fail by luck.
  for (int draw = 0; draw < 40; ++draw) {
    const auto offers = sm_->GetSkillDatasByType(3, SkillType::Angel, {});
    ASSERT_EQ(offers.size(), 3u);
    // 99 lies outside the indices 0 to 2 and marks "not found".
    std::size_t onlyAt = 99;
    int attacks = 0;
    for (std::size_t i = 0; i < offers.size(); ++i) {
      // Compares pointers: the real candidate is handed out as the shared catalogue entry, so
      // changing an offer changes the catalogue. The padding attacks are separate copies.
      if (offers[i] == only) onlyAt = i;
      if (offers[i]->ID == "攻击") {
        ++attacks;
        EXPECT_NE(offers[i], sharedAttack);  // fresh copies
      }
    }
    ASSERT_NE(onlyAt, 99u);
    EXPECT_EQ(attacks, 2);
    // When the first two places are both attacks, this checks that they are two objects and not
    // one copy put in twice.
    EXPECT_NE(offers[0], offers[1]);
    positions.insert(onlyAt);
  }
  EXPECT_EQ(positions.size(), 3u);
  // A count of zero or below gives an empty list; a negative count must not turn into a huge
  // unsigned size or into padding.
  EXPECT_TRUE(sm_->GetSkillDatasByType(0, SkillType::Angel, {}).empty());
  EXPECT_TRUE(sm_->GetSkillDatasByType(-2, SkillType::Angel, {}).empty());
}

TEST_F(SkillManagerTest, OffersAreDistinctAndFollowTheSeed) {
  LoadDefault();
  // Seeding again with the same number restarts the random sequence, so the second call must
  // repeat the first call's picks in the same order.
  engine::Random::Seed(7);
  const auto first = Ids(sm_->GetSkillDatasByType(2, SkillType::Myth, {}));
  engine::Random::Seed(7);
  EXPECT_EQ(Ids(sm_->GetSkillDatasByType(2, SkillType::Myth, {})), first);
  // B once and C twice in the group: three candidates, three distinct picks.
  const auto three = sm_->GetSkillDatasByType(3, SkillType::Myth, {});
  std::map<std::string, int> n;
  for (const auto& s : three) ++n[s->ID];
  // Picks are distinct by place in the group, not by skill. The group is B, C, C, so asking for
  // three takes each place once and offers C twice, with no padding needed.
  EXPECT_EQ(n, (std::map<std::string, int>{{"B", 1}, {"C", 2}}));
}

TEST_F(SkillManagerTest, PaddingStopsWhenTheCatalogueLacksAttack) {
  Load(nlohmann::json::array({Skill("Only", {3})}));
  testsupport::ExpectErrors expected;
  // One candidate for three places calls for two attacks, but that lookup finds nothing. The
  // padding must then give up with a short list instead of adding nulls or trying for ever.
  const auto offers = sm_->GetSkillDatasByType(3, SkillType::Angel, {});
  EXPECT_EQ(Ids(offers), (std::vector<std::string>{"Only"}));
}

TEST_F(SkillManagerTest, LevelUpPicksNeedEnoughUpgradeableSkills) {
  LoadDefault();
  SkillList cur{Held("A", 1, true), Held("B", 2, true), Held("攻击", 1, false)};
  // The result starts with a leftover entry to show that it is emptied even when the call fails.
  SkillList result{Held("C", 1)};
  // Only A qualifies: B is already at level 2 and 攻击 cannot level up. Two are asked for and one is
  // there, so the call fails and hands out no partial pick.
  EXPECT_FALSE(SkillManager::TryGetCanLevelUpSkill(2, cur, result));
  EXPECT_TRUE(result.empty());
  EXPECT_TRUE(SkillManager::TryGetCanLevelUpSkill(1, cur, result));
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(result[0], cur[0]);
  // Asking for none succeeds with an empty result, which also clears A from the call before.
  EXPECT_TRUE(SkillManager::TryGetCanLevelUpSkill(0, cur, result));
  EXPECT_TRUE(result.empty());
  cur.push_back(Held("C", 1, true));
  EXPECT_TRUE(SkillManager::TryGetCanLevelUpSkill(2, cur, result));
  const auto picked = Ids(result);
  // The two picks are compared as sets, so their order is left open.
  EXPECT_EQ(std::set<std::string>(picked.begin(), picked.end()), (std::set<std::string>{"A", "C"}));
}

TEST_F(SkillManagerTest, BattleStartResetsTheRunStateOfSharedEntries) {
  LoadDefault();
  for (auto& s : sm_->SkillDatas) {
    s->Level = 2;
    s->HasGet = true;
  }
  // Taken while the shared entry is at level 2, so a reset that reached copies would show in the
  // last check.
  auto copy = sm_->GetSkillData("A");
  sm_->BattleStart();
  for (auto& s : sm_->SkillDatas) {
    EXPECT_EQ(s->Level, 1);
    EXPECT_FALSE(s->HasGet);
  }
  EXPECT_EQ(copy->Level, 2);  // copies keep their own state
}

TEST(SkillDataTest, NamesAndDescriptionKeys) {
  struct Case {
    std::string desBySelf;
    bool canLevelUp, hasGet;
    int level;
    std::string des, curDes;
  };
  // With ID "X", Des names the level on offer: level 2 once the skill is owned and can level up,
  // otherwise level 1. CurDes follows Level alone. So the fourth row, owned at level 2 but unable
  // to level up, gives Lv1 for one and Lv2 for the other. A text in DesBySelf replaces both.
  const std::vector<Case> cases = {
      {"", false, false, 1, "XLv1描述", "XLv1描述"}, {"", true, false, 1, "XLv1描述", "XLv1描述"},
      {"", true, true, 1, "XLv2描述", "XLv1描述"},   {"", false, true, 2, "XLv1描述", "XLv2描述"},
      {"自写", true, true, 2, "自写", "自写"},
  };
  for (const auto& c : cases) {
    SkillData s;
    s.ID = "X";
    s.DesBySelf = c.desBySelf;
    s.CanLevelUp = c.canLevelUp;
    s.HasGet = c.hasGet;
    s.Level = c.level;
    EXPECT_EQ(s.Des(), c.des);
    EXPECT_EQ(s.CurDes(), c.curDes);
  }
  SkillData s;
  EXPECT_EQ(s.Level, 1);
  // Compares addresses to show that the call returns the member itself and not a copy. A level
  // past the last, such as 7, gives the level 2 stats.
  EXPECT_EQ(&s.GetSkillStats(1), &s.Lv1Stats);
  EXPECT_EQ(&s.GetSkillStats(2), &s.Lv2Stats);
  EXPECT_EQ(&s.GetSkillStats(7), &s.Lv2Stats);
  s.Level = 2;
  EXPECT_EQ(&s.GetCurSkillStats(), &s.Lv2Stats);
}

TEST_F(SkillManagerTest, NameAddsPlusAboveLevelOne) {
  auto s = sm_->GetSkillData("攻击");  // shipped, with its localization row
  ASSERT_TRUE(s);
  const std::string plain = s->Name();
  // Without this check a missing localization row would go unnoticed, because an empty name plus
  // "+" still matches below.
  EXPECT_FALSE(plain.empty());
  s->Level = 2;
  EXPECT_EQ(s->Name(), plain + "+");
}

TEST_F(SkillManagerTest, BadRecordsAreReportedAndLeftOut) {
  auto bad = Skill("Bad", {1});
  // Three broken records in three ways: a kind outside the 14 known ones, text where a number
  // belongs, and a bare 5 that is no object. Each is dropped alone; the load still succeeds and
  // keeps 攻击.
  bad["Types"] = {1, 99};
  auto worse = Skill("Worse", {1});
  worse["Level"] = "two";
  testsupport::ExpectErrors expected;
  engine::log::Capture log;
  Load(nlohmann::json::array({Skill("攻击", {0}, false), bad, worse, 5}));
  EXPECT_EQ(Ids(sm_->SkillDatas), (std::vector<std::string>{"攻击"}));
  EXPECT_TRUE(log.Contains("Types[1]"));
  EXPECT_TRUE(log.Contains("Level"));
  // A root that is not an array fails the whole load. The earlier catalogue is dropped too, while
  // the 14 groups stay in place, so indexing by kind remains valid.
  EXPECT_FALSE(sm_->LoadCatalogue("{\"ID\":1}", "test"));
  EXPECT_TRUE(sm_->SkillDatas.empty());
  EXPECT_EQ(sm_->SkillGroupDatas.size(), 14u);
}

TEST_F(SkillManagerTest, TravelerOfAnEvolvedSkill) {
  // Must stay a reference: the test keeps a pointer into this list and later expects the manager
  // to return that same address, which a local copy would never match.
  auto& travelers = testsupport::Manager<DataManager>()->GetAllTravelerData();
  const TravelerData* first = nullptr;
  for (const auto& t : travelers)
    if (!t.NewSkillId.empty()) {
      first = &t;
      break;
    }
  ASSERT_NE(first, nullptr);
  auto skill = sm_->GetSkillData(first->NewSkillId);
  ASSERT_TRUE(skill);
  EXPECT_EQ(sm_->GetTravelerDataByNewSkill(*skill), first);
  EXPECT_EQ(sm_->GetTravelSkillLv(*skill), 1);
  // The saved level sits under "TravelerSkill" plus the traveler's ID, not the skill's. With
  // nothing saved the level is 1; a skill that no traveler has gives 0.
  testsupport::Manager<GameDataManager>()->SetInt("TravelerSkill" + first->ID, 4);
  EXPECT_EQ(sm_->GetTravelSkillLv(*skill), 4);
  SkillData none;
  none.ID = "无此技能";
  EXPECT_EQ(sm_->GetTravelSkillLv(none), 0);
  EXPECT_EQ(sm_->GetTravelerDataByNewSkill(none), nullptr);
}


// The catalogue is read once at start: the skill manager takes the records
// that the data manager read for the data check, not the file a second time.
class SkillCatalogueAtStart : public testsupport::TablesFixture {
 protected:
  // The test deletes a table file, so it works on its own copy of the data.
  testsupport::DataCopy copy_;
};

TEST_F(SkillCatalogueAtStart, IsReadOnceAndSharedWithTheDataCheck) {
  const auto records = copy_.Read("SkillData").size();
  // Must come before the first manager is asked for, because the data manager reads its tables
  // from this root when it is made.
  engine::DataFolder::SetRoot(copy_.root());
  testsupport::Manager<LocalizationManager>();
  const DataManager* data = testsupport::Manager<DataManager>();
  ASSERT_FALSE(data->LoadFailed());
  // The data manager has read the file by now. If the skill manager opened it again it would find
  // nothing, and the record count below would not match.
  std::filesystem::remove(copy_.PathOf("SkillData"));
  const SkillManager* sm = testsupport::Manager<SkillManager>();
  EXPECT_EQ(sm->SkillDatas.size(), records);
  EXPECT_TRUE(sm->GetSkillData("攻击"));
}

}  // namespace
