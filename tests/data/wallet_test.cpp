// The wallet: defaults, keys, add and use operations with their events, and
// the lazy energy and tower-ticket refills against a moving clock. The shortfall pop-ups belong
// to the whole game (tests/flow/wallet_shortfall_test.cpp).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "data/managers/player_data_manager.h"
#include "data_test_helpers.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/sdk/sdk.h"
#include "support/registry_fixture.h"
#include "support/stand_in_panel.h"
#include "support/test_support.h"

namespace {

using namespace Ostrel;

using testsupport::DM;

// Every RefreshDataUI and CheckRedPoint, in the order sent.
class WalletEvents {
 public:
  // Listening starts here, so a test creates this after its setup steps to keep their events out
  // of the list.
  WalletEvents() {
    for (EventID id : {EventID::RefreshDataUI, EventID::CheckRedPoint})
      subs_.push_back(
          EventManager::Register(id, [this](int e, const EventArgs&) { sent.push_back(static_cast<EventID>(e)); }));
  }
  // The handlers capture this object, so they must be unregistered before it is gone.
  ~WalletEvents() {
    for (auto& s : subs_) EventManager::UnRegister(s);
  }
  std::vector<EventID> sent;

 private:
  std::vector<EventSubscription> subs_;
};

// One wallet item described by its save key, default and member functions, so a single loop can
// put each item through the same checks.
struct WalletItem {
  const char* name;
  const char* key;
  double defaultValue;
  double (DataManager::*get)() const;
  // The flag asks for a RefreshDataUI event.
  void (DataManager::*add)(double, bool);
  // Returns false when the spend is refused.
  bool (DataManager::*use)(double);
  // Set for items whose changes also send CheckRedPoint.
  bool redPoint;
};

// Built from the wallet's own item list, so an item added there is covered by the loops below
// without a change here.
const WalletItem kItems[] = {
#define OSTREL_TEST_ITEM(Prop, Key, Default, AddOp, UseOp, RedPoint) \
  {#Prop, Key, Default, &DataManager::Prop, &DataManager::AddOp, &DataManager::UseOp, RedPoint},
    OSTREL_WALLET_ITEMS(OSTREL_TEST_ITEM)
#undef OSTREL_TEST_ITEM
};

class WalletTest : public testsupport::RegistryFixture {
 protected:
  void SetAttribute(AttributeID id, float v) { GameEntry::PlayerData()->SetAttributeDataRealData(id, v); }
  // The seconds it takes to recover one energy, read from the data so the tests do not depend on
  // its value.
  static int Interval() { return DM().EnergyRecoveryInterval(); }
  // The date is a count of days held in a double, the form in which the save keeps
  // EnergyRecoveryDate.
  static double Now() { return engine::Clock::Now().ToOADate(); }
};

// Amounts no player could hold, edited into the save: each item reads as
// its default (a coin count of "NaN", a diamond count of 301 digits), with
// its key in the log.
TEST_F(WalletTest, ImpossibleAmountsInTheSaveReadAsTheDefault) {
  // 1e300 is a finite number, so a test for NaN and infinity alone would let it through; the size
  // has to be checked too.
  for (const char* text : {"nan", "inf", "-inf", "1e300", "-1e300"}) {
    for (const WalletItem& it : kItems) {
      SCOPED_TRACE(std::string(it.name) + " " + text);
      GameEntry::GameData()->SetString(it.key, text);
      // A new capture for each item, so the count below is for this one read: exactly one warning
      // that names the key.
      engine::log::Capture logs;
      EXPECT_EQ((DM().*it.get)(), it.defaultValue);
      EXPECT_EQ(logs.Count(engine::log::Level::Warning, it.key), 1);
    }
  }
  GameEntry::GameData()->SetString("EnergyRecoveryDate", "1e300");
  // An unusable date falls back to the present, so no refill is owed for it.
  EXPECT_DOUBLE_EQ(DM().EnergyRecoveryDate(), Now());
}

TEST_F(WalletTest, NewPlayerOwnsTheStartingPurseAndAFullBar) {
  EXPECT_EQ(DM().Coin(), 1500);
  EXPECT_EQ(DM().Diamond(), 100);
  EXPECT_EQ(DM().EnergyLimit(), 30);
  EXPECT_EQ(DM().CurEnergy(), 30);
  EXPECT_TRUE(DM().IsFullEnergy());
  for (const WalletItem& it : kItems) EXPECT_EQ((DM().*it.get)(), it.defaultValue) << it.name;
  // Reading writes nothing: a new player's save stays empty.
  for (const WalletItem& it : kItems) EXPECT_FALSE(GameEntry::GameData()->HasKey(it.key)) << it.name;
  EXPECT_FALSE(GameEntry::GameData()->HasKey("PlayerEnergy"));
  EXPECT_FALSE(GameEntry::GameData()->HasKey("EnergyRecoveryDate"));
}

TEST_F(WalletTest, EachItemLivesUnderItsOwnKey) {
  for (const WalletItem& it : kItems) {
    // Writes straight to the save, which proves the getter reads this key. 12.5 and 0.25 are exact
    // in binary, so the sums can be compared without a tolerance.
    GameEntry::GameData()->SetDouble(it.key, 12.5);
    EXPECT_EQ((DM().*it.get)(), 12.5) << it.name;
    (DM().*it.add)(0.25, false);
    EXPECT_EQ(GameEntry::GameData()->GetDouble(it.key), 12.75) << it.name;
  }
}

TEST_F(WalletTest, AddAnnouncesAsAskedAndRedPointItemsAlways) {
  for (const WalletItem& it : kItems) {
    for (bool refresh : {false, true}) {
      WalletEvents ev;
      // Read again for each pass, since the first pass has already added 7.
      const double before = (DM().*it.get)();
      (DM().*it.add)(7, refresh);
      EXPECT_EQ((DM().*it.get)(), before + 7) << it.name;
      std::vector<EventID> want;
      // The order matters: the refresh comes before the red-point check when both are sent.
      if (refresh) want.push_back(EventID::RefreshDataUI);
      if (it.redPoint) want.push_back(EventID::CheckRedPoint);
      EXPECT_EQ(ev.sent, want) << it.name << " refresh=" << refresh;
    }
  }
}

// The balance itself is the largest amount that can be spent, and it leaves exactly 0.
TEST_F(WalletTest, SpendingExactlyTheBalanceSucceedsAndAnnounces) {
  for (const WalletItem& it : kItems) {
    GameEntry::GameData()->SetDouble(it.key, 40);
    WalletEvents ev;
    EXPECT_TRUE((DM().*it.use)(40)) << it.name;
    EXPECT_EQ((DM().*it.get)(), 0) << it.name;
    std::vector<EventID> want{EventID::RefreshDataUI};
    if (it.redPoint) want.push_back(EventID::CheckRedPoint);
    EXPECT_EQ(ev.sent, want) << it.name;
  }
}

TEST_F(WalletTest, EverySpendRefusesBadAmountsAndShortfallsAndChangesNothing) {
  // Zero, a negative, NaN, infinity, and half a unit more than the 10 held. NaN needs its own
  // check, because each ordered comparison with it is false.
  const double bad[] = {0, -5, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 10.5};
  for (const WalletItem& it : kItems) {
    GameEntry::GameData()->SetDouble(it.key, 10);
    for (double v : bad) {
      WalletEvents ev;
      EXPECT_FALSE((DM().*it.use)(v)) << it.name << " " << v;
      EXPECT_EQ((DM().*it.get)(), 10) << it.name << " " << v;
      EXPECT_TRUE(ev.sent.empty()) << it.name << " " << v;
    }
  }
  // No key owned: the spend is refused, nothing goes negative.
  GameEntry::GameData()->DeleteKey("N_BoxKey");
  EXPECT_FALSE(DM().UseN_BoxKey(1));
  EXPECT_EQ(DM().N_BoxKey(), 0);
}

TEST_F(WalletTest, SpentDiamondsGoToAnalyticsWithTheAmountAndRefusedSpendsDoNot) {
  // Collects the values of the diamond-spend records only, as other custom events may be in the
  // list.
  auto diamondPoints = [] {
    std::vector<nlohmann::json> sent;
    for (const auto& r : engine::sdk::SDKBundle::Recent())
      if (r.kind == "custom" && r.name == GameEntry::Data()->GetDataPointData(DataPointID::钻石消耗)->Name)
        sent.push_back(r.values);
    return sent;
  };
  EXPECT_TRUE(DM().UseDiamond(12.5));
  // 87.5 diamonds are left after the first spend, so 1000 is a shortfall, while -3 is a bad
  // amount. Neither may be recorded.
  EXPECT_FALSE(DM().UseDiamond(1000));
  EXPECT_FALSE(DM().UseDiamond(-3));
  const std::string key = GameEntry::Data()->GetDataPointData(DataPointID::钻石消耗)->Keys.at(0);
  EXPECT_EQ(diamondPoints(), (std::vector<nlohmann::json>{{key, 12.5}}));
}

TEST_F(WalletTest, FirstSpendFromAFullBarStartsTheRefillClock) {
  // Starting between two whole seconds shows that the fraction does not shorten the first
  // countdown.
  engine::Clock::Advance(0.4);  // a fraction of a second past a whole one
  EXPECT_TRUE(DM().UseEnergy(5));
  EXPECT_EQ(DM().CurEnergy(), 25);
  EXPECT_DOUBLE_EQ(DM().EnergyRecoveryDate(), Now());
  EXPECT_EQ(DM().NextEnergyRecoverySecond(), Interval());
  engine::Clock::Advance(Interval());
  WalletEvents ev;
  // The tests read the countdown before the energy, because that call pays in what is due. After
  // exactly one interval it shows a full interval again, not 0.
  EXPECT_EQ(DM().NextEnergyRecoverySecond(), Interval());
  EXPECT_EQ(DM().CurEnergy(), 26);
  EXPECT_EQ(ev.sent, std::vector<EventID>{EventID::RefreshDataUI});
}

// Each row spends 5 of 30 energy and then moves the clock. After 3.5 intervals, 3 energy are paid
// in (25 to 28) and half an interval remains. After 40 intervals the bar stops at 30.
TEST_F(WalletTest, RefillCatchUpAgainstTheClock) {
  struct Case {
    const char* name;
    double advanceIntervals;  // the clock moves by this many intervals after the spend
    int spent;
    int energyAfter;
    double countdownIntervals;  // expected countdown, in intervals
    bool refreshed;
  };
  const Case cases[] = {
      {"a fraction of one interval", 0.25, 5, 25, 0.75, false},
      {"exactly one", 1, 5, 26, 1, true},
      {"several and a half", 3.5, 5, 28, 0.5, true},
      {"longer than the gap to full", 40, 5, 30, 1, true},
      {"years away", 365.0 * 24 * 12 * 3, 5, 30, 1, true},
  };
  for (const Case& c : cases) {
    // An empty save means a full bar, so each row starts from 30 and its spend starts the refill
    // clock at the present time.
    GameEntry::GameData()->DeleteAll();
    ASSERT_TRUE(DM().UseEnergy(c.spent));
    engine::Clock::Advance(c.advanceIntervals * Interval());
    // Created after the spend, whose own event must not be counted.
    WalletEvents ev;
    EXPECT_EQ(DM().NextEnergyRecoverySecond(), static_cast<int>(std::lround(c.countdownIntervals * Interval())))
        << c.name;
    EXPECT_EQ(DM().CurEnergy(), c.energyAfter) << c.name;
    EXPECT_EQ(!ev.sent.empty(), c.refreshed) << c.name;
    // Several energy paid in at once still send a single refresh.
    EXPECT_LE(ev.sent.size(), 1u) << c.name;
    // A second read at once changes nothing.
    EXPECT_EQ(DM().NextEnergyRecoverySecond(), static_cast<int>(std::lround(c.countdownIntervals * Interval())))
        << c.name;
    EXPECT_EQ(DM().CurEnergy(), c.energyAfter) << c.name;
  }
}

TEST_F(WalletTest, ClockSetBackLosesNothingAndMakesNothingUp) {
  ASSERT_TRUE(DM().UseEnergy(10));
  engine::Clock::Advance(2.5 * Interval());
  // Two of the 2.5 intervals are paid, 20 to 22, and the refill clock now stands at the second
  // one.
  EXPECT_EQ(DM().NextEnergyRecoverySecond(), Interval() / 2);
  EXPECT_EQ(DM().CurEnergy(), 22);
  // Back: nothing refills until the clock has passed the interval under way again.
  engine::Clock::Advance(-10.0 * Interval());
  // The next energy is due at interval 3 and the clock now reads -7.5, so the wait is 10.5
  // intervals.
  EXPECT_EQ(DM().NextEnergyRecoverySecond(), 10 * Interval() + Interval() / 2);
  EXPECT_EQ(DM().CurEnergy(), 22);
  // Forward to where it was: the time already counted is not paid again,
  // and the interval under way keeps what it had.
  engine::Clock::Advance(10.0 * Interval());
  // Back at 2.5 intervals, the third is half done as before, and the first two are not paid twice.
  EXPECT_EQ(DM().NextEnergyRecoverySecond(), Interval() / 2);
  EXPECT_EQ(DM().CurEnergy(), 22);
}

TEST_F(WalletTest, EnergyAboveTheLimitDoesNotRecoverButTheClockMovesOn) {
  DM().AddEnergy(10);
  EXPECT_EQ(DM().CurEnergy(), 40);
  const double stamped = DM().EnergyRecoveryDate();
  // Writing the date back to the save pins the start of the refill clock, so the later check can
  // measure from it whether or not AddEnergy stored one.
  GameEntry::GameData()->SetDouble("EnergyRecoveryDate", stamped);
  engine::Clock::Advance(3.0 * Interval() + 7);
  WalletEvents ev;
  // Three whole intervals are used up without giving energy, and the 7 seconds beyond them count
  // towards the next.
  EXPECT_EQ(DM().NextEnergyRecoverySecond(), Interval() - 7);
  EXPECT_EQ(DM().CurEnergy(), 40);
  EXPECT_TRUE(ev.sent.empty());
  // The tolerance is in days, so 1e-8 is less than a millisecond.
  EXPECT_NEAR(DM().EnergyRecoveryDate(), engine::DateTime::FromOADate(stamped).AddSeconds(3.0 * Interval()).ToOADate(),
              1e-8);
  // Spending from above the limit restarts the clock at now.
  EXPECT_TRUE(DM().UseEnergy(15));
  EXPECT_EQ(DM().CurEnergy(), 25);
  EXPECT_DOUBLE_EQ(DM().EnergyRecoveryDate(), Now());
}

TEST_F(WalletTest, UnspentBarFollowsTheLimitAttribute) {
  // The limit drops the fraction, 45.9 to 45, and a bar with no stored energy reads as full at the
  // new limit.
  SetAttribute(AttributeID::基础体力值, 45.9f);
  EXPECT_EQ(DM().EnergyLimit(), 45);
  EXPECT_EQ(DM().CurEnergy(), 45);
  EXPECT_TRUE(DM().IsFullEnergy());
}

TEST_F(WalletTest, IntervalBelowOneSecondMeansNoRefillReportedOnce) {
  ASSERT_TRUE(DM().UseEnergy(5));
  {
    testsupport::ExpectErrors errors;
    engine::log::Capture log;
    // 0.9 is positive but still under one second, so the check is against 1 and not 0.
    for (float interval : {0.0f, 0.9f, -30.0f}) {
      SetAttribute(AttributeID::基础体力恢复速度, interval);
      engine::Clock::Advance(1000);
      EXPECT_EQ(DM().NextEnergyRecoverySecond(), 0);
      EXPECT_EQ(DM().NextEnergyRecoverySecond(), 0);
      EXPECT_EQ(DM().CurEnergy(), 25);
    }
    // Three bad values and six countdown reads give one error in total, so a screen that polls the
    // countdown does not flood the log.
    EXPECT_EQ(log.Count(engine::log::Level::Error), 1);
  }
  // A valid interval again: the refill resumes.
  SetAttribute(AttributeID::基础体力恢复速度, 300);
  // The 3000 seconds that passed make ten intervals of 300, more than the 5 energy missing. The
  // bar is full because time spent under a bad interval still counts.
  DM().NextEnergyRecoverySecond();
  EXPECT_EQ(DM().CurEnergy(), 30);
}

TEST_F(WalletTest, EnergySpendRefusesBadAmounts) {
  // Stands in for the energy offer and counts how often it is opened.
  testsupport::StandIn<PanelID::UIBuyEnergy> offer;
  for (int v : {0, -3}) {
    WalletEvents ev;
    EXPECT_FALSE(DM().UseEnergy(v));
    EXPECT_EQ(DM().CurEnergy(), 30);
    EXPECT_TRUE(ev.sent.empty());
  }
  EXPECT_EQ(offer.Openings(), 0) << "a refused amount is not a shortfall";
}

TEST_F(WalletTest, AShortSpendOpensTheHubsOfferForWhatIsShortAndChangesNothing) {
  // The hub's three offers, one per purse.
  testsupport::StandIn<PanelID::UIBuyEnergy> energy;
  testsupport::StandIn<PanelID::UIGetCoinByAds> coins;
  testsupport::StandIn<PanelID::UIGetDiamondByAds> diamonds;
  // One more than the balance is the smallest whole shortfall.
  EXPECT_FALSE(DM().UseCoin(DM().Coin() + 1));
  EXPECT_EQ(coins.Openings(), 1);
  EXPECT_FALSE(DM().UseDiamond(DM().Diamond() + 1));
  EXPECT_EQ(diamonds.Openings(), 1);
  EXPECT_FALSE(DM().UseEnergy(DM().CurEnergy() + 1));
  EXPECT_EQ(energy.Openings(), 1);
  EXPECT_EQ(coins.Openings() + diamonds.Openings(), 2) << "each short spend opens its own offer only";
  EXPECT_EQ(DM().Coin(), 1500);
  EXPECT_EQ(DM().Diamond(), 100);
  EXPECT_EQ(DM().CurEnergy(), 30);
}

// Tickets follow the same lazy rule with fixed numbers: one every 600 seconds, up to 10. With 5
// tickets and 4000 seconds, six are due but five fit. The clock still uses up all six, so 400
// seconds count towards the next and 200 remain.
TEST_F(WalletTest, TicketRefillCatchesUpOneTicketEveryTenMinutesUpToTen) {
  struct Case {
    const char* name;
    int tickets;     // set after the stock was full, which starts the clock
    double seconds;  // the clock moves on by this much
    int ticketsAfter;
    int countdown;
    bool refreshed;
  };
  const Case cases[] = {
      {"nothing due yet", 9, 599, 9, 1, false},
      {"one due", 9, 600, 10, 600, true},
      {"two and a half due from seven", 7, 1500, 9, 300, true},
      {"more due than the gap to ten", 5, 4000, 10, 200, true},
      {"a clock set back waits for the interval under way", 8, -300, 8, 900, false},
  };
  for (const Case& c : cases) {
    GameEntry::GameData()->DeleteAll();
    // The cleared save holds a full stock, so setting fewer tickets starts the clock now. Moving
    // it back 300 seconds then makes the wait 600 + 300 = 900.
    DM().SetChallengeTowerTicket(c.tickets);
    engine::Clock::Advance(c.seconds);
    WalletEvents ev;
    EXPECT_EQ(DM().NextChallengeTowerTicketRecoverySecond(), c.countdown) << c.name;
    EXPECT_EQ(DM().ChallengeTowerTicket(), c.ticketsAfter) << c.name;
    EXPECT_EQ(!ev.sent.empty(), c.refreshed) << c.name;
    // Two tickets paid in by one read still send one refresh.
    EXPECT_LE(ev.sent.size(), 1u) << c.name;
    // A second read at once changes nothing.
    EXPECT_EQ(DM().NextChallengeTowerTicketRecoverySecond(), c.countdown) << c.name;
    EXPECT_EQ(DM().ChallengeTowerTicket(), c.ticketsAfter) << c.name;
  }
}

TEST_F(WalletTest, AFullTicketStockAddsNothingButItsClockMovesOn) {
  // Going below ten starts the clock, and the grant that follows does not restart it.
  DM().SetChallengeTowerTicket(9);
  DM().SetChallengeTowerTicket(30);  // a grant on top
  engine::Clock::Advance(1300);
  // 1300 seconds are two whole intervals and 100 seconds, so 500 remain, while the 30 tickets stay
  // as they are.
  EXPECT_EQ(DM().NextChallengeTowerTicketRecoverySecond(), 500);
  EXPECT_EQ(DM().ChallengeTowerTicket(), 30);
  engine::Clock::Advance(100);
  EXPECT_EQ(DM().NextChallengeTowerTicketRecoverySecond(), 400) << "counts from the moved clock";
}

}  // namespace
