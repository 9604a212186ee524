/*
 * Two small pieces of table logic are checked here: the coin value, which is a row's multiple
 * times a stage price, and the gates that open game systems. The price is either passed in or read
 * from the talent stage whose index is stored under CurTalentData. A gate keeps its state in the
 * store under a key made from its ID, and DoUnlock also sends an event, which the Gates fixture
 * collects.
 */
#include <gtest/gtest.h>

#include <any>
#include <vector>

#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "data/data_manager.h"
#include "ids/core_ids.h"
#include "engine/store/store.h"
#include "support/managers.h"
#include "tables_fixture.h"

using namespace Ostrel;

namespace {

class SmallRows : public testsupport::TablesFixture {};

// The price is capped before it is multiplied: 90000 becomes 40800, and 40800 times 2.5 is 102000.
// A price of 1000 stays below the cap and gives 2500.
TEST_F(SmallRows, CoinValueCapsTheStagePriceAt40800) {
  auto& dm = Shipped();
  // The expected values are worked out with this multiple, so the test stops here if the shipped
  // row changes.
  ASSERT_FLOAT_EQ(dm.GetCoinData(CoinID::金币广告)->Multiple, 2.5f);
  const struct {
    float price;
    double expected;
  } cases[] = {{1000, 2500}, {90000, 102000}, {40800, 102000}, {0, 0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(dm.GetCoinValue(CoinID::金币广告, c.price), c.expected) << c.price;
}

TEST_F(SmallRows, CoinValueUsesTheCurrentTalentStage) {
  auto& dm = Shipped();
  const auto& stages = dm.GetAllTalentData();
  // The stored index counts from zero, so 4 means the fifth stage.
  testsupport::Manager<GameDataManager>()->SetInt("CurTalentData", 4);
  EXPECT_DOUBLE_EQ(dm.GetCoinValue(CoinID::挖矿),
                   static_cast<double>(stages[4].UpgradePrice * dm.GetCoinData(CoinID::挖矿)->Multiple));
  // A stored index past the last stage reads the last stage.
  testsupport::Manager<GameDataManager>()->SetInt("CurTalentData", 500);
  EXPECT_FLOAT_EQ(dm.CurrentTalentStagePrice(), stages.back().UpgradePrice);
}

class Gates : public testsupport::TablesFixture {
 protected:
  std::vector<GameSystemData*> announced;
  void Listen() {
    EventManager::Register(EventID::UnlockNewSystem, [this](int, const EventArgs& args) {
      // The event carries a pointer to the row, so this is a pointer to that pointer. An argument
      // that cannot be read is noted as null, which makes a later comparison fail without a crash.
      auto* const* row = EventArg<GameSystemData*>(args, 0);
      announced.push_back(row ? *row : nullptr);
    });
  }
};

// Unlocking one gate must set its flag, write it to the store, announce that same row once and
// leave the other gates shut.
TEST_F(Gates, StartLockedAndUnlockPersistentlyWithAnAnnouncement) {
  auto& dm = Shipped();
  for (auto& gate : dm.GetAllGameSystemData()) EXPECT_FALSE(gate.IsUnlock()) << gate.ID;
  Listen();
  GameSystemData* shop = dm.GetGameSystemData(GameSystemID::商店);
  shop->DoUnlock();
  EXPECT_TRUE(shop->IsUnlock());
  EXPECT_EQ(engine::Store::Get().GetInt("IsSystemUnlock商店"), 1);
  ASSERT_EQ(announced.size(), 1u);
  EXPECT_EQ(announced[0], shop);
  EXPECT_FALSE(dm.GetGameSystemData(GameSystemID::装备)->IsUnlock());
}

TEST_F(Gates, AFlagAlreadyInTheStoreOpensTheGateOfANewGame) {
  // Written before Shipped loads the tables, as a flag left by an earlier run would be.
  engine::Store::Get().SetInt("IsSystemUnlock签到", 1);
  auto& dm = Shipped();
  EXPECT_TRUE(dm.GetGameSystemData(GameSystemID::签到)->IsUnlock());
  EXPECT_FALSE(dm.GetGameSystemData(GameSystemID::商店)->IsUnlock());
}

// DoUnlock does not check whether the gate is already open, so a second call sends a second event.
// SetIsUnlock changes the state without sending one.
TEST_F(Gates, UnlockAgainAnnouncesAgainAndTheSetterLocksSilently) {
  auto& dm = Shipped();
  Listen();
  GameSystemData* pets = dm.GetGameSystemData(GameSystemID::宠物);
  pets->DoUnlock();
  pets->DoUnlock();
  EXPECT_EQ(announced.size(), 2u);
  pets->SetIsUnlock(false);
  EXPECT_FALSE(pets->IsUnlock());
  EXPECT_EQ(announced.size(), 2u);
}

}  // namespace
