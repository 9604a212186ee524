// Attribute bonus sets on the account sheet: temporary and persistent, the
// enable switch, set, remove, clear, and a persistent set that survives
// restarts without counting twice.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "data/attributes/player_bonus.h"
#include "data/managers/player_data_manager.h"
#include "data_test_helpers.h"
#include "restart_fixture.h"

namespace {

using namespace Ostrel;
using A = AttributeID;

using testsupport::Stat;

// Keeps the two totals as they were before any bonus. They are plain numbers, so they stay valid
// over Restart(), which replaces the managers but keeps the store.
class PlayerBonusTest : public testsupport::RestartFixture {
 protected:
  void SetUp() override {
    RestartFixture::SetUp();
    atk_ = Stat(A::攻击力);
    hp_ = Stat(A::生命);
  }
  float atk_ = 0, hp_ = 0;
};

TEST_F(PlayerBonusTest, TemporarySetAddsWhileEnabledAndOnlyOnce) {
  auto bonus = PlayerBonus::CreatePlayerBonusByTemporary();
  EXPECT_TRUE(bonus->Enable());
  bonus->AddAttributeBonus(A::攻击力, 10);
  EXPECT_FLOAT_EQ(Stat(A::攻击力), atk_ + 10);
  EXPECT_FLOAT_EQ(GameEntry::GameData()->GetFloat("Attribute_攻击力", -1), atk_ + 10) << "written through";
  bonus->SetEnable(false);
  EXPECT_FLOAT_EQ(Stat(A::攻击力), atk_);
  bonus->SetEnable(true);
  // Enabling a set that is already enabled must change nothing; applied again it would give +20.
  bonus->SetEnable(true);
  EXPECT_FLOAT_EQ(Stat(A::攻击力), atk_ + 10);
  EXPECT_FALSE(GameEntry::GameData()->HasKey("PlayerBonus_Temporary_攻击力")) << "a temporary set keeps nothing";
}

TEST_F(PlayerBonusTest, SetAppliesTheDifferenceOnlyWhileEnabled) {
  auto bonus = PlayerBonus::CreatePlayerBonusByTemporary();
  bonus->AddAttributeBonus(A::攻击力, 10);
  // The sheet holds 10 already, so setting 25 must move it by 15. Adding the full 25 would end at
  // +35.
  bonus->SetAttributeBonus(A::攻击力, 25);
  EXPECT_FLOAT_EQ(Stat(A::攻击力), atk_ + 25);
  bonus->SetEnable(false);
  // While the set is disabled the new value is only remembered. The 40 reaches the sheet when the
  // set is enabled again.
  bonus->SetAttributeBonus(A::攻击力, 40);
  EXPECT_FLOAT_EQ(Stat(A::攻击力), atk_);
  bonus->SetEnable(true);
  EXPECT_FLOAT_EQ(Stat(A::攻击力), atk_ + 40);
  EXPECT_FLOAT_EQ(bonus->GetAttributeBonusIncrement(A::攻击力), 40);
}

TEST_F(PlayerBonusTest, RemoveTakesTheIncrementOffOnce) {
  auto bonus = PlayerBonus::CreatePlayerBonusByTemporary();
  bonus->AddAttributeBonus(A::攻击力, 10);
  EXPECT_TRUE(bonus->RemoveAttributeBonus(A::攻击力));
  EXPECT_FLOAT_EQ(Stat(A::攻击力), atk_);
  // The second removal finds no entry and says so by returning false; the total must not drop
  // below its base.
  EXPECT_FALSE(bonus->RemoveAttributeBonus(A::攻击力));
  EXPECT_FLOAT_EQ(Stat(A::攻击力), atk_);
}

TEST_F(PlayerBonusTest, DuplicatesAndMissingStatsThrowAndApplyNothing) {
  auto bonus = PlayerBonus::CreatePlayerBonusByTemporary();
  bonus->AddAttributeBonus(A::攻击力, 10);
  // A stat can be added once per set. The throw has to come before the sheet changes, so the total
  // stays at +10 and not +15. Setting or reading needs an entry that exists.
  EXPECT_THROW(bonus->AddAttributeBonus(A::攻击力, 5), std::invalid_argument);
  EXPECT_FLOAT_EQ(Stat(A::攻击力), atk_ + 10);
  EXPECT_THROW(bonus->SetAttributeBonus(A::生命, 5), std::out_of_range);
  EXPECT_THROW(bonus->GetAttributeBonusIncrement(A::生命), std::out_of_range);
  EXPECT_FLOAT_EQ(Stat(A::生命), hp_);
}

TEST_F(PlayerBonusTest, ClearTakesEverythingOffAndStaysEnabled) {
  auto bonus = PlayerBonus::CreatePlayerBonusByTemporary();
  bonus->AddAttributeBonus(A::攻击力, 10);
  bonus->AddAttributeBonus(A::生命, 100);
  bonus->Clear();
  EXPECT_FLOAT_EQ(Stat(A::攻击力), atk_);
  EXPECT_FLOAT_EQ(Stat(A::生命), hp_);
  EXPECT_TRUE(bonus->Enable());
  EXPECT_TRUE(bonus->Entries().empty());
  // Clear() drops the entries but not the set: the same stat can be added again without counting
  // as a duplicate, and it applies at once.
  bonus->AddAttributeBonus(A::攻击力, 3);
  EXPECT_FLOAT_EQ(Stat(A::攻击力), atk_ + 3);
}

TEST_F(PlayerBonusTest, DestroyedPersistentSetIsReappliedWhenCreatedAgain) {
  {
    auto bonus = PlayerBonus::CreatePlayerBonusByPersistence("N", true);
    bonus->AddAttributeBonus(A::攻击力, 5);
    bonus->AddAttributeBonus(A::生命, 100);
    // Destroy() takes the increments off the sheet but keeps the stored entries, so creating a set
    // under the same name brings them back.
    bonus->Destroy();
  }
  EXPECT_FLOAT_EQ(Stat(A::攻击力), atk_);
  Restart();
  auto again = PlayerBonus::CreatePlayerBonusByPersistence("N", true);
  EXPECT_FLOAT_EQ(Stat(A::攻击力), atk_ + 5);
  EXPECT_FLOAT_EQ(Stat(A::生命), hp_ + 100);
  EXPECT_FLOAT_EQ(again->GetAttributeBonusIncrement(A::生命), 100);
}

TEST_F(PlayerBonusTest, PersistentSetIsTheSameAfterThreeRestarts) {
  {
    // This set is left without Destroy(), so the saved totals already contain its increments when
    // the game starts again. Creating it must recognise that; adding 5 at each run would give +10,
    // +15 and +20.
    auto bonus = PlayerBonus::CreatePlayerBonusByPersistence("Event", true);
    bonus->AddAttributeBonus(A::攻击力, 5);
    bonus->AddAttributeBonus(A::生命, 100);
  }
  for (int run = 1; run <= 3; ++run) {
    Restart();
    auto bonus = PlayerBonus::CreatePlayerBonusByPersistence("Event", true);
    EXPECT_FLOAT_EQ(Stat(A::攻击力), atk_ + 5) << "run " << run;
    EXPECT_FLOAT_EQ(Stat(A::生命), hp_ + 100) << "run " << run;
    EXPECT_EQ(bonus->Entries().size(), 2u);
  }
  // Created disabled, it takes its increments out of the totals, and a later run sees that.
  Restart();
  // The result is dropped at once because the creation itself does the work: a set created
  // disabled takes its saved increments out of the totals.
  PlayerBonus::CreatePlayerBonusByPersistence("Event", false);
  EXPECT_FLOAT_EQ(Stat(A::攻击力), atk_);
  Restart();
  auto bonus = PlayerBonus::CreatePlayerBonusByPersistence("Event", true);
  EXPECT_FLOAT_EQ(Stat(A::攻击力), atk_ + 5);
}

TEST_F(PlayerBonusTest, ClearAllDataForgetsTheSet) {
  auto bonus = PlayerBonus::CreatePlayerBonusByPersistence("Gone", true);
  bonus->AddAttributeBonus(A::攻击力, 5);
  // Unlike Destroy(), this removes the stored entries too, so a set created later under the same
  // name starts empty.
  bonus->ClearAllData();
  EXPECT_FLOAT_EQ(Stat(A::攻击力), atk_);
  EXPECT_FALSE(GameEntry::GameData()->HasKey("PlayerBonus_Gone_ListLength"));
  Restart();
  auto again = PlayerBonus::CreatePlayerBonusByPersistence("Gone", true);
  EXPECT_TRUE(again->Entries().empty());
  EXPECT_FLOAT_EQ(Stat(A::攻击力), atk_);
}

}  // namespace
