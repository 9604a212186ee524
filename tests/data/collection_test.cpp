// The collection album: unlock and star-up with their costs and sheet
// shares, pet albums and their pet's super level, achievement counting with
// carry and cap, suit levels, the grid order and the lookups, the deeds the
// wallet and the other holdings count, and the state across a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "data/managers/collection_manager.h"
#include "data/managers/equipment_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/tables/collection_tables.h"
#include "data/tables/equipment_tables.h"
#include "data/tables/pet_tables.h"
#include "data_test_helpers.h"
#include "engine/sdk/sdk.h"
#include "restart_fixture.h"
#include "support/event_log.h"
#include "support/test_support.h"

namespace {

using namespace Ostrel;
using Kind = CollectionAchievement;

using testsupport::DM;
using testsupport::PD;
// Drives albums, achievements and suits through their own calls and reads the outcome from the
// attribute sheet, the wallet and the event log. The main path is to add pieces, unlock, add iron
// and raise a star, where the unlock adds the album's shares to the sheet and a star swaps them
// for the next ones. Achievement levels reach the sheet only through an unlocked album, and a
// suit's level is checked when pieces are added, not at an unlock. Tables, wallet and saved
// numbers are shared state, so the tests read a value first and compare the change.
CollectionManager& CM() { return *GameEntry::Collection(); }
using testsupport::GD;

AttributeID Attr(const std::string& name) { return ParseIdOr<AttributeID>(name); }
// Gives the total the sheet holds for an attribute, whatever contributed to it. One reading says
// little about an album, so tests take one before the act and expect that value plus the share.
float SheetValue(const std::string& name) { return PD().GetAttributeDataRealData(Attr(name)); }

using testsupport::Album;

// The first album of the table that matches.
CollectionAlbumData& FirstAlbum(const std::function<bool(const CollectionAlbumData&)>& match) {
  // Iterates and returns by reference, so what a test does to the album happens to the row in the
  // table and not to a copy.
  for (CollectionAlbumData& a : DM().GetAllCollectionAlbumData())
    if (match(a)) return a;
  // Marks the test as failed but cannot end it, and a reference has to be returned, so the first
  // row stands in. The table must not be empty.
  ADD_FAILURE() << "no album matches";
  return DM().GetAllCollectionAlbumData().front();
}

// The first achievement row that counts kind.
CollectionAchievementData& AchievementOf(Kind kind) {
  // Returned by reference as well, since some tests overwrite the target or the caps on the row
  // itself.
  for (CollectionAchievementData& a : DM().GetAllCollectionAchievementData())
    if (a.AchievementID() == kind) return a;
  ADD_FAILURE() << "no achievement of kind " << static_cast<int>(kind);
  return DM().GetAllCollectionAchievementData().front();
}

// Pieces and meteor iron enough for the album's next star, then the star.
bool PayAndStarUp(CollectionAlbumData& album) {
  // Adds a full star's price on top of what the album holds, so the pieces left over from Unlock
  // remain as a surplus. At ten stars both needs are 0 and the star-up is refused.
  album.AddPiece(album.CurNeedPiece(), false);
  // Both prices depend on the present star count, so they must be read and paid before DoStarUp
  // moves the album to its next price.
  DM().AddIronStoneBox(album.CurNeedIronStone());
  return album.DoStarUp();
}

// The carnival card that counts star-ups (its target is one).
int CarnivalStarUps() { return DM().GetCarnivalCardData(CarnivalCardID::藏品升星1次)->NowTaskCount(); }

// Leaves the album unlocked and still holding the pieces of its first star, so only iron is
// missing for it. A failed ASSERT ends this helper but not its caller; wrap the call in
// ASSERT_NO_FATAL_FAILURE where the test must not go on.
void Unlock(CollectionAlbumData& album) {
  album.AddPiece(album.CurNeedPiece(), false);
  ASSERT_TRUE(album.CanUnlock());
  album.DoUnlock();
  ASSERT_TRUE(album.IsUnlock());
}

// The tests rely on the fixture starting them with nothing collected: achievement counts and the
// iron wallet are expected to begin at 0. It also supplies Restart for the save test.
class CollectionTest : public testsupport::RestartFixture {};

// ---- Unlock and star-up

TEST_F(CollectionTest, UnlockKeepsThePiecesThatThenPayTheFirstStar) {
  CollectionAlbumData& album = Album(CollectionAlbumID::古铜罗盘);
  ASSERT_EQ(album.Rare, 1);
  // Two separate readings work only while the album's two attributes differ; with a shared one,
  // each expectation below would miss the other share.
  const float basic = SheetValue(album.BasicAttributeId), passive = SheetValue(album.AttributeId);
  // The need of the locked album is also the price of its first star: the same pieces open the
  // lock and are then spent by the star-up.
  const int need = album.CurNeedPiece();
  const int iron = album.CurNeedIronStone();
  ASSERT_GT(need, 0);
  EXPECT_EQ(need, DM().GetCollectionUpgradeData(CollectionUpgradeID::Level1)->RPiece);

  // Stops one piece below the need and then adds the last one, so both sides of the limit are
  // tested.
  album.AddPiece(need - 1, false);
  EXPECT_FALSE(album.CanUnlock()) << "one piece short";
  album.AddPiece(1, false);
  ASSERT_TRUE(album.CanUnlock());
  // Opened after the pieces are added and before the unlock, so the one event counted comes from
  // DoUnlock.
  testsupport::EventLog unlocked(EventID::CollectionUnLock);
  album.DoUnlock();
  EXPECT_TRUE(album.IsUnlock());
  EXPECT_EQ(album.PieceCount(), need) << "unlocking spends no piece";
  EXPECT_EQ(unlocked.events.size(), 1u);
  // The share lists are indexed by star count, and an album that is just unlocked has 0 stars.
  EXPECT_FLOAT_EQ(SheetValue(album.BasicAttributeId), basic + album.BasicAttributeUp[0]);
  EXPECT_FLOAT_EQ(SheetValue(album.AttributeId), passive + album.AttributeUp[0]);

  // Adds exactly the price to an empty wallet, which is why the iron stones must be back at 0
  // after the star.
  DM().AddIronStoneBox(iron);
  // Starts listening after the unlock, so a power change raised there is not counted with the one
  // from the star.
  testsupport::EventLog power(EventID::ChangePower);
  ASSERT_TRUE(album.CanUpStar());
  EXPECT_EQ(CarnivalStarUps(), 0) << "unlocking is no star-up";
  ASSERT_TRUE(album.DoStarUp());
  EXPECT_EQ(album.StarCount(), 1);
  EXPECT_EQ(CarnivalStarUps(), 1);
  EXPECT_EQ(album.PieceCount(), 0);
  EXPECT_DOUBLE_EQ(DM().IronStone(), 0);
  EXPECT_FLOAT_EQ(SheetValue(album.BasicAttributeId), basic + album.BasicAttributeUp[1])
      << "star 0 share swapped for star 1";
  EXPECT_FLOAT_EQ(SheetValue(album.AttributeId), passive + album.AttributeUp[1]);
  EXPECT_EQ(power.events.size(), 1u);

  album.DoUnlock();
  EXPECT_FLOAT_EQ(SheetValue(album.BasicAttributeId), basic + album.BasicAttributeUp[1])
      << "a second unlock adds nothing";

  std::string point;
  // Joins the values of the recorded points that bear the star-up's name, so the search for the
  // album's ID does not depend on how many were sent or in which order.
  for (const auto& r : engine::sdk::SDKBundle::Recent())
    if (r.name == DM().GetDataPointData(DataPointID::藏品升星)->Name) point += r.values.dump();
  EXPECT_NE(point.find(album.ID), std::string::npos) << "the star-up goes to analytics with the item: " << point;
}

struct RefusedStarCase {
  const char* name;
  // Brings the album to a state in which one condition for the star is missing, so the refusal can
  // be put down to that condition.
  std::function<void(CollectionAlbumData&)> arrange;
};

// GoogleTest prints a parameter through this operator; without it a failure would show the bytes
// of the struct.
std::ostream& operator<<(std::ostream& os, const RefusedStarCase& c) { return os << c.name; }

// WithParamInterface adds the parameter without a second Test base, which TestWithParam would
// bring in beside the one from CollectionTest.
class RefusedStarUp : public CollectionTest, public ::testing::WithParamInterface<RefusedStarCase> {};

TEST_P(RefusedStarUp, ChangesNothing) {
  CollectionAlbumData& album = Album(CollectionAlbumID::精灵之羽);
  GetParam().arrange(album);
  // Read after arrange, because arranging may itself unlock the album, spend pieces and raise
  // stars.
  const int stars = album.StarCount(), pieces = album.PieceCount(), starUps = CarnivalStarUps();
  const double iron = DM().IronStone();
  const float basic = SheetValue(album.BasicAttributeId);
  testsupport::EventLog refresh(EventID::RefreshCollection);
  EXPECT_FALSE(album.CanUpStar());
  // Called although CanUpStar has just said no: the star-up has to refuse by itself and not depend
  // on the caller asking first.
  EXPECT_FALSE(album.DoStarUp());
  EXPECT_EQ(album.StarCount(), stars);
  EXPECT_EQ(album.PieceCount(), pieces);
  EXPECT_DOUBLE_EQ(DM().IronStone(), iron);
  EXPECT_FLOAT_EQ(SheetValue(album.BasicAttributeId), basic);
  EXPECT_TRUE(refresh.events.empty());
  EXPECT_EQ(CarnivalStarUps(), starUps);
}

INSTANTIATE_TEST_SUITE_P(Collection, RefusedStarUp,
                         ::testing::Values(RefusedStarCase{"Locked",
                                                           [](CollectionAlbumData& a) {
                                                             // Pieces alone do not open an album; DoUnlock is
                                                             // left out, so it stays locked however much it
                                                             // holds.
                                                             a.AddPiece(100, false);
                                                             DM().AddIronStoneBox(100);
                                                           }},
                                           RefusedStarCase{"PiecesShort",
                                                           [](CollectionAlbumData& a) {
                                                             Unlock(a);
                                                             // After Unlock the album holds exactly the price of
                                                             // the first star, so taking one piece away leaves it
                                                             // one short while iron is at hand.
                                                             a.AddPiece(-1, false);
                                                             DM().AddIronStoneBox(100);
                                                           }},
                                           RefusedStarCase{"IronShort",
                                                           [](CollectionAlbumData& a) {
                                                             Unlock(a);
                                                             // The pieces from Unlock cover the star, and the
                                                             // iron stops one below the price.
                                                             DM().AddIronStoneBox(a.CurNeedIronStone() - 1);
                                                           }},
                                           RefusedStarCase{"TenStars",
                                                           [](CollectionAlbumData& a) {
                                                             Unlock(a);
                                                             for (int i = 0; i < 10; ++i) ASSERT_TRUE(PayAndStarUp(a));
                                                             // Fills up pieces and iron again after the tenth
                                                             // star, so that only the limit on stars is left to
                                                             // refuse the next one.
                                                             a.AddPiece(100, false);
                                                             DM().AddIronStoneBox(100);
                                                           }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CollectionTest, StarCostsFollowTheRarityAndEndAtTenStars) {
  CollectionAlbumData& treasure = FirstAlbum([](const auto& a) { return a.Rare == 5; });
  Unlock(treasure);
  for (int star = 1; star <= 10; ++star) {
    // The row numbered star prices the step to that star: in the third round the album has 2 stars
    // and pays by Level3.
    const auto& row = *DM().GetCollectionUpgradeData(static_cast<CollectionUpgradeID>(star));
    EXPECT_EQ(treasure.CurNeedPiece(), 60) << "star " << star;
    EXPECT_EQ(treasure.CurNeedIronStone(), row.URIronStone) << "star " << star;
    // Must follow the comparisons, since paying moves the album on to the next row of prices.
    ASSERT_TRUE(PayAndStarUp(treasure));
  }
  EXPECT_TRUE(treasure.IsMaxStarCount());
  // With no next star, the needs and the next value are 0. The present value comes from index 10,
  // so the share list has to hold eleven entries, for 0 to 10 stars.
  EXPECT_EQ(treasure.CurNeedPiece(), 0);
  EXPECT_EQ(treasure.CurNeedIronStone(), 0);
  EXPECT_FLOAT_EQ(treasure.NextValue(), 0);
  EXPECT_FLOAT_EQ(treasure.CurValue(), treasure.BasicAttributeUp[10]);

  const auto& level3 = *DM().GetCollectionUpgradeData(CollectionUpgradeID::Level3);
  for (int rare = 1; rare <= 4; ++rare) {
    CollectionAlbumData& a = FirstAlbum([rare](const auto& x) { return x.Rare == rare; });
    // Writes the star count straight into the saved numbers instead of paying for it. Two stars
    // make Level3 the next price, and the album needs no unlock for its needs to be read.
    GD().SetInt("CollectionStarCount" + a.ID, 2);
    // The columns stand in the order of rarities 1 to 4, hence the index rare - 1. Rarity 5 was
    // checked above with its own column.
    const int pieces[] = {level3.RPiece, level3.SPiece, level3.SRPiece, level3.SSRPiece};
    const int iron[] = {level3.RIronStone, level3.SIronStone, level3.SRIronStone, level3.SSRIronStone};
    EXPECT_EQ(a.CurNeedPiece(), pieces[rare - 1]) << "rarity " << rare;
    EXPECT_EQ(a.CurNeedIronStone(), iron[rare - 1]) << "rarity " << rare;
  }
}

TEST_F(CollectionTest, PetAlbumRaisesItsPetsSuperLevelAtUnlockAndEveryStar) {
  CollectionAlbumData& album = FirstAlbum([](const auto& a) { return a.IsPet(); });
  PetData& pet = *DM().GetPetData(album.PetId);
  // The level before the album adds to it. The unlock counts for one and each star for one more,
  // so an unlock and two stars give super + 3.
  const int super = pet.SuperLv();
  Unlock(album);
  EXPECT_EQ(pet.SuperLv(), super + 1);
  ASSERT_TRUE(PayAndStarUp(album));
  ASSERT_TRUE(PayAndStarUp(album));
  EXPECT_EQ(pet.SuperLv(), super + 3);
  album.AddPiece(5, true);
  EXPECT_EQ(pet.SuperLv(), super + 3) << "pieces alone change nothing";
}

// ---- Achievements

struct CountCase {
  const char* name;
  // The levels already reached, as a save would hold them; storedCount is the progress toward the
  // next one.
  int storedLimit;
  int storedCount;
  // Each number is a separate call of DoAchieved, so a case can show the rest being carried from
  // one call to the next.
  std::vector<int> deeds;
  int wantLimit;
  int wantCount;
};

std::ostream& operator<<(std::ostream& os, const CountCase& c) { return os << c.name; }

class AchievementCounting : public CollectionTest, public ::testing::WithParamInterface<CountCase> {};

// Target 20 and cap 5 at zero stars (set on the row for the test).
TEST_P(AchievementCounting, CarriesTheRestAndStopsAtTheCap) {
  const CountCase& c = GetParam();
  CollectionAchievementData& a = AchievementOf(Kind::获得金币);
  ASSERT_NE(a.Album, nullptr);
  a.TargetCount = 20;
  // One cap for each star count from 0 to 10, all equal, so the result does not depend on the
  // stars of the album.
  a.UpperLimit.assign(11, 5);
  // Puts the starting state under the keys the row reads, so a case can begin in mid-progress or
  // at the cap without doing the deeds first.
  GD().SetInt("CollectionAchievementLimit" + a.ID, c.storedLimit);
  GD().SetInt("CollectionAchievementCompleteCount" + a.ID, c.storedCount);
  for (int v : c.deeds) a.DoAchieved(static_cast<int>(Kind::获得金币), v);
  EXPECT_EQ(a.CurLimit(), c.wantLimit);
  EXPECT_EQ(a.CurCompleteCount(), c.wantCount);
}

// With target 20, 50 deeds give 2 levels and leave 10. Three calls of 19 run 19, then 38 for one
// level and 18 left, then 37 for a second level and 17 left. From level 3, 1000 deeds stop at cap
// 5 and the rest is dropped, not kept for later. Zero and negative amounts leave the count alone.
INSTANTIATE_TEST_SUITE_P(
    Collection, AchievementCounting,
    ::testing::ValuesIn(std::vector<CountCase>{
        CountCase{"BelowTheTarget", 0, 0, {7}, 0, 7}, CountCase{"ExactlyTheTarget", 0, 0, {20}, 1, 0},
        CountCase{"TwoLevelsAndTheRestCarried", 0, 0, {50}, 2, 10}, CountCase{"StoredCountAddsUp", 0, 15, {10}, 1, 5},
        CountCase{"SeveralCalls", 0, 0, {19, 19, 19}, 2, 17},
        CountCase{"StopsAtTheCapAndKeepsNothing", 3, 0, {1000}, 5, 0}, CountCase{"AtTheCapIgnored", 5, 0, {40}, 5, 0},
        CountCase{"NothingForNoDeed", 0, 3, {0, -20}, 0, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CollectionTest, AchievementIgnoresOtherKinds) {
  CollectionAchievementData& a = AchievementOf(Kind::获得金币);
  // The kind is passed as a plain int, so arbitrary numbers must be ignored just as another real
  // kind is. The amount is the same large one for each.
  for (int kind : {static_cast<int>(Kind::消耗金币), -1, 18, 99}) a.DoAchieved(kind, 1000);
  EXPECT_EQ(a.CurLimit(), 0);
  EXPECT_EQ(a.CurCompleteCount(), 0);
}

TEST_F(CollectionTest, AchievementLevelsReachTheSheetOnlyWhileUnlocked) {
  CollectionAchievementData& a = AchievementOf(Kind::宠物升级);
  CollectionAlbumData& album = *a.Album;
  const float before = SheetValue(a.AttributeId);
  testsupport::EventLog power(EventID::ChangePower);
  // Exactly twice the target, so two levels are reached and nothing is carried into the third step
  // below.
  CM().CompleteAchievement(Kind::宠物升级, a.TargetCount * 2);
  EXPECT_EQ(a.CurLimit(), 2);
  EXPECT_FLOAT_EQ(SheetValue(a.AttributeId), before) << "a locked album's levels wait";
  EXPECT_TRUE(power.events.empty());

  Unlock(album);
  // The album's own basic share may go to the same attribute as the achievement. It then arrives
  // with the unlock too and has to be part of the expected sum.
  const float basicShare = album.BasicAttributeId == a.AttributeId ? album.BasicAttributeUp[0] : 0;
  EXPECT_FLOAT_EQ(SheetValue(a.AttributeId), before + basicShare + a.AttributeUp[0] * 2) << "they follow at the unlock";

  // Drops what the unlock raised, so the count at the end belongs to the next level alone.
  power.events.clear();
  CM().CompleteAchievement(Kind::宠物升级, a.TargetCount);
  EXPECT_EQ(a.CurLimit(), 3);
  EXPECT_FLOAT_EQ(SheetValue(a.AttributeId), before + basicShare + a.AttributeUp[0] * 3);
  EXPECT_EQ(power.events.size(), 1u);
}

TEST_F(CollectionTest, StarUpRaisesTheCapAndTheBonusPerLevel) {
  CollectionAchievementData& a = AchievementOf(Kind::获得紫色装备);
  CollectionAlbumData& album = *a.Album;
  Unlock(album);
  const int cap0 = a.CurUpperLimit();
  // The test needs a first star that really raises the cap; without this the last deed below could
  // not add a level.
  ASSERT_LT(cap0, a.UpperLimit[1]);
  // Worth three levels more than the cap allows, to show that the excess is cut off.
  CM().CompleteAchievement(Kind::获得紫色装备, a.TargetCount * (cap0 + 3));
  EXPECT_EQ(a.CurLimit(), cap0);
  CM().CompleteAchievement(Kind::获得紫色装备, a.TargetCount);
  EXPECT_EQ(a.CurLimit(), cap0) << "at the cap deeds count for nothing";

  const float before = SheetValue(a.AttributeId);
  // When album and achievement share an attribute, the star also swaps the album's own share, so
  // both its old and its new value enter the sum.
  const float albumShareBefore = album.BasicAttributeId == a.AttributeId ? album.BasicAttributeUp[0] : 0;
  ASSERT_TRUE(PayAndStarUp(album));
  EXPECT_EQ(a.CurUpperLimit(), a.UpperLimit[1]);
  const float albumShareAfter = album.BasicAttributeId == a.AttributeId ? album.BasicAttributeUp[1] : 0;
  // A star revalues the levels already reached: all cap0 levels leave the sheet at the old bonus
  // and return at the new one, not just the levels gained later.
  EXPECT_FLOAT_EQ(SheetValue(a.AttributeId),
                  before - albumShareBefore - a.AttributeUp[0] * cap0 + albumShareAfter + a.AttributeUp[1] * cap0);
  CM().CompleteAchievement(Kind::获得紫色装备, a.TargetCount);
  // One target's worth brings just one level, so none of the deeds refused at the old cap were
  // saved up for the higher one.
  EXPECT_EQ(a.CurLimit(), cap0 + 1);
}

// ---- Suits

// Members unlocked at the given stars, as a save would hold them (their own
// shares are left off the sheet, so only the suit moves it).
void SetMembers(CollectionSuitData& suit, const std::vector<int>& stars) {
  const auto& members = suit.GetAllCollectionAlbumData();
  for (std::size_t i = 0; i < members.size(); ++i) {
    // A list shorter than the suit repeats its last number: {9, 5} gives the first member 9 stars
    // and all others 5, and {10} gives each member 10. The list must not be empty.
    const int s = stars[std::min(i, stars.size() - 1)];
    // A negative number stands for a locked member, whose star count is then stored as 0.
    GD().SetBool("CollectionIsUnlock" + members[i]->ID, s >= 0);
    GD().SetInt("CollectionStarCount" + members[i]->ID, std::max(s, 0));
  }
}

TEST_F(CollectionTest, SuitRisesWithTheLowestMemberAndNeverFalls) {
  CollectionSuitData& suit = DM().GetAllCollectionSuitData().front();
  ASSERT_GE(suit.GetAllCollectionAlbumData().size(), 2u);
  CollectionAlbumData& last = *suit.GetAllCollectionAlbumData().back();
  const float before = SheetValue(suit.AttributeId);
  // Adding no pieces still makes the suits check their members, which is needed because SetMembers
  // writes the saved numbers behind their back.
  auto refresh = [&] { last.AddPiece(0, true); };

  SetMembers(suit, {9, 5});
  refresh();
  EXPECT_EQ(suit.CurLevel(), 1) << "lowest 5 stars";
  EXPECT_FLOAT_EQ(SheetValue(suit.AttributeId), before + suit.AttributeUp[1]);

  // Opened after the first level is reached, so the one event belongs to the step from level 1 to
  // level 2.
  testsupport::EventLog power(EventID::ChangePower);
  SetMembers(suit, {9, 6});
  refresh();
  EXPECT_EQ(suit.CurLevel(), 2) << "lowest 6 stars";
  EXPECT_FLOAT_EQ(SheetValue(suit.AttributeId), before + suit.AttributeUp[2]) << "bonus 1 swapped for bonus 2";
  EXPECT_EQ(power.events.size(), 1u);

  SetMembers(suit, {9, 0});
  refresh();
  EXPECT_EQ(suit.CurLevel(), 2) << "the level never falls";
  // The first member has 10 stars and the rest are locked, so the check ends before any level is
  // worked out.
  SetMembers(suit, {10, -1});
  refresh();
  EXPECT_EQ(suit.CurLevel(), 2) << "a locked member stops the check";
  SetMembers(suit, {10});
  refresh();
  EXPECT_EQ(suit.CurLevel(), 3);
  // The sheet holds the bonus of the present level only, measured from the same first reading; the
  // bonuses of levels 1 and 2 must have been taken off again.
  EXPECT_FLOAT_EQ(SheetValue(suit.AttributeId), before + suit.AttributeUp[3]);
}

TEST_F(CollectionTest, SuitWaitsForARefreshAfterTheLastUnlock) {
  CollectionSuitData& suit = DM().GetAllCollectionSuitData().front();
  const auto members = suit.GetAllCollectionAlbumData();
  // Writing i + 1 < size keeps the last member out without subtracting from an unsigned size.
  for (std::size_t i = 0; i + 1 < members.size(); ++i) ASSERT_NO_FATAL_FAILURE(Unlock(*members[i]));
  // A level of -1 means the suit has none yet, which differs from level 0, the first real one,
  // reached with every member unlocked at 0 stars.
  EXPECT_EQ(suit.CurLevel(), -1) << "incomplete";
  CollectionAlbumData& last = *members.back();
  last.AddPiece(last.CurNeedPiece(), false);
  EXPECT_EQ(suit.CurLevel(), -1);
  last.DoUnlock();
  EXPECT_EQ(suit.CurLevel(), -1) << "an unlock alone does not check the suits";
  // Adds nothing to the album; the call is there for the check of the suits that comes with it.
  last.AddPiece(0, false);
  EXPECT_EQ(suit.CurLevel(), 0);
}

TEST_F(CollectionTest, SuitLinesNameTheTiers) {
  CollectionSuitData& suit = DM().GetAllCollectionSuitData().front();
  auto [members, lines] = suit.Unpacking();
  EXPECT_EQ(members, suit.GetAllCollectionAlbumData());
  ASSERT_EQ(lines.size(), 4u);
  const std::string attribute = UtilExtension::AsLocalization(suit.AttributeId);
  const std::string star = UtilExtension::AsLocalization("星");
  // Pins the table value, because the text expected below spells out 2%.
  ASSERT_FLOAT_EQ(suit.AttributeUp[0], 2);
  EXPECT_EQ(lines[0], "[" + UtilExtension::AsLocalization("套装") + "]" + attribute + ": 2%");
  // Searching backwards from position 0 can only match at the start, so this tests the beginning
  // of the line and leaves the number after it open.
  EXPECT_EQ(lines[3].rfind("[10 " + star + "]" + attribute + ": ", 0), 0u) << lines[3];
}

// ---- Grid, lookups and words

TEST_F(CollectionTest, GridListsPetsThenWeaponsThenTheRestByID) {
  const auto lists = CM().GetAllCollectionAlbumDataWithSplitByRare();
  std::size_t total = 0;
  for (std::size_t i = 0; i < lists.size(); ++i) {
    const auto& list = lists[i];
    total += list.size();
    // Turns the wanted order into numbers: pets 0, weapons 1, the rest 2. A pet is sorted out
    // first, so the weapon test applies to the others.
    auto group = [](const CollectionAlbumData* a) { return a->IsPet() ? 0 : a->IsWeapon() ? 1 : 2; };
    for (std::size_t k = 0; k < list.size(); ++k) {
      EXPECT_EQ(list[k]->Rare, static_cast<int>(i) + 1) << list[k]->ID;
      if (k == 0) continue;
      const auto *prev = list[k - 1], *cur = list[k];
      // The comparison within a group is strict, so an album listed twice in a row fails as well.
      EXPECT_TRUE(group(prev) < group(cur) || (group(prev) == group(cur) && prev->ID < cur->ID))
          << prev->ID << " before " << cur->ID;
    }
  }
  // Together with the rarity check above, the total shows that no album has been left out of the
  // grid.
  EXPECT_EQ(total, DM().GetAllCollectionAlbumData().size());
  // Lists count from 0 and rarities from 1, so index 3 is rarity 4. All three groups must occur
  // here, or the order check could pass without comparing them.
  const auto& four = lists[3];
  ASSERT_FALSE(four.empty());
  EXPECT_TRUE(four.front()->IsPet()) << "rarity 4 holds pets, weapons and the rest";
  EXPECT_TRUE(std::any_of(four.begin(), four.end(), [](const auto* a) { return a->IsWeapon(); }));
  EXPECT_FALSE(four.back()->IsPet() || four.back()->IsWeapon());
}

TEST_F(CollectionTest, RarityListsAndPetListKeepSlotsOfTheirOwn) {
  // The argument is one above the rarity: 1 asks for rarity 0 and 2 for rarity 1. The empty list
  // is asked for first, so a slot shared with the pets would already be filled when they are
  // requested.
  EXPECT_TRUE(CM().GetAllAlbumDataByRare(1).empty()) << "no album of rarity 0";
  const auto& pets = CM().GetAllPetAlbumData();
  ASSERT_FALSE(pets.empty()) << "the rarity-0 list must not stand in for the pets";
  for (const auto* a : pets) EXPECT_TRUE(a->IsPet() && a->Rare == 4) << a->ID;
  EXPECT_TRUE(CM().GetAllAlbumDataByRare(1).empty()) << "nor the pets for rarity 0";

  const auto& rare1 = CM().GetAllAlbumDataByRare(2);
  ASSERT_FALSE(rare1.empty());
  for (const auto* a : rare1) EXPECT_EQ(a->Rare, 1) << a->ID;
  // Compares addresses, not contents: a second request must give the same list instead of a
  // rebuilt one.
  EXPECT_EQ(&CM().GetAllAlbumDataByRare(2), &rare1) << "kept once built";
  // 0 and 8 lie outside the accepted arguments and must give an empty list.
  EXPECT_TRUE(CM().GetAllAlbumDataByRare(0).empty());
  EXPECT_TRUE(CM().GetAllAlbumDataByRare(8).empty());
}

TEST_F(CollectionTest, SuitAndWeaponLookups) {
  CollectionSuitData& suit = DM().GetAllCollectionSuitData().front();
  CollectionAlbumData& member = *suit.GetAllCollectionAlbumData().front();
  // The same suit must come back whether the album is given as a row, an enum value or an ID
  // string.
  EXPECT_EQ(CM().GetSuitDataByAlbum(member), &suit);
  EXPECT_EQ(CM().GetSuitDataByAlbum(member.GetCollectionAlbumID()), &suit);
  EXPECT_EQ(CM().GetSuitDataByAlbum(member.ID), &suit);
  CollectionAlbumData& pet = FirstAlbum([](const auto& a) { return a.IsPet(); });
  EXPECT_EQ(CM().GetSuitDataByAlbum(pet), nullptr);
  EXPECT_EQ(CM().GetSuitDataByAlbum("不存在"), nullptr);

  CollectionAlbumData& weapon = FirstAlbum([](const auto& a) { return a.IsWeapon(); });
  const EquipmentData* row = weapon.GetEquipmentData();
  ASSERT_NE(row, nullptr);
  // WeaponId holds the equipment's Name, not its ID, so a change to the names in that table would
  // break this link.
  EXPECT_EQ(row->Name, weapon.WeaponId);
  EXPECT_EQ(CM().GetAlbumByEquip(*row), &weapon);
  // A weapon album borrows the icon of its equipment row, while an album without one uses its own
  // IconName, as the last line of the test shows.
  EXPECT_EQ(weapon.GetIconName(), row->IconName);
  EXPECT_EQ(CM().GetAlbumByEquip(*DM().GetEquipmentData(EquipmentID::树杈)), nullptr);
  EXPECT_EQ(member.GetEquipmentData(), nullptr);
  EXPECT_EQ(member.GetIconName(), member.IconName);
}

TEST_F(CollectionTest, RarityWordsColoursAndFrames) {
  for (int rare = 1; rare <= 5; ++rare) {
    const std::string word = UtilExtension::AsLocalization(CollectionManager::RareKeyTextByRare(rare));
    EXPECT_EQ(CollectionManager::RareKeyColorTextByRare(rare),
              ColorHelper::ToColorText(word, CollectionManager::RareColors[static_cast<std::size_t>(rare - 1)]));
  }
  EXPECT_EQ(CollectionManager::RareKeyTextByRare(1), "稀有");
  EXPECT_EQ(CollectionManager::RareKeyTextByRare(5), "至宝");
  // A rarity past the last word gives an empty key, and rarity 0 on the next line gives the plain
  // localized word without a colour tag.
  EXPECT_EQ(CollectionManager::RareKeyTextByRare(6), "");
  EXPECT_EQ(CollectionManager::ToColorTextByRare("攻击力", 0), UtilExtension::AsLocalization("攻击力"));

  // Ordered by rarity from 1 to 5. The frame numbers follow no sequence, so they cannot be worked
  // out from the rarity.
  const std::vector<std::string> frames = {"Img_goty_gezi5", "Img_goty_gezi6", "Img_goty_gezi2", "Img_goty_gezi3",
                                           "Img_goty_gezi7"};
  for (int rare = 1; rare <= 5; ++rare)
    EXPECT_EQ(FirstAlbum([rare](const auto& a) { return a.Rare == rare; }).FrameName(),
              frames[static_cast<std::size_t>(rare - 1)]);
}

TEST_F(CollectionTest, PassiveLinesByKind) {
  auto loc = [](std::string_view key) { return UtilExtension::AsLocalization(key); };
  CollectionAlbumData& attribute = Album(CollectionAlbumID::古铜罗盘);
  // Fixes the flag and the number on which the literal +0.5% below depends.
  ASSERT_EQ(attribute.IsPercentage, 1);
  ASSERT_FLOAT_EQ(attribute.AttributeUp[0], 0.5f);
  EXPECT_EQ(attribute.PassiveDes(), std::vector<std::string>{loc(attribute.AttributeId) + "+0.5%"});

  CollectionAchievementData& a = AchievementOf(Kind::获得金币);
  // One deed more than the target makes one level with 1 left over. That is the 1 in the progress
  // line and the 1 in front of the cap in the third line.
  a.DoAchieved(static_cast<int>(Kind::获得金币), a.TargetCount + 1);
  const auto lines = a.Album->PassiveDes();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], loc(a.Des) + "(1/" + std::to_string(a.TargetCount) + ")");
  EXPECT_NE(lines[1].find("<color=#1ca306>(+"), std::string::npos) << lines[1];
  EXPECT_EQ(lines[2], loc("上限") + ": 1/" + std::to_string(a.CurUpperLimit()));

  CollectionAlbumData& weapon = FirstAlbum([](const auto& x) { return x.IsWeapon(); });
  ASSERT_EQ(weapon.PassiveDes().size(), 2u);
  EXPECT_EQ(weapon.PassiveDes()[1], loc("至宝武器被动效果2"));
  for (int rare : {5, 6}) {
    CollectionAlbumData& pet = FirstAlbum(
        [rare](const auto& x) { return x.IsPet() && DM().GetPetData(x.PetId)->Rare == rare; });
    const auto petLines = pet.PassiveDes();
    ASSERT_EQ(petLines.size(), 2u);
    EXPECT_NE(petLines[1].find(loc(rare == 5 ? "神话" : "不朽")), std::string::npos) << petLines[1];
  }
}

// ---- Deeds counted elsewhere

struct DeedCase {
  const char* name;
  Kind kind;
  // Does the deed and answers the count it should make.
  std::function<int()> deed;
};

std::ostream& operator<<(std::ostream& os, const DeedCase& c) { return os << c.name; }

class DeedSites : public CollectionTest, public ::testing::WithParamInterface<DeedCase> {};

TEST_P(DeedSites, CountTowardTheirKind) {
  const DeedCase& c = GetParam();
  CollectionAchievementData& a = AchievementOf(c.kind);
  // A target above every count here, so the count shows as it is.
  a.TargetCount = 1000000;
  // Runs only after the target has been raised; with the normal one, a large deed would turn into
  // levels and leave just the rest in the count.
  const int counted = c.deed();
  EXPECT_EQ(a.CurCompleteCount(), counted);
  // The deed may count for its own kind alone, so a case must avoid side deeds of another kind.
  for (CollectionAchievementData& other : DM().GetAllCollectionAchievementData()) {
    if (other.AchievementID() == c.kind) continue;
    EXPECT_EQ(other.CurCompleteCount(), 0) << other.ID;
  }
}

// Stocks the pet and the cookies that level-ups use, so the level cases do not fail for lack of
// them.
PetData& OwnedPet() {
  PetData& pet = *DM().GetPetData(PetID::熊猫达达);
  pet.SetSelfCount(1000);
  DM().AddPetCookie(100000);
  return pet;
}

INSTANTIATE_TEST_SUITE_P(Collection, DeedSites,
                         ::testing::Values(DeedCase{"CoinsGained", Kind::获得金币,
                                                    [] {
                                                      // The fraction is dropped in the count: 1000.7 coins
                                                      // make 1000.
                                                      DM().AddCoin(1000.7, false);
                                                      return 1000;
                                                    }},
                                           DeedCase{"CoinsSpent", Kind::消耗金币,
                                                    [] {
                                                      // Spends from the coins the test starts with. Adding
                                                      // coins first would count as coins gained and break
                                                      // the check that other kinds stay at 0.
                                                      EXPECT_TRUE(DM().UseCoin(300));
                                                      return 300;
                                                    }},
                                           DeedCase{"CoinsRefusedCountNothing", Kind::消耗金币,
                                                    [] {
                                                      // Asks for one coin more than the wallet holds, so
                                                      // the payment is refused and must not be counted.
                                                      EXPECT_FALSE(DM().UseCoin(DM().Coin() + 1));
                                                      return 0;
                                                    }},
                                           DeedCase{"PetStonesSpent", Kind::消耗灵石,
                                                    [] {
                                                      // Gains 50 and spends 40: only the spending counts,
                                                      // and the gain adds to no other kind.
                                                      DM().AddPetStone(50, false);
                                                      DM().UsePetStone(40);
                                                      return 40;
                                                    }},
                                           DeedCase{"PetLevelUp", Kind::宠物升级,
                                                    [] {
                                                      EXPECT_TRUE(OwnedPet().DoLevelUp());
                                                      return 1;
                                                    }},
                                           DeedCase{"PetLevelsInOneGo", Kind::宠物升级,
                                                    [] {
                                                      PetData& pet = OwnedPet();
                                                      const int level = pet.Level();
                                                      pet.OnClickLevelUp();
                                                      // Makes sure that the click raised at least two
                                                      // levels, or this case would show no more than the
                                                      // one before it. The count to expect is the measured
                                                      // difference.
                                                      EXPECT_GT(pet.Level(), level + 1);
                                                      return pet.Level() - level;
                                                    }},
                                           DeedCase{"PurpleEquipmentOnly", Kind::获得紫色装备,
                                                    [] {
                                                      auto row = DM().GetEquipmentData(EquipmentID::树杈);
                                                      // Only the two pieces of quality 3 count; the better
                                                      // one of quality 4 does not, so the kind means
                                                      // exactly this quality and not this or higher.
                                                      for (int quality : {2, 3, 4, 3})
                                                        GameEntry::Equipment()->GetNewEquipment(*row, quality);
                                                      return 2;
                                                    }}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Saves

TEST_F(CollectionTest, RestartKeepsTheAlbumAndTheSheet) {
  CollectionSuitData& suit = DM().GetAllCollectionSuitData().front();
  for (CollectionAlbumData* m : suit.GetAllCollectionAlbumData()) {
    ASSERT_NO_FATAL_FAILURE(Unlock(*m));
    // The star matters for the suit too: its payment adds pieces after the last unlock, which
    // triggers the check that lifts the suit to level 0.
    ASSERT_TRUE(PayAndStarUp(*m));
  }
  CollectionAchievementData& a = AchievementOf(Kind::获得金币);
  ASSERT_NO_FATAL_FAILURE(Unlock(*a.Album));
  // Two full targets and 3 more, so the save has to keep both the levels and an unfinished count.
  CM().CompleteAchievement(Kind::获得金币, a.TargetCount * 2 + 3);
  // Copies the IDs, because the rows are looked up anew after the restart and no reference from
  // before it is used again.
  const std::string suitId = suit.ID, achievementId = a.ID, memberId = suit.CollectionID.front();
  const int level = suit.CurLevel();
  ASSERT_EQ(level, 0);
  std::vector<float> sheet;
  // Takes each attribute in table order, so a share that is added twice or lost shows up wherever
  // it lands.
  for (const AttributeData& row : PD().AttributeDatas()) sheet.push_back(row.RealData());

  Restart();
  CollectionAlbumData& member = *DM().GetCollectionAlbumData(memberId);
  EXPECT_TRUE(member.IsUnlock());
  EXPECT_EQ(member.StarCount(), 1);
  EXPECT_EQ(DM().GetCollectionSuitData(suitId)->CurLevel(), level);
  CollectionAchievementData& again = *DM().GetCollectionAchievementData(achievementId);
  EXPECT_EQ(again.CurLimit(), 2);
  EXPECT_EQ(again.CurCompleteCount(), 3);
  ASSERT_NE(again.Album, nullptr) << "linked again at start-up";
  // The link is checked from both ends: the achievement finds its album, and that album points
  // back to the very same row.
  EXPECT_EQ(again.Album->AchievementData, &again);
  std::vector<float> after;
  for (const AttributeData& row : PD().AttributeDatas()) after.push_back(row.RealData());
  // An exact comparison of floats: the sheet after the restart must equal the old one to the last
  // bit, not just nearly.
  EXPECT_EQ(after, sheet) << "nothing is added twice on a new start";

  // Forces a suit check on the loaded data, which must find the same level again and not start
  // from none.
  member.AddPiece(0, true);
  EXPECT_EQ(DM().GetCollectionSuitData(suitId)->CurLevel(), level) << "a check after the restart changes nothing";
}

}  // namespace
