// Artifacts: unlocking, stars and awakening with their costs and their share
// of the sheet, the hammer track with its partial payments and its top, the
// assist slots by chapter, the skill texts, refusals that change nothing,
// and the state kept across a restart.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "data/managers/artifact_manager.h"
#include "data/managers/artifact_ui_data_helper.h"
#include "data/managers/level_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/tables/artifact_tables.h"
#include "data_test_helpers.h"
#include "engine/core/log.h"
#include "engine/sdk/analytics.h"
#include "restart_fixture.h"
#include "support/event_log.h"
#include "support/test_support.h"

namespace {

using namespace Ostrel;
using A = AttributeID;

using testsupport::DM;
using testsupport::PD;
// Looks the manager up on each call, so it can also be used after a Restart().
ArtifactManager& AM() { return *GameEntry::Artifact(); }

// Dereferences the lookup unchecked, so the id must have a row. After a Restart() take a new
// reference instead of keeping an old one.
ArtifactData& Artifact(ArtifactID id) { return *DM().GetArtifactData(id); }

// The ids of the events sent while it lives, in order.
class EventOrder {
 public:
  // Subscribes one handler per id, each capturing its id, so that sends of different events land
  // in one list and their relative order can be compared.
  explicit EventOrder(std::initializer_list<EventID> ids) {
    for (EventID id : ids)
      subs_.push_back(EventManager::Register(id, [this, id](int, const EventArgs&) { sent.push_back(id); }));
  }
  // The handlers hold a pointer to this object, so they must be gone before it is.
  ~EventOrder() {
    for (EventSubscription& s : subs_) EventManager::UnRegister(s);
  }
  // A copy would share the subscriptions, whose handlers still write into the original, and would
  // unregister them a second time.
  EventOrder(const EventOrder&) = delete;
  EventOrder& operator=(const EventOrder&) = delete;
  std::vector<EventID> sent;

