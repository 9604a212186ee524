// Owned equipment: the starter weapon, level and evolution arithmetic and
// costs, stats and power, the quality skills, the combine preview, combine,
// demotion and reset, the manager's feed candidates and general materials.
#include <gtest/gtest.h>

#include <utility>
#include <nlohmann/json.hpp>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/kernel/event_args.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "core/localization/localization_manager.h"
#include "data/data_manager.h"
#include "data/managers/equipment_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/managers/skill_manager.h"
#include "data/tables/equipment_tables.h"
#include "data/tables/reward_tables.h"
#include "data_test_helpers.h"
#include "restart_fixture.h"
#include "support/event_log.h"
#include "support/test_support.h"

namespace {

using namespace Ostrel;
using Item = std::shared_ptr<EquipmentData>;

using testsupport::DM;
using testsupport::EM;
using testsupport::PD;

using testsupport::EventLog;

// Places an item at a level without paying for it. CurLevel is (state - 1) x 10 + stateLevel, so
// state 3 with stateLevel 7 is level 27.
void SetStateAndLevel(const EquipmentData& e, int state, int stateLevel) {
  e.SetState(state);
  e.SetStateLevel(stateLevel);
}

// Makes a new owned item from a table row and sets its quality. Items join the owned list in the
// order of these calls, which the list comparisons below rely on. The check is EXPECT because a
// fatal ASSERT cannot be used in a function that returns a value.
Item Own(const char* row, int quality = 0) {
  auto data = DM().GetEquipmentData(std::string_view(row));
  EXPECT_NE(data, nullptr) << row;
  return EM().GetNewEquipment(*data, quality);
}

// Sum of the upgrade table's counts for levels from..to, as the shipped table has them.
int UpgradeRows(int from, int to) {
  // Both ends count. Row N is the price of going from level N to N + 1, so reaching level 10 from
  // level 1 takes rows 1 to 9, and from > to gives 0.
  int sum = 0;
  for (int lv = from; lv <= to; ++lv) sum += DM().GetEquipmentUpgradeData("Level" + std::to_string(lv))->Count;
  return sum;
}

int Stock(RewardID id) { return EM().GeneralQualityCount(id); }

class EquipmentTest : public testsupport::RestartFixture {};

// ------------------------------------------------------------ starter weapon

TEST_F(EquipmentTest, FirstLaunchWearsOneBranchAtQualityZeroAndOnlyOnce) {
  // The bag is empty until Init runs, so the weapon found afterwards was granted by it.
  ASSERT_TRUE(EM().CurPlayerEquipments().empty());
  EM().Init();
  ASSERT_EQ(EM().CurPlayerEquipments().size(), 1u);
  // A shared pointer of its own, so the item can still be compared with after the restart below.
  const Item weapon = EM().CurPlayerEquipments()[0];
  EXPECT_EQ(weapon->GetEquipmentID(), EquipmentID::树杈);
  EXPECT_EQ(weapon->QualityLv(), 0);
  EXPECT_EQ(weapon->CurLevel(), 1);
  EXPECT_TRUE(weapon->IsEquipped());
  EXPECT_EQ(PD().WeaponGUID(), weapon->GUID);
  // The player has no combo rate apart from the weapon's, so the two values are equal.
  EXPECT_FLOAT_EQ(PD().GetAttributeDataRealData(AttributeID::连击率), weapon->CurCombo());

  Restart();
  EM().Init();
  ASSERT_EQ(EM().CurPlayerEquipments().size(), 1u) << "a later launch grants nothing";
  EXPECT_EQ(PD().WeaponData()->GUID, weapon->GUID);
  EXPECT_EQ(EM().CurPlayerEquipments()[0]->QualityLv(), 0);
}

TEST_F(EquipmentTest, PreviewGuidIsMadeOnceAndKept) {
  const std::string guid = EM().GlobalPreviewGUID();
  EXPECT_FALSE(guid.empty());
  // The same value after a restart shows that it was saved and not just held in memory.
  Restart();
  EXPECT_EQ(EM().GlobalPreviewGUID(), guid);
}

TEST_F(EquipmentTest, SavedItemsComeBackWithTheCurrentRowAndTheirStoredState) {
  const Item a = Own("术法之戒", 4);
  SetStateAndLevel(*a, 3, 7);
  const Item s = Own("咸鱼剑", 3);
  // A stale save: old row values under the same identity.
  auto saved = nlohmann::json::parse(GameEntry::GameData()->GetString("PlayEquipments"));
  // Entry 0 is the ring, which was the first item owned.
  saved["Data"][0]["BasicATK"] = 999;
  saved["Data"][0]["Name"] = "old";
  // The edited text has to be in place before the restart, since the item list is read back from
  // it.
  GameEntry::GameData()->SetString("PlayEquipments", saved.dump());
  Restart();
  ASSERT_EQ(EM().CurPlayerEquipments().size(), 2u);
  const Item back = EM().CurPlayerEquipments()[0];
  EXPECT_EQ(back->GUID, a->GUID);
  // Identity, quality and level come from the save, while attack and name come from the table row.
  // The 999 is therefore replaced by the row's 10.
  EXPECT_FLOAT_EQ(back->BasicATK, 10.0f);
  EXPECT_EQ(back->Name, DM().GetEquipmentData("术法之戒")->Name);
  EXPECT_EQ(back->QualityLv(), 4);
  EXPECT_EQ(back->CurLevel(), 27);
  EXPECT_EQ(EM().CurPlayerEquipments()[1]->QualityLv(), 3);
  EXPECT_FLOAT_EQ(back->AddAtk, back->CurAtk()) << "the snapshot is taken at load";
}

TEST_F(EquipmentTest, AnSGradeRowReadsQualityThreeUntilStored) {
  // A copy, so that the change below does not touch the shared table row.
  EquipmentData row = *DM().GetEquipmentData("咸鱼剑");
  EXPECT_EQ(row.QualityLv(), 3);
  EXPECT_EQ(DM().GetEquipmentData("树杈")->QualityLv(), 0);
  // A plain copy reads and writes the bare keys.
  row.SetQualityLv(5);
  EXPECT_EQ(GameEntry::GameData()->GetInt("EquipmentQuality"), 5);
}

// ------------------------------------------------------ levels and their costs

TEST_F(EquipmentTest, EvolutionAtLevelTenKeepsLevelTenAndTheNextLevelCostsRowTen) {
  const Item item = Own("树杈");
  // Level 10 has two forms: stage 1 with ten levels, where an evolution is due, and stage 2 with
  // none, after it.
  SetStateAndLevel(*item, 1, 10);
  DM().AddEquipmentDrawing(100);
  DM().AddEquipmentStone(1000);
  ASSERT_TRUE(item->IsReady2Evolution());
  ASSERT_TRUE(item->DoStateUp());
  EXPECT_EQ(item->State(), 2);
  EXPECT_EQ(item->StateLevel(), 0);
  EXPECT_EQ(item->CurLevel(), 10);
  // The evolution is paid in blueprints, at the price in the row of the stage being left.
  EXPECT_DOUBLE_EQ(DM().EquipmentDrawing(), 100 - DM().GetEquipmentEvolutionData("Evolution1")->Count);
  // The price goes by the level, not the stage level: at stage 2 with stateLevel 0 it is row 10,
  // not row 1.
  EXPECT_EQ(item->CurUpgradeRes(), UpgradeRows(10, 10));

  // Read again after the evolution, so that the difference of 42 is the price of this one level.
  const double stones = DM().EquipmentStone();
  ASSERT_TRUE(item->DoLevelUp());
  EXPECT_EQ(item->CurLevel(), 11);
  EXPECT_DOUBLE_EQ(DM().EquipmentStone(), stones - 42);
}

struct CostCase {
  const char* name;
  int state, stateLevel;
  // In stones: the next level, all levels so far, and a run to the end of the stage. In
  // blueprints: the next evolution, and all evolutions so far.
  int cur, used, oneClick, curEvolution, usedEvolution;
};
// GoogleTest finds this overload by its name and prints the case with it; otherwise a failure
// would show the raw bytes of the struct.
void PrintTo(const CostCase& c, std::ostream* os) { *os << c.name; }

class CostTest : public EquipmentTest, public ::testing::WithParamInterface<CostCase> {};

TEST_P(CostTest, CostsFollowTheUpgradeAndEvolutionRows) {
  const CostCase& c = GetParam();
  const Item item = Own("术法之戒");
  // For example stage 2 with stateLevel 2 is level 12. The next level costs row 12, which is 48,
  // and rows 1 to 11 have been paid: 153 + 42 + 45 = 240. One evolution is behind it, for 2, and
  // the next costs 4.
  SetStateAndLevel(*item, c.state, c.stateLevel);
  EXPECT_EQ(item->CurUpgradeRes(), c.cur);
  EXPECT_EQ(item->UsedUpgradeRes(), c.used);
  EXPECT_EQ(item->CurOneClickUpgradeRes(), c.oneClick);
  EXPECT_EQ(item->CurEvolutionRes(), c.curEvolution);
  EXPECT_EQ(item->UsedEvolutionRes(), c.usedEvolution);
}

// Upgrade rows 1..20: 5 8 11 14 17 20 23 26 29 42, 45 48 51 54 57 60 63 66 69 82; evolution rows 2 4 6 ...
// A one-click run stops before the next multiple of ten.
INSTANTIATE_TEST_SUITE_P(
    Levels, CostTest,
    ::testing::Values(CostCase{"new_item", 1, 1, 5, 0, 5 + 8 + 11 + 14 + 17 + 20 + 23 + 26 + 29, 2, 0},
                      CostCase{"level_9_one_click_is_the_current_row", 1, 9, 29, 153 - 29, 29, 2, 0},
                      CostCase{"level_10_after_evolution", 2, 0, 42, 153,
                               42 + 45 + 48 + 51 + 54 + 57 + 60 + 63 + 66 + 69, 4, 2},
                      CostCase{"level_12", 2, 2, 48, 240, 48 + 51 + 54 + 57 + 60 + 63 + 66 + 69, 4, 2},
                      CostCase{"level_31", 4, 1, 125, 1785, 1233, 8, 12}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EquipmentTest, OneClickLevelUpFillsTheStageAndChargesItsRows) {
  const Item item = Own("术法之戒");
  // Exactly the price of levels 1 to 10, which is 153 stones. Having just enough must count as
  // enough, and nothing may be left over.
  DM().AddEquipmentStone(UpgradeRows(1, 9));
  EXPECT_TRUE(item->IsCanOnClickLevelUp());
  ASSERT_TRUE(item->DoOnClickLevelUp());
  EXPECT_EQ(item->CurLevel(), 10);
  EXPECT_DOUBLE_EQ(DM().EquipmentStone(), 0);
  EXPECT_FALSE(item->IsCanOnClickLevelUp()) << "an evolution is due";

  // Level 19, one short of the end of the stage, so the run is a single step that costs row 19.
  SetStateAndLevel(*item, 2, 9);
  DM().AddEquipmentStone(UpgradeRows(19, 19));
  ASSERT_TRUE(item->DoOnClickLevelUp());
  EXPECT_EQ(item->CurLevel(), 20);
  EXPECT_DOUBLE_EQ(DM().EquipmentStone(), 0);
}

TEST_F(EquipmentTest, UpgradesRefuseWithoutSpendingWhenNotAllowedOrShort) {
  const Item item = Own("术法之戒");
  DM().AddEquipmentStone(4);  // the first level costs 5
  testsupport::ExpectErrors errors;
  EXPECT_FALSE(item->DoLevelUp());
  EXPECT_FALSE(item->DoOnClickLevelUp());
  EXPECT_FALSE(item->DoStateUp()) << "no evolution due";
  EXPECT_EQ(item->CurLevel(), 1);
  EXPECT_DOUBLE_EQ(DM().EquipmentStone(), 4);

  DM().AddEquipmentStone(10000);
  // Now stones are plentiful and the stage is full, so the refusals below come from the evolution
  // that is due and from the missing blueprints.
  SetStateAndLevel(*item, 1, 10);
  EXPECT_FALSE(item->DoLevelUp()) << "an evolution is due, whatever the stones";
  EXPECT_FALSE(item->DoOnClickLevelUp());
  EXPECT_FALSE(item->DoStateUp()) << "no blueprints";
  EXPECT_EQ(item->CurLevel(), 10);
  // The 4 from before and the 10000 added: none of the refused calls took a stone.
  EXPECT_DOUBLE_EQ(DM().EquipmentStone(), 10004);

  // Stage 10 with ten levels is level 100, the end of the last stage. Blueprints are added so that
  // a lack of them cannot be the cause of the refusal.
  SetStateAndLevel(*item, 10, 10);
  DM().AddEquipmentDrawing(1000);
  EXPECT_TRUE(item->IsMaxLevel());
  EXPECT_FALSE(item->DoLevelUp());
  EXPECT_FALSE(item->DoStateUp());
  EXPECT_DOUBLE_EQ(DM().EquipmentDrawing(), 1000);
}

TEST_F(EquipmentTest, CanUpOnlyForAWornItemThatCanAffordItsNextStep) {
  const Item item = Own("术法之戒");
  // Enough for the first level, so only the item not being worn stands in the way.
  DM().AddEquipmentStone(5);
  EXPECT_FALSE(item->CanUp()) << "not worn";
  ASSERT_TRUE(PD().SetEquipment(item, false));
  EXPECT_TRUE(item->CanUp());
  SetStateAndLevel(*item, 1, 10);
  EXPECT_FALSE(item->CanUp()) << "evolution due, no blueprints";
  // The price of the first evolution. At a full stage the blueprints decide, although stones are
  // still there.
  DM().AddEquipmentDrawing(2);
  EXPECT_TRUE(item->CanUp());
  SetStateAndLevel(*item, 10, 10);
  DM().AddEquipmentDrawing(1000);
  EXPECT_FALSE(item->CanUp()) << "level 100";
}

// ------------------------------------------------------------ stats and power

TEST_F(EquipmentTest, StatsSumEachStagesStepsTimesTheQualityFactor) {
  const Item ring = Own("术法之戒", 2);
  // Level 13. Ten steps of stage 1 are followed by one step for entering stage 2 and three for its
  // levels, so stage 2 counts four steps of 1.2 for attack.
  SetStateAndLevel(*ring, 2, 3);
  // (10 + 10 x 1.0 + 1.2 + 3 x 1.2) x 2 and (5 + 10 x 0.5 + 0.6 + 3 x 0.6) x 2.
  EXPECT_FLOAT_EQ(ring->CurAtk(), 49.6f);
  EXPECT_FLOAT_EQ(ring->CurDef(), 24.8f);
  EXPECT_FLOAT_EQ(ring->CurHp(), 0.0f) << "an empty gain list";
  // Power: (7 x def + 7 x atk) x 1.02 at stage 2; no quality skill below 3 on this row.
  EXPECT_NEAR(ring->Power(), (7 * 24.8 + 7 * 49.6) * 1.02, 1e-3);

  const Item sword = Own("树杈", 1);
  // Base 20 plus one step of 2 at level 1, times 1.5 for quality 1, makes 33. The two rates below
  // take the quality factor with no step added.
  EXPECT_FLOAT_EQ(sword->CurAtk(), (20.0f + 2.0f) * 1.5f);
  EXPECT_FLOAT_EQ(sword->CurCombo(), 0.03f * 1.5f);
  EXPECT_FLOAT_EQ(sword->CurSkillDMG(), 0.01f * 1.5f);
}

TEST_F(EquipmentTest, HpWeighsFourSevenths) {
  const Item cloth = Own("银鳞胸甲");
  // HP 200 + 20 at level 1, stage 1.
  EXPECT_FLOAT_EQ(cloth->CurHp(), 220.0f);
  // A point of HP weighs 4/7 in power, against 7 for a point of attack or defence: 220 HP give
  // about 125.7. At stage 1 and quality 0 no factor applies.
  EXPECT_NEAR(cloth->Power(), 220.0 * 4 / 7, 1e-3);
}

TEST_F(EquipmentTest, QualitySkillsUnlockAtTheirThresholds) {
  struct Case {
    int quality;
    std::vector<std::string> skills;  // after the rage skill
  };
  // The first three thresholds are 1, 6 and 10. The qualities just below the later two, 5 and 9,
  // are tested to show that nothing unlocks early.
  const Case cases[] = {
      {0, {}},
      {1, {"裁决之刃绿"}},
      {5, {"裁决之刃绿"}},
      {6, {"裁决之刃绿", "裁决之刃橙"}},
      {9, {"裁决之刃绿", "裁决之刃橙"}},
      {10, {"裁决之刃绿", "裁决之刃橙", "裁决之刃红"}},
  };
  const Item item = Own("裁决之刃");
  for (const Case& c : cases) {
    item->SetQualityLv(c.quality);
    std::vector<std::string> ids;
    // The order matters too: the rage skill comes first, then the quality skills from the lowest
    // threshold up.
    for (const auto& s : item->Skills()) ids.push_back(s->ID);
    std::vector<std::string> expected{"裁决之刃怒气"};
    expected.insert(expected.end(), c.skills.begin(), c.skills.end());
    EXPECT_EQ(ids, expected) << "quality " << c.quality;
    double skillPower = 0;
    // The rage skill is left out of this sum, because it adds nothing to the item's power.
    for (const std::string& id : c.skills) skillPower += GameEntry::Skill()->GetRealSkillData(id)->Power;
    // This row contributes to power with attack alone. PowerBonus is indexed from 0, so stage 1
    // uses entry 0.
    const double stats = (7.0f * item->CurAtk()) * EquipmentData::PowerBonus[0];
    EXPECT_NEAR(item->Power(), stats + skillPower, 1e-2) << "quality " << c.quality;
  }
  ASSERT_NE(item->RageData(), nullptr);
  EXPECT_EQ(item->RageData()->ID, "裁决之刃怒气");
}

// ------------------------------------------------------------ combine preview

struct PreviewCase {
  const char* name;
  int quality;
  int need;
  const char* skillDigit;  // "" for none
  // The gain is how much the quality factor grows with the next step. The combo line is the row's
  // 0.03 times that gain: 50 percent gives +1.5%, 150 percent gives +4.5%.
  int gain;                // percent of the main stat
  const char* combo;       // the combo rate line of a weapon
};
void PrintTo(const PreviewCase& c, std::ostream* os) { *os << c.name; }

class PreviewTest : public EquipmentTest, public ::testing::WithParamInterface<PreviewCase> {};

std::string Loc(const char* key) { return GameEntry::Localization()->GetValue(key); }

TEST_P(PreviewTest, NeedCountSkillLineAndGainsFollowTheQuality) {
  const PreviewCase& c = GetParam();
  const Item weapon = Own("树杈", c.quality);
  const CombineInfo info = weapon->CurCombineInfo();
  EXPECT_EQ(info.NeedCount, c.need);
  // An empty string starts with its terminating zero, so this asks whether a digit is given.
  if (*c.skillDigit) {
    std::string text = Loc("装备技能升至X级");
    // The localized line holds XX where the skill level goes. If the marker were missing, find
    // would give npos and replace would throw, which fails the test.
    text.replace(text.find("XX"), 2, c.skillDigit);
    EXPECT_EQ(info.SkillInfo, text);
  } else {
    EXPECT_EQ(info.SkillInfo, "");
  }
  const std::string gain = "+" + std::to_string(c.gain) + "%";
  // 树杈: combo 0.03, counter 0.02, weapon crit 0.02, skill damage 0.01.
  ASSERT_EQ(info.AttributeInfos.size(), 5u);
  EXPECT_EQ(info.AttributeInfos[0], (std::pair{Loc("攻击力"), gain})) << "the attack leads";
  EXPECT_EQ(info.AttributeInfos[1], (std::pair{Loc("连击率"), std::string(c.combo)}));

  const Item cloth = Own("银鳞胸甲", c.quality);
  const auto clothInfo = cloth->CurCombineInfo().AttributeInfos;
  using Lines = std::vector<std::pair<std::string, std::string>>;
  // Armour shows a single HP line, and the accessory below shows HP before defence, both with the
  // same percentage as the weapon's attack.
  EXPECT_EQ(clothInfo, (Lines{{Loc("生命"), gain}}));
  const Item jewel = Own("寒冰泡泡", c.quality);
  EXPECT_EQ(jewel->CurCombineInfo().AttributeInfos, (Lines{{Loc("生命"), gain}, {Loc("防御"), gain}}));
}

// Two feeds are needed where the next quality is in another colour band, at 0, 1, 2, 5 and 9, and
// one elsewhere. The skill line appears at these qualities except 0. Quality 14 still gives a
// preview, although a combine from there is refused.
INSTANTIATE_TEST_SUITE_P(Qualities, PreviewTest,
                         ::testing::ValuesIn(std::vector<PreviewCase>{
                             PreviewCase{"q0", 0, 2, "", 50, "+1.5%"}, PreviewCase{"q1", 1, 2, "1", 50, "+1.5%"},
                             PreviewCase{"q2", 2, 2, "2", 50, "+1.5%"}, PreviewCase{"q3", 3, 1, "", 50, "+1.5%"},
                             PreviewCase{"q4", 4, 1, "", 50, "+1.5%"}, PreviewCase{"q5", 5, 2, "3", 150, "+4.5%"},
                             PreviewCase{"q6", 6, 1, "", 100, "+3%"}, PreviewCase{"q8", 8, 1, "", 100, "+3%"},
                             PreviewCase{"q9", 9, 2, "4", 200, "+6%"}, PreviewCase{"q10", 10, 1, "", 100, "+3%"},
                             PreviewCase{"q14", 14, 1, "", 100, "+3%"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// --------------------------------------------------- combine, demotion, reset

TEST_F(EquipmentTest, BandPredicatesFollowTheQuality) {
  struct Case {
    int q, color, step;
    bool change, down;
  };
  // Qualities 0, 1 and 2 are bands of one step each, followed by 3 to 5, 6 to 9 and 10 to 14. The
  // change flag marks the last step of a band that has another above it, so 14 lacks it. Demotion
  // is possible from any step above the first of its band.
  const Case cases[] = {{0, 0, 0, true, false},  {1, 1, 0, true, false},   {2, 2, 0, true, false},
                        {3, 3, 0, false, false}, {4, 3, 1, false, true},   {5, 3, 2, true, true},
                        {6, 4, 0, false, false}, {7, 4, 1, false, true},   {8, 4, 2, false, true},
                        {9, 4, 3, true, true},   {10, 5, 0, false, false}, {11, 5, 1, false, true},
                        {13, 5, 3, false, true}, {14, 5, 4, false, true}};
  const Item item = Own("树杈");
  for (const Case& c : cases) {
    item->SetQualityLv(c.q);
    EXPECT_EQ(item->QuiltyColorIndex(), c.color) << c.q;
    EXPECT_EQ(item->CombineIndex(), c.step) << c.q;
    EXPECT_EQ(item->IsColorChange(), c.change) << c.q;
    EXPECT_EQ(item->IsCanDowngradeQuality(), c.down) << c.q;
    EXPECT_EQ(item->IsMaxQuality(), c.q == 14) << c.q;
  }
}

TEST_F(EquipmentTest, CandidatesForQualityFourAreUnlockedUnwornQualityThreeOfThePart) {
  // Quality 4 lies inside a band, where a feed must have the band's lowest quality, 3, and may be
  // another row of the same part.
  const Item main = Own("术法之戒", 4);
  const Item other = Own("红耀戒指", 3);
  const Item same = Own("术法之戒", 3);
  const Item locked = Own("守护指环", 3);
  locked->SetIsLocked(true);
  // Worn below the quality whose skills have account hooks, then raised behind its back.
  const Item worn = Own("守护指环", 0);
  ASSERT_TRUE(PD().SetEquipment(worn, false));
  worn->SetQualityLv(3);
  Own("寒冰泡泡", 3);  // another part
  Own("红耀戒指", 4);  // another quality
  // The result keeps the order in which the items were owned, so the other ring comes before the
  // one of the same row.
  EXPECT_EQ(EM().GetCombineEquipments(*main), (std::vector<Item>{other, same}));

  // Leaving a band asks for the same row at the same quality.
  const Item low = Own("术法之戒", 2);
  const Item twin = Own("术法之戒", 2);
  Own("红耀戒指", 2);
  // The list may contain the item that is to be raised. DoQualityUp is what refuses it as a feed,
  // as the refused cases below show.
  EXPECT_EQ(EM().GetCombineEquipments(*low), (std::vector<Item>{low, twin})) << "itself is not left out";
}

TEST_F(EquipmentTest, CombineRemovesTheFeedsSpendsTheMaterialAndRaisesOneQuality) {
  const Item main = Own("术法之戒", 0);
  // Level 24, to show that a combine does not reset the level.
  SetStateAndLevel(*main, 3, 4);
  const Item a = Own("术法之戒", 0), b = Own("术法之戒", 0);
  ASSERT_TRUE(main->DoQualityUp({a, b}, std::nullopt));
  EXPECT_EQ(main->QualityLv(), 1);
  EXPECT_EQ(main->CurLevel(), 24) << "stage and level stay";
  // Both feeds are gone from the bag and the raised item is still the same object.
  EXPECT_EQ(EM().CurPlayerEquipments(), (std::vector<Item>{main}));

  // Quality 3 to 4 with one general material in place of a feed.
  main->SetQualityLv(3);
  EM().AddGeneralQuality(RewardData(RewardID::紫色戒指通用合成材料, 2));
  // The amount offered is what is spent, not the whole holding: one of two units goes and one
  // stays.
  ASSERT_TRUE(main->DoQualityUp({}, RewardData(RewardID::紫色戒指通用合成材料, 1)));
  EXPECT_EQ(main->QualityLv(), 4);
  EXPECT_EQ(Stock(RewardID::紫色戒指通用合成材料), 1);
}

struct RefusedCase {
  const char* name;
  int quality;
  std::vector<std::pair<const char*, int>> feeds;  // row, quality
  int material;                                    // units offered (0: none)
  int stock;
  // These switches spoil a list of feeds that would otherwise do. Locking and doubling act on the
  // first feed, so such a case must name at least one.
  bool lockFirst = false;
  bool feedItself = false;
  bool feedTwice = false;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedCombineTest : public EquipmentTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedCombineTest, ChangesNothing) {
  const RefusedCase& c = GetParam();
  const Item main = Own("术法之戒", c.quality);
  std::vector<Item> feeds;
  for (const auto& [row, q] : c.feeds) feeds.push_back(Own(row, q));
  if (c.lockFirst) feeds.at(0)->SetIsLocked(true);
  // Adding the item itself, or one feed twice, brings the number to the two that are needed, so
  // the count cannot be the reason for the refusal.
  if (c.feedItself) feeds.push_back(main);
  if (c.feedTwice) feeds.push_back(feeds.at(0));
  if (c.stock) EM().AddGeneralQuality(RewardData(RewardID::紫色戒指通用合成材料, c.stock));
  // Taken once the feeds are owned, so the comparison below also proves that none of them was used
  // up.
  const auto owned = EM().CurPlayerEquipments();
  // Zero units means that no material is offered at all, not an offer of zero.
  const std::optional<RewardData> material = c.material ? std::optional<RewardData>(
                                                              RewardData(RewardID::紫色戒指通用合成材料, c.material))
                                                        : std::nullopt;

  testsupport::ExpectErrors errors;
  // Created after the setup, so that events sent while making the items do not count.
  EventLog refreshed(EventID::RefreshEquipmentData);
  EXPECT_FALSE(main->DoQualityUp(feeds, material));
  EXPECT_EQ(main->QualityLv(), c.quality);
  EXPECT_EQ(EM().CurPlayerEquipments(), owned);
  EXPECT_EQ(Stock(RewardID::紫色戒指通用合成材料), c.stock);
  EXPECT_TRUE(refreshed.events.empty());
}

// The cases cover a wrong number, a wrong kind and a material that is not held. One feed and one
// unit make two, yet at quality 5 this is refused, since leaving a band takes no general material.
// At quality 3 the same pair is one too many.
INSTANTIATE_TEST_SUITE_P(
    Combines, RefusedCombineTest,
    ::testing::ValuesIn(std::vector<RefusedCase>{
        RefusedCase{"one_feed_of_two", 0, {{"术法之戒", 0}}, 0, 0},
        RefusedCase{"three_feeds_of_two", 0, {{"术法之戒", 0}, {"术法之戒", 0}, {"术法之戒", 0}}, 0, 0},
        RefusedCase{"another_row_when_leaving_a_band", 0, {{"术法之戒", 0}, {"红耀戒指", 0}}, 0, 0},
        RefusedCase{"a_locked_feed", 0, {{"术法之戒", 0}, {"术法之戒", 0}}, 0, 0, true},
        RefusedCase{"the_item_itself", 0, {{"术法之戒", 0}}, 0, 0, false, true},
        RefusedCase{"one_feed_twice", 0, {{"术法之戒", 0}}, 0, 0, false, false, true},
        RefusedCase{"a_feed_of_another_part", 3, {{"寒冰泡泡", 3}}, 0, 0}, RefusedCase{"material_short", 3, {}, 1, 0},
        RefusedCase{"material_and_feed_too_many", 3, {{"红耀戒指", 3}}, 1, 1},
        RefusedCase{"material_where_the_band_is_left", 5, {{"术法之戒", 5}}, 1, 1},
        RefusedCase{"nothing_at_all", 3, {}, 0, 0}, RefusedCase{"top_quality", 14, {{"术法之戒", 14}}, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Quality 9 is three steps above the floor of its band, 6. Those steps come back as one extra item
// of the same row and two units of material.
TEST_F(EquipmentTest, DemotionFromNineGivesTwoItemsAtSixAndTwoMaterials) {
  const Item item = Own("术法之戒", 9);
  EventLog rewards(EventID::AddReward);
  ASSERT_TRUE(item->DoQualityDown());
  EXPECT_EQ(item->QualityLv(), 6);
  const auto sixes = EM().GetTheSamePartByQuality(EquipmentData::kRing, 6);
  // Asserted before indexing. The demoted item was owned first, so the extra one is entry 1.
  ASSERT_EQ(sixes.size(), 2u);
  EXPECT_EQ(sixes[1]->ID, "术法之戒");
  EXPECT_EQ(Stock(RewardID::橙色戒指通用合成材料), 2);
  // The whole refund is announced in one event, as a list of two entries.
  ASSERT_EQ(rewards.events.size(), 1u);
  const auto shown = *EventArg<std::vector<RewardData>>(rewards.events[0], 0);
  ASSERT_EQ(shown.size(), 2u);
  // The entry counts both items of quality 6, the demoted one included.
  EXPECT_EQ(shown[0].Reward, 2);
  EXPECT_EQ(shown[0].QualityLv, 6);
  EXPECT_EQ(shown[1].Reward, 2);
}

TEST_F(EquipmentTest, DemotionFromFourteenGivesQualityTenAndFourMaterials) {
  const Item item = Own("寒冰泡泡", 14);
  ASSERT_TRUE(item->DoQualityDown());
  // Four steps down to the floor of the band, 10. Here all four come back as material and no extra
  // item is made.
  EXPECT_EQ(item->QualityLv(), 10);
  EXPECT_EQ(EM().CurPlayerEquipments().size(), 1u);
  EXPECT_EQ(Stock(RewardID::红色饰品通用合成材料), 4);
  // The refunded material serves the next combine of the band.
  ASSERT_TRUE(item->DoQualityUp({}, RewardData(RewardID::红色饰品通用合成材料, 1)));
  EXPECT_EQ(item->QualityLv(), 11);
  // Four were refunded and the step from 10 to 11 took one.
  EXPECT_EQ(Stock(RewardID::红色饰品通用合成材料), 3);
}

TEST_F(EquipmentTest, BandFloorsCannotBeDemoted) {
  testsupport::ExpectErrors errors;
  // The single-step qualities 0 and 2, and the lowest step of each longer band.
  for (int q : {0, 2, 3, 6, 10}) {
    const Item item = Own("术法之戒", q);
    EXPECT_FALSE(item->DoQualityDown()) << q;
    EXPECT_EQ(item->QualityLv(), q);
  }
  // A refused demotion must not hand out material.
  EXPECT_TRUE(EM().CurGeneralCombineRes().empty());
}

TEST_F(EquipmentTest, ResetRefundsExactlyWhatTheLevelsCost) {
  const Item item = Own("银鳞胸甲", 2);
  SetStateAndLevel(*item, 4, 5);  // level 35
  EventLog rewards(EventID::AddReward);
  item->ResetLevel();
  EXPECT_EQ(item->CurLevel(), 1);
  EXPECT_EQ(item->State(), 1);
  EXPECT_EQ(item->QualityLv(), 2);
  // Level 35 was reached by paying rows 1 to 34. The account held no stones before, so the balance
  // is the refund.
  EXPECT_DOUBLE_EQ(DM().EquipmentStone(), UpgradeRows(1, 34));
  // Stage 4 lies behind three evolutions, which cost 2, 4 and 6 blueprints.
  EXPECT_DOUBLE_EQ(DM().EquipmentDrawing(), 2 + 4 + 6);
  ASSERT_EQ(rewards.events.size(), 1u);
  const auto shown = *EventArg<std::vector<RewardData>>(rewards.events[0], 0);
  ASSERT_EQ(shown.size(), 2u);
  // Stones are shown first and blueprints second, with the same amounts that went to the account.
  EXPECT_EQ(shown[0].ID, "装备强化石");
  EXPECT_EQ(shown[0].Reward, UpgradeRows(1, 34));
  EXPECT_EQ(shown[1].Reward, 12);
}

// ------------------------------------------------------------ worn items

TEST_F(EquipmentTest, WearingAndChangingAWornItemSendChangePowerAndKeepTheSheet) {
  // Quality 0 and 1 of this row unlock no skill with account hooks.
  const Item item = Own("术法之戒", 0);
  // The attack without the ring. After each change below the sheet must be this plus the ring's
  // present attack, so an old share that was not taken off would show.
  const float atk = PD().GetAttributeDataRealData(AttributeID::攻击力);
  {
    // The log lives just for this block, so the events of one step are not counted in the next.
    EventLog power(EventID::ChangePower);
    ASSERT_TRUE(PD().SetEquipment(item, true));
    ASSERT_EQ(power.events.size(), 1u);
    // The event carries the power before the change and then the power after it.
    EXPECT_LT(*EventArg<float>(power.events[0], 0), *EventArg<float>(power.events[0], 1));
  }
  DM().AddEquipmentStone(1000);
  {
    EventLog power(EventID::ChangePower);
    EventLog refreshed(EventID::RefreshEquipmentData);
    ASSERT_TRUE(item->DoLevelUp());
    ASSERT_EQ(power.events.size(), 1u);
    EXPECT_FLOAT_EQ(*EventArg<float>(power.events[0], 1), PD().Power());
    ASSERT_EQ(refreshed.events.size(), 1u);
    // The event hands over the owned object itself, so the pointers are equal.
    EXPECT_EQ(*EventArg<Item>(refreshed.events[0], 0), item);
  }
  EXPECT_FLOAT_EQ(PD().GetAttributeDataRealData(AttributeID::攻击力), atk + item->CurAtk());
  item->ResetLevel();
  EXPECT_FLOAT_EQ(PD().GetAttributeDataRealData(AttributeID::攻击力), atk + item->CurAtk());
  {
    EventLog power(EventID::ChangePower);
    // The two feeds are made while the log is open. The single event shows that gaining unworn
    // items sends none.
    ASSERT_TRUE(item->DoQualityUp({Own("术法之戒"), Own("术法之戒")}, std::nullopt));
    EXPECT_EQ(power.events.size(), 1u);
  }
  EXPECT_EQ(item->QualityLv(), 1);
  EXPECT_FLOAT_EQ(PD().GetAttributeDataRealData(AttributeID::攻击力), atk + item->CurAtk());

  const Item loose = Own("红耀戒指");
  EventLog power(EventID::ChangePower);
  loose->ResetLevel();
  EXPECT_TRUE(power.events.empty()) << "an unworn item changes no power";
}

// ------------------------------------------------------------ general materials

TEST_F(EquipmentTest, GeneralMaterialsMergeClampAndAreTheRewardHolding) {
  DM().AddReward(RewardData(RewardID::紫色武器通用合成材料, 2));
  EM().AddGeneralQuality(RewardData(RewardID::紫色武器通用合成材料, 3));
  // A grant through the reward path and one made directly end in the same entry: 2 + 3 = 5, not
  // two entries.
  ASSERT_EQ(EM().CurGeneralCombineRes().size(), 1u);
  EXPECT_EQ(DM().GetRewardCount(RewardID::紫色武器通用合成材料), 5);
  // The record's own amount of 1 plays no part; it reports what the account holds.
  EXPECT_EQ(RewardData(RewardID::紫色武器通用合成材料, 1).RewardOwnedCount(), 5);
  // More than is held: the stock stops at 0 and does not go negative.
  EM().UseGeneralQuality(RewardID::紫色武器通用合成材料, 9);
  EXPECT_EQ(Stock(RewardID::紫色武器通用合成材料), 0);
  EM().UseGeneralQuality(RewardID::红色武器通用合成材料, 1);  // none held: nothing

  DM().AddReward(RewardData(RewardID::橙色衣服通用合成材料, 4));
  // The holding is saved, so it is there again after a restart, still as one entry.
  Restart();
  EXPECT_EQ(DM().GetRewardCount(RewardID::橙色衣服通用合成材料), 4);
  EXPECT_EQ(EM().GetGeneralQualities(RewardID::橙色衣服通用合成材料).size(), 1u);
}

TEST_F(EquipmentTest, RemovingAnItemNotOwnedChangesNothing) {
  Own("树杈");
  // The same table row as the owned item but not that item. Removal goes by identity, so a
  // matching row is not enough.
  const EquipmentData stranger = *DM().GetEquipmentData("树杈");
  testsupport::ExpectErrors errors;
  EM().RemoveEquipment(stranger);
  EXPECT_EQ(EM().CurPlayerEquipments().size(), 1u);
}

}  // namespace