 private:
  std::vector<EventSubscription> subs_;
};

// The values a data point has sent under one of its keys since the test
// began (each parameter goes out as a [key, value] pair of its own).
std::vector<nlohmann::json> Points(DataPointID id, std::string_view key) {
  std::vector<nlohmann::json> sent;
  const std::string name = DM().GetDataPointData(id)->Name;
  // Walks the recorded SDK calls in sending order and keeps only custom events of this name with
  // exactly two values, the first being the key. The fixture's Reset() in SetUp is what limits
  // them to the current test.
  for (const auto& r : engine::sdk::SDKBundle::Recent())
    if (r.kind == "custom" && r.name == name && r.values.size() == 2 && r.values[0] == key) sent.push_back(r.values[1]);
  return sent;
}

using testsupport::Stat;

// Reads the sheet into a map, so that several attributes can be compared before and after in one
// step.
std::map<A, float> Stats(std::initializer_list<A> ids) {
  std::map<A, float> m;
  for (A id : ids) m[id] = Stat(id);
  return m;
}

// Everything a refused operation must leave as it was.
struct Snapshot {
  bool isGet;
  int self, stars, awakening, cores, lv, cost;
  double hammers;
  std::map<A, float> stats;
  // Compares the floats and the double exactly, on purpose: an operation that changed nothing
  // leaves identical values.
  bool operator==(const Snapshot&) const = default;
};

// The initialisers follow the declaration order of Snapshot's members, so a member added there
// needs its value in the same place here. Only the attributes listed are watched.
Snapshot SnapshotOf(const ArtifactData& a) {
  return {a.IsGet(),
          a.SelfCount(),
          a.StarCount(),
          a.AwakeningLv(),
          a.PieceCount(),
          AM().ArtifactLv(),
          AM().CurCost(),
          DM().ArtifactHammer(),
          Stats({A::攻击力, A::生命, A::防御, A::暴击率, A::生命值百分比, A::攻击力百分比, A::防御百分比})};
}

class ArtifactTest : public testsupport::RestartFixture {
 protected:
  void SetUp() override {
    RestartFixture::SetUp();
    // Runs after the base set-up, so data points sent while the game starts are not counted by the
    // tests.
    engine::sdk::SDKBundle::Reset();
  }
};

TEST_F(ArtifactTest, UnlockSpendsOneCopyAndPutsTheAttributeOnTheSheetOnce) {
  ArtifactData& sword = Artifact(ArtifactID::破晓之剑);  // 暴击率 +5
  ASSERT_FALSE(sword.IsGet());
  // Two copies, so that one is left after the unlock and the second attempt is refused for being
  // owned already, not for lack of a copy.
  sword.SetSelfCount(2);
  const float crit = Stat(A::暴击率);
  // Created after the copies are set, so it hears only what the unlock sends.
  EventOrder events{EventID::RefreshArtifact, EventID::ChangePower};

  EXPECT_TRUE(sword.DoUnlock());
  EXPECT_TRUE(sword.IsGet());
  EXPECT_EQ(sword.SelfCount(), 1);
  EXPECT_FLOAT_EQ(Stat(A::暴击率), crit + 5);
  EXPECT_EQ(events.sent, (std::vector<EventID>{EventID::RefreshArtifact, EventID::ChangePower}));
  EXPECT_EQ(Points(DataPointID::神器升星, "神器ID"), std::vector<nlohmann::json>{"破晓之剑"});
  // An unlock is reported under the same data point as a star, with a star count of 0.
  EXPECT_EQ(Points(DataPointID::神器升星, "星级"), std::vector<nlohmann::json>{0});

  // A second unlock is refused and takes no further copy.
  EXPECT_FALSE(sword.DoUnlock());
  EXPECT_EQ(sword.SelfCount(), 1);
  EXPECT_FLOAT_EQ(Stat(A::暴击率), crit + 5);
  EXPECT_EQ(events.sent.size(), 2u);
}

TEST_F(ArtifactTest, TheFirstArtifactIsOwnedFromTheStartAndTheOthersAreNot) {
  EXPECT_TRUE(Artifact(ArtifactID::破魔刀).IsGet());
  for (ArtifactID id : {ArtifactID::破晓之剑, ArtifactID::巨神之握, ArtifactID::雷霆裁决})
    EXPECT_FALSE(Artifact(id).IsGet()) << IdName(id);
}

TEST_F(ArtifactTest, StarsCostOneOneOneTwoTwoCopiesAndStopAtFive) {
  ArtifactData& blade = Artifact(ArtifactID::破魔刀);
  blade.SetSelfCount(10);
  std::vector<int> spent;
  // Rereads the count after each success, so each entry is the price of one star; the first
  // refusal ends the loop.
  for (int before = blade.SelfCount(); blade.DoStarUp(); before = blade.SelfCount())
    spent.push_back(before - blade.SelfCount());
  EXPECT_EQ(spent, (std::vector<int>{1, 1, 1, 2, 2}));
  EXPECT_EQ(blade.StarCount(), 5);
  EXPECT_TRUE(blade.IsMaxStar());
  // 10 copies less 1 + 1 + 1 + 2 + 2 = 7 leaves 3, which would still pay for another star at the
  // last price.
  EXPECT_EQ(blade.SelfCount(), 3) << "the refusal at five stars keeps the copies";
}

TEST_F(ArtifactTest, AStarPutsAnExactFifthOnTheSheetWhileTheShownValueRoundsDown) {
  ArtifactData& blade = Artifact(ArtifactID::破魔刀);
  // Chosen because a fifth of it is not whole, which makes the exact and the rounded values
  // differ.
  blade.AttributeUp = 12;  // a fifth is 2.4
  blade.SetSelfCount(2);
  const float atk = Stat(A::攻击力);
  EventOrder events{EventID::RefreshArtifact, EventID::ChangePower};
  ASSERT_TRUE(blade.DoStarUp());
  ASSERT_TRUE(blade.DoStarUp());
  EXPECT_NEAR(Stat(A::攻击力), atk + 4.8f, 1e-4);
  // Each star shows as 2, the whole part of 2.4, so two stars show 16 and a third would show 18,
  // while the sheet above gained the full 4.8.
  EXPECT_EQ(blade.CurAttribute(), 12 + 2 * 2);
  EXPECT_EQ(blade.NextAttribute(), 12 + 2 * 3);
  // Each star sends its own refresh followed by its own power change; two stars are not merged
  // into one announcement.
  EXPECT_EQ(events.sent, (std::vector<EventID>{EventID::RefreshArtifact, EventID::ChangePower, EventID::RefreshArtifact,
                                               EventID::ChangePower}));
  EXPECT_EQ(Points(DataPointID::神器升星, "星级"), (std::vector<nlohmann::json>{1, 2}))
      << "the new star count goes out";
}

TEST_F(ArtifactTest, AwakeningCostsThirtyCoresBelowSixThenSixtyAndStopsAtTen) {
  ArtifactData& blade = Artifact(ArtifactID::破魔刀);
  // That is 479 cores: 180 for the first six steps, 240 for the next four and 59 left over.
  blade.AddPieceCount(6 * 30 + 4 * 60 + 59);
  const float atk = Stat(A::攻击力);
  std::vector<int> spent;
  for (int before = blade.PieceCount(); blade.DoAwakening(); before = blade.PieceCount())
    spent.push_back(before - blade.PieceCount());
  EXPECT_EQ(spent, (std::vector<int>{30, 30, 30, 30, 30, 30, 60, 60, 60, 60}));
  EXPECT_TRUE(blade.IsMaxAwakening());
  EXPECT_EQ(blade.PieceCount(), 59);
  EXPECT_FLOAT_EQ(Stat(A::攻击力), atk) << "awakening leaves the sheet alone";
  // One data point for each of the ten successes and none for the refusal that ended the loop.
  EXPECT_EQ(Points(DataPointID::神器觉醒, "神器ID").size(), 10u);
}

// The cases sit on the edges of the bands: 0 and 1 give skill level 1, 2 and 3 give 2, 4 to 6 give
// 3, 7 to 9 give 4, and 10 gives 5.
struct SkillLvCase {
  std::string name;
  int awakening;
  int skillLv;
};

class ArtifactSkillLvTest : public ArtifactTest, public ::testing::WithParamInterface<SkillLvCase> {};

TEST_P(ArtifactSkillLvTest, SkillLevelAndAttackFollowTheAwakeningLevel) {
  ArtifactData& blade = Artifact(ArtifactID::破魔刀);
  blade.SetAwakeningLv(GetParam().awakening);
  EXPECT_EQ(blade.SkillLv(), GetParam().skillLv);
  EXPECT_EQ(blade.CutAtk(), blade.Atk + 5 * GetParam().awakening);
  // At awakening 7 the attack is Atk + 35 and the next is Atk + 40. The next value still adds 5 at
  // level 10, where no further awakening is possible.
  EXPECT_EQ(blade.NextAtk(), blade.CutAtk() + 5);
}

INSTANTIATE_TEST_SUITE_P(
    Bands, ArtifactSkillLvTest,
    ::testing::ValuesIn(std::vector<SkillLvCase>{
        SkillLvCase{"awakening 0", 0, 1}, SkillLvCase{"awakening 1", 1, 1}, SkillLvCase{"awakening 2", 2, 2},
        SkillLvCase{"awakening 3", 3, 2}, SkillLvCase{"awakening 4", 4, 3}, SkillLvCase{"awakening 6", 6, 3},
        SkillLvCase{"awakening 7", 7, 4}, SkillLvCase{"awakening 9", 9, 4}, SkillLvCase{"awakening 10", 10, 5}}),
    testsupport::NameField{});

// ---- Refusals

struct ShortCase {
  std::string name;
  ArtifactID id;
  std::function<void(ArtifactData&)> prepare;
  std::function<bool(ArtifactData&)> act;
};

class ArtifactShortTest : public ArtifactTest, public ::testing::WithParamInterface<ShortCase> {};

TEST_P(ArtifactShortTest, IsRefusedWithNothingSpentOrChanged) {
  ArtifactData& artifact = Artifact(GetParam().id);
  GetParam().prepare(artifact);
  // Taken after prepare, and the event log starts later still, so the set-up itself is not
  // mistaken for a change.
  const Snapshot before = SnapshotOf(artifact);
  EventOrder events{EventID::RefreshArtifact, EventID::ChangePower, EventID::RefreshDataUI};
  EXPECT_FALSE(GetParam().act(artifact));
  EXPECT_TRUE(SnapshotOf(artifact) == before);
  EXPECT_TRUE(events.sent.empty());
  // Recording began in SetUp, before prepare ran, so a prepare step that sent a data point would
  // fail its case here.
  EXPECT_TRUE(engine::sdk::SDKBundle::Recent().empty());
}

// Cases that lack means hold less than the price, such as 29 cores of 30 or 4 hammers of 5. Cases
// at a cap hold plenty, so only the cap can refuse them. The zero and negative payments have 50
// hammers to draw on, so it is the count that is refused.
INSTANTIATE_TEST_SUITE_P(
    Spends, ArtifactShortTest,
    ::testing::ValuesIn(std::vector<ShortCase>{
        ShortCase{"unlock without a copy", ArtifactID::破晓之剑, [](ArtifactData&) {},
                  [](ArtifactData& a) { return a.DoUnlock(); }},
        ShortCase{"star at three stars with one copy", ArtifactID::破魔刀,
                  [](ArtifactData& a) {
                    // The fourth star costs two copies, so a single one falls short.
                    a.SetStarCount(3);
                    a.SetSelfCount(1);
                  },
                  [](ArtifactData& a) { return a.DoStarUp(); }},
        ShortCase{"star at five stars", ArtifactID::破魔刀,
                  [](ArtifactData& a) {
                    a.SetStarCount(5);
                    a.SetSelfCount(9);
                  },
                  [](ArtifactData& a) { return a.DoStarUp(); }},
        ShortCase{"awakening with 29 cores", ArtifactID::破魔刀, [](ArtifactData& a) { a.AddPieceCount(29); },
                  [](ArtifactData& a) { return a.DoAwakening(); }},
        ShortCase{"awakening at 6 with 59 cores", ArtifactID::破魔刀,
                  [](ArtifactData& a) {
                    // From level 6 the price is 60, so 59 cores are one short, though they would
                    // have paid for a step at 30.
                    a.SetAwakeningLv(6);
                    a.AddPieceCount(59);
                  },
                  [](ArtifactData& a) { return a.DoAwakening(); }},
        ShortCase{"awakening at 10", ArtifactID::破魔刀,
                  [](ArtifactData& a) {
                    a.SetAwakeningLv(10);
                    a.AddPieceCount(500);
                  },
                  [](ArtifactData& a) { return a.DoAwakening(); }},
        ShortCase{"track step with fewer hammers than asked", ArtifactID::破魔刀,
                  [](ArtifactData&) { DM().SetArtifactHammer(4); }, [](ArtifactData&) { return AM().OnUpgrade(5); }},
        ShortCase{"track payment the wallet cannot cover", ArtifactID::破魔刀,
                  [](ArtifactData&) { DM().SetArtifactHammer(3); }, [](ArtifactData&) { return AM().Upgrade(5); }},
        ShortCase{"track payment of no hammers", ArtifactID::破魔刀, [](ArtifactData&) { DM().SetArtifactHammer(50); },
                  [](ArtifactData&) { return AM().Upgrade(0); }},
        ShortCase{"track payment of a negative count", ArtifactID::破魔刀,
                  [](ArtifactData&) { DM().SetArtifactHammer(50); }, [](ArtifactData&) { return AM().Upgrade(-7); }}}),
    testsupport::NameField{});

// ---- The hammer track, on a track of its own: costs 10, 20 and 30, each
// level with a different extra attribute.

class ArtifactTrackTest : public ArtifactTest {
 protected:
  // The rows go in after the base set-up, replacing the list the manager holds by then.
  void SetUp() override {
    ArtifactTest::SetUp();
    rows_ = {Row(1, 2, 3, 10, "暴击率", 4), Row(5, 6, 7, 20, "连击率", 8), Row(9, 10, 11, 30, "反击率", 12)};
    UseRows();
  }
  // The manager's list holds pointers into rows_, so rows_ must not grow, shrink or be reassigned
  // without calling this again.
  void UseRows() {
    AM()._artifactLvDatas.clear();
    // Binding by reference matters: the address of a loop copy would dangle after each round.
    for (const ArtifactLvData& r : rows_) AM()._artifactLvDatas.push_back(&r);
  }
  static ArtifactLvData Row(int hp, int atk, int def, int cost, const char* attribute, int up) {
    ArtifactLvData r;
    r.HpUp = hp;
    r.AtkUp = atk;
    r.DefUp = def;
    r.Cost = cost;
    r.AttributeId = attribute;
    r.AttributeUp = up;
    r.Type = "神器";
    return r;
  }
  // The three percentages that each row raises, plus the three extra attributes, of which each row
  // names one.
  static std::map<A, float> TrackStats() {
    return Stats({A::生命值百分比, A::攻击力百分比, A::防御百分比, A::暴击率, A::连击率, A::反击率});
  }
  // Owns the rows the manager points at while the test runs.
  std::vector<ArtifactLvData> rows_;
};

// The first 10 hammers buy level 1 and the other 15 go towards the price of 20, leaving 5 owed.
// The displayed progress is derived from that debt: 20 - 5 = 15 of 20.
TEST_F(ArtifactTrackTest, APaymentOfTwentyFiveAgainstTenAndTwentyBuysOneLevelAndOwesFiveMore) {
  DM().SetArtifactHammer(25);
  ASSERT_EQ(AM().CurCost(), 10);
  EventOrder events{EventID::RefreshArtifact, EventID::ChangePower};
  EXPECT_TRUE(AM().OnUpgrade(25));
  EXPECT_EQ(AM().ArtifactLv(), 1);
  EXPECT_EQ(AM().CurCost(), 5);
  EXPECT_EQ(ArtifactUIDataHelper::NowExp(AM()), 15);
  EXPECT_EQ(ArtifactUIDataHelper::NeedExp(AM()), 20);
  EXPECT_DOUBLE_EQ(DM().ArtifactHammer(), 0);
  // Paying for a level and part of the next sends one refresh and one power change, not one per
  // portion.
  EXPECT_EQ(events.sent, (std::vector<EventID>{EventID::RefreshArtifact, EventID::ChangePower}));
  EXPECT_EQ(Points(DataPointID::神器等级, "等级"), std::vector<nlohmann::json>{1});

  // The five still owed buy the second level.
  DM().SetArtifactHammer(5);
  AM().OnClickUpgrade();
  EXPECT_EQ(AM().ArtifactLv(), 2);
  // The debt was met exactly, so the third level starts at its full price with nothing paid in.
  EXPECT_EQ(AM().CurCost(), 30);
}

// Nine of the ten are taken and 1 stays owed. The call still returns true because hammers were
// spent, and the refresh goes out to show the progress, but with no level gained the power is not
// announced.
TEST_F(ArtifactTrackTest, APartialPaymentBuysNothingAndAnnouncesNoPower) {
  DM().SetArtifactHammer(9);
  testsupport::EventLog power(EventID::ChangePower);
  testsupport::EventLog refresh(EventID::RefreshArtifact);
  EXPECT_TRUE(AM().OnUpgrade(9));
  EXPECT_EQ(AM().ArtifactLv(), 0);
  EXPECT_EQ(AM().CurCost(), 1);
  EXPECT_TRUE(power.events.empty());
  EXPECT_EQ(refresh.events.size(), 1u);
  EXPECT_TRUE(Points(DataPointID::神器等级, "等级").empty());
}

TEST_F(ArtifactTrackTest, TheSheetCarriesExactlyTheRowOfTheLevelHeld) {
  // Read at level 0, before a row has been applied.
  const std::map<A, float> base = TrackStats();
  // Builds the expected sheet from the base plus a single row, not the sum of the rows so far. At
  // level 2 the hp percentage is therefore base + 5, not base + 6, and 暴击率 is back at its base.
  auto expected = [&base](const ArtifactLvData& r) {
    std::map<A, float> m = base;
    m[A::生命值百分比] += r.HpUp;
    m[A::攻击力百分比] += r.AtkUp;
    m[A::防御百分比] += r.DefUp;
    // The row names its extra attribute by text, so it has to be turned into an id first.
    m[ParseIdOr<A>(r.AttributeId)] += r.AttributeUp;
    return m;
  };
  // Exactly the price of the whole track, 10 + 20 + 30, paid one level at a time so the sheet can
  // be checked at each.
  DM().SetArtifactHammer(60);
  ASSERT_TRUE(AM().OnUpgrade(10));
  EXPECT_EQ(TrackStats(), expected(rows_[0]));
  EXPECT_EQ(AM().CurAttribute(), 4);
  ASSERT_TRUE(AM().OnUpgrade(20));
  EXPECT_EQ(TrackStats(), expected(rows_[1])) << "the first level's extra attribute is gone";
  ASSERT_TRUE(AM().OnUpgrade(30));
  EXPECT_EQ(TrackStats(), expected(rows_[2]));
}

TEST_F(ArtifactTrackTest, AtTheTopThePaymentStopsAndTheRestOfTheHammersStayOwned) {
  DM().SetArtifactHammer(100);
  testsupport::EventLog power(EventID::ChangePower);
  EXPECT_TRUE(AM().OnUpgrade(100));
  EXPECT_EQ(AM().ArtifactLv(), 3);
  EXPECT_TRUE(AM().IsMaxLv());
  // The track costs 60 in total, so 40 of the 100 hammers are not taken.
  EXPECT_DOUBLE_EQ(DM().ArtifactHammer(), 40);
  EXPECT_EQ(power.events.size(), 1u) << "one announcement for the whole payment";
  EXPECT_EQ(AM().CurArtifactLvData(), &rows_.back());
  // With no next row, the next value falls back to the current one.
  EXPECT_EQ(AM().NextHpUp(), AM().CurHpUp());

  // Nothing is bought or spent up there, and the step reports it.
  const std::map<A, float> top = TrackStats();
  EXPECT_FALSE(AM().OnUpgrade(10));
  AM().OnClickUpgrade();
  // Applying the power again must not stack the top row on itself; the comparison with the earlier
  // sheet shows it.
  AM().AddPower();
  EXPECT_DOUBLE_EQ(DM().ArtifactHammer(), 40);
  EXPECT_EQ(AM().ArtifactLv(), 3);
  EXPECT_EQ(TrackStats(), top);
}

TEST_F(ArtifactTrackTest, AStoredDebtOfNothingIsTakenAsTheFullCost) {
  // The key holds what is still owed on the next level. A level that has just been bought owes the
  // full price, so a stored 0 is read as 10, and paying 5 leaves 5.
  GameEntry::GameData()->SetInt("CurArtifactHammer", 0);
  EXPECT_EQ(AM().CurCost(), 10);
  DM().SetArtifactHammer(5);
  EXPECT_TRUE(AM().OnUpgrade(5));
  EXPECT_EQ(AM().ArtifactLv(), 0) << "no level comes free";
  EXPECT_EQ(AM().CurCost(), 5);
}

TEST_F(ArtifactTest, TheShippedTrackHasTenStarsToATierAndShowsTheTopAsTheLastTier) {
  ASSERT_EQ(AM().MaxLv(), 160);
  // 160 levels at ten to a tier make 16 tiers, numbered 0 to 15.
  EXPECT_EQ(AM().MaxState(), 15);
  EXPECT_EQ(AM().CurArtifactLvData(), AM()._artifactLvDatas.front());
  EXPECT_EQ(AM().CurCost(), AM()._artifactLvDatas.front()->Cost);
  // Level 0 has no bonus of its own: the current value is 0, although the current row is already
  // the first one.
  EXPECT_EQ(AM().CurHpUp(), 0);
  EXPECT_EQ(AM().NextHpUp(), AM()._artifactLvDatas.front()->HpUp);
  // The next extra attribute is read from index 9, the tenth level, which closes the first tier.
  EXPECT_EQ(AM().NextAttribute(), AM()._artifactLvDatas[9]->AttributeUp);
  AM().SetArtifactLv(23);
  // Level 23 splits into 23 / 10 = 2 for the tier and a remainder of 3 for the stars.
  EXPECT_EQ(AM().CurState(), 2);
  EXPECT_EQ(ArtifactUIDataHelper::CurStarLv(AM()), 3);
  AM().SetArtifactLv(160);
  // The same division gives 16 at the top, one past the last tier, so the shown tier is held at
  // 15.
  EXPECT_EQ(AM().CurState(), 16);
  EXPECT_EQ(ArtifactUIDataHelper::ShownState(AM()), 15);
  EXPECT_EQ(AM().NextAttribute(), AM().CurAttribute());
}

TEST_F(ArtifactTest, SlotCallsReachTheLoadoutByKind) {
  EXPECT_FALSE(AM().SetArtifact(ArtifactID::破晓之剑, 0)) << "not owned";
  EXPECT_TRUE(AM().SetArtifact(ArtifactID::破魔刀, 1));
  // Compares addresses: the loadout must point at the very artifact the data manager holds.
  EXPECT_EQ(PD().ArtifactDatas()[1], &Artifact(ArtifactID::破魔刀));
  // The main artifact runs its skill's use hooks, whose affix is not built yet.
  testsupport::ExpectErrors pendingAffix;
  EXPECT_TRUE(AM().SetMainArtifact(ArtifactID::破魔刀));
  EXPECT_EQ(PD().MainArtifact(), &Artifact(ArtifactID::破魔刀));
}

// ---- Assist slots and texts

TEST_F(ArtifactTest, AssistSlotsOpenByChapterAndNeverClose) {
  EXPECT_FALSE(GameEntry::GameData()->HasKey(ArtifactUIDataHelper::kLockIndexKey));
  // Reading the index for the first time also stores it, which is why the key is missing above and
  // present below.
  EXPECT_EQ(ArtifactUIDataHelper::LockIndex(AM()), 0);
  EXPECT_TRUE(GameEntry::GameData()->HasKey(ArtifactUIDataHelper::kLockIndexKey));
  struct Step {
    int chapter;
    int index;
  };
  // The steps share one stored index and build on each other: chapter 35 raises it to 1, going
  // back to 10 keeps it, 50 raises it to 2, and even chapter 0 leaves it there.
  for (const Step& s : {Step{29, 0}, Step{35, 1}, Step{10, 1}, Step{50, 2}, Step{0, 2}}) {
    GameEntry::Level()->CurLevel = s.chapter;
    ArtifactUIDataHelper::CheckLock();
    EXPECT_EQ(ArtifactUIDataHelper::LockIndex(AM()), s.index) << "chapter " << s.chapter;
  }
}

TEST_F(ArtifactTest, TheSkillTextTakesItsFullStarFormOnlyForAnArtifactThatStarsUp) {
  ArtifactData& blade = Artifact(ArtifactID::破魔刀);    // CanStarUp 1
  ArtifactData& judge = Artifact(ArtifactID::雷霆裁决);  // CanStarUp 0
  const std::string bladeKey = ArtifactUIDataHelper::GetSkillData(blade)->SkillDes.front();
  const std::string judgeKey = ArtifactUIDataHelper::GetSkillData(judge)->SkillDes.front();
  // Taken before the stars are set, to serve as the text the full-star form must differ from.
  const std::string plain = ArtifactUIDataHelper::GetArtifactSkillDes(blade);
  EXPECT_EQ(plain, UtilExtension::AsLocalization(bladeKey));
  blade.SetStarCount(5);
  // Set directly, since the point is that five stars alone do not select the other text.
  judge.SetStarCount(5);
  // The full-star text has its own localization key, the plain key with "1" appended.
  EXPECT_EQ(ArtifactUIDataHelper::GetArtifactSkillDes(blade), UtilExtension::AsLocalization(bladeKey + "1"));
  EXPECT_NE(ArtifactUIDataHelper::GetArtifactSkillDes(blade), plain);
  EXPECT_EQ(ArtifactUIDataHelper::GetArtifactSkillDes(judge), UtilExtension::AsLocalization(judgeKey));
  EXPECT_EQ(ArtifactUIDataHelper::GetArtifactAwakeningSkillDesList(blade).size(), 5u);
  EXPECT_EQ(ArtifactUIDataHelper::NoCanUpData(), &judge);
}

// ---- Persistence

TEST_F(ArtifactTest, ARestartKeepsEveryArtifactAndTheTrack) {
  ArtifactData& sword = Artifact(ArtifactID::破晓之剑);
  // Four copies: one goes on the unlock and one on the first star, which leaves two.
  sword.SetSelfCount(4);
  ASSERT_TRUE(sword.DoUnlock());
  ASSERT_TRUE(sword.DoStarUp());
  sword.AddPieceCount(45);
  ASSERT_TRUE(sword.DoAwakening());
  // One hammer more than the first level costs, so the state to be kept includes a part payment:
  // level 1 with 1 already paid towards level 2.
  DM().SetArtifactHammer(AM()._artifactLvDatas[0]->Cost + 1);
  AM().OnClickUpgrade();
  GameEntry::Level()->CurLevel = 31;
  ArtifactUIDataHelper::CheckLock();
  const Snapshot before = SnapshotOf(sword);
  const int lockIndex = ArtifactUIDataHelper::LockIndex(AM());
  // These two make sure the track has really moved before the restart; a snapshot of default
  // values would match even if nothing had been saved.
  ASSERT_EQ(before.lv, 1);
  ASSERT_EQ(before.cost, AM()._artifactLvDatas[1]->Cost - 1);

  Restart();
  // Looked up again, because the reference from before the restart must not be used any more.
  ArtifactData& again = Artifact(ArtifactID::破晓之剑);
  EXPECT_TRUE(SnapshotOf(again) == before);
  EXPECT_EQ(again.StarCount(), 1);
  EXPECT_EQ(again.AwakeningLv(), 1);
  // 45 cores less the 30 spent on the awakening.
  EXPECT_EQ(again.PieceCount(), 15);
  EXPECT_EQ(ArtifactUIDataHelper::LockIndex(AM()), lockIndex);
  // Shows that the index compared above was 1 and not the starting 0.
  EXPECT_EQ(lockIndex, 1);
}

}  // namespace
