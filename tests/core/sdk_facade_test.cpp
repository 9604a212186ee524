// The SDK facade over the local stand-in, with small tables of its own: the
// analytics point rules, rewarded adverts (no-ads card, network, counting),
// the daily advert views and the purchase steps. Granting a product's
// rewards belongs to the data layer; here a recording hook stands in for it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "core/localization/localization_manager.h"
#include "core/sdk/ads_manager.h"
#include "core/sdk/iap_manager.h"
#include "core/sdk/sdk_manager.h"
#include "core/tips/tips_manager.h"
#include "core/widgets/my_text.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/sdk/sdk.h"
#include "support/registry_fixture.h"
#include "support/test_support.h"

namespace {

using namespace Ostrel;
using engine::device::Reachability;
using nlohmann::json;

struct Sent {
  std::string name;
  json values;
  bool operator==(const Sent&) const = default;
};
// GoogleTest finds this overload through the namespace of Sent, so a failed comparison prints the
// name and the JSON values instead of raw bytes.
void PrintTo(const Sent& s, std::ostream* os) { *os << s.name << " " << s.values.dump(); }

// The custom events that reached the analytics stand-in.
std::vector<Sent> CustomEvents() {
  // Start-up leaves records of other kinds, such as level_total, in the same list. Filtering them
  // out lets the expected lists hold just what a test sent.
  std::vector<Sent> out;
  for (const auto& r : engine::sdk::SDKBundle::Recent())
    if (r.kind == "custom") out.push_back({r.name, r.values});
  return out;
}

std::vector<DataPointData> g_points;
std::vector<AdsData> g_ads;
std::vector<MyIAPData> g_products;

class SdkFacadeTest : public testsupport::RegistryFixture {
 protected:
  void BeforeBoot() override {
    // Only 引导开始 ends in 1, which makes it a once row. 章节胜利 ends in 0, so its single sending per
    // level comes from the caller using SendOnceEvent. 好评点击好评 has no parameters, and the tests
    // expect its identifier to go out in place of event_12.
    g_points = {
        {{"章节失败"}, "event_3", {"关卡", "天数"}, "关卡#天数", 0},
        {{"章节胜利"}, "event_4", {"关卡"}, "关卡", 0},
        {{"好评点击好评"}, "event_12", {}, "", 0},
        {{"引导开始"}, "event_34", {"引导"}, "引导", 1},
    };
    // 体力 allows 3 views a day. 战斗速度4倍 allows 2 and ends in 1, and its views are not used up
    // however often it is watched.
    g_ads = {
        {{"体力"}, "ad_energy", 3, 0},
        {{"战斗速度4倍"}, "ad_speed", 2, 1},
    };
    // The number after the price is 1 for the cards, which can be bought once, and 0 for 钻石1,
    // which can be bought again.
    g_products = {
        {{"免广告卡"}, "p.noads", 4.99f, 1, "", {"钻石"}, {300}},
        {{"挖矿卡"}, "p.mining", 2.99f, 1, "", {"稿子"}, {40}},
        {{"钻石1"}, "p.diamond1", 0.99f, 0, "", {"钻石", "金币"}, {60, 500}},
        {{"新人好礼"}, "p.newbie", 1.99f, 1, "", {"钻石", "装备图纸"}, {200}},
    };
    // Has to come before Install, which replaces the tables that TearDown later puts back from
    // this copy.
    saved_ = SdkTables::Get();
    SdkTables tables;
    tables.DataPoints = [] { return &g_points; };
    tables.Ads = [] { return &g_ads; };
    tables.Products = [] { return &g_products; };
    SdkTables::Install(std::move(tables));
    IAPManager::SetGrantHook([this](MyIAPID id, const std::vector<ProductReward>& rewards) {
      granted.push_back({id, rewards});
    });
    // Fixes the network state, so the results do not depend on the connection of the machine that
    // runs the tests.
    engine::device::SetNetworkReachabilityOverride(Reachability::ViaLocalAreaNetwork);
    engine::sdk::SDKBundle::SetLogPath(SaveFolderForTests() + "/analytics.jsonl");
  }
  void TearDown() override {
    // The hook captures this fixture. Left installed, it would append to the granted list of a
    // fixture that no longer exists.
    IAPManager::SetGrantHook({});
    SdkTables::Install(saved_);
    engine::device::SetNetworkReachabilityOverride(std::nullopt);
    testsupport::RegistryFixture::TearDown();
  }

  SDKManager* SDK() const { return GameEntry::SDK(); }
  AdsManager* Ads() const { return GameEntry::Ads(); }
  IAPManager* IAP() const { return GameEntry::IAP(); }
  GameDataManager* Store() const { return GameEntry::GameData(); }
  engine::sdk::SdkScript& Script() { return engine::sdk::SdkRuntime::Get().script(); }
  // Gives the label's text whether or not the toast is visible, so it tells what was last written
  // there.
  std::string Toast() const { return GameEntry::Tips()->_txtMsg->text(); }
  bool PurchasingShown() const { return GameEntry::Tips()->objPuchasing->activeSelf(); }
  void Offline() { engine::device::SetNetworkReachabilityOverride(Reachability::NotReachable); }
  // Writes the ownership mark straight into the save. No purchase runs, so granted stays empty and
  // no purchase event is sent.
  void BuyNoAdsCard() { Store()->SetBool(IAPManager::ProductKey(MyIAPID::免广告卡), true); }

  struct Grant {
    MyIAPID id;
    std::vector<ProductReward> rewards;
  };
  std::vector<Grant> granted;

 private:
  SdkTables saved_;
};

// ------------------------------------------------------------------ analytics

struct PointCase {
  const char* name;
  DataPointID id;
  // Each entry is the value list of one SendEvent call, and expected covers what all the calls of
  // a case send, in order.
  std::vector<DataPointValues> calls;
  std::vector<Sent> expected;
};

// Values pair with the row's parameters by position: {3, 7} on 章节失败 gives event_3 with 关卡 3, then
// event_3 with 天数 7. For the once row, three calls give two events, since the second TalentSystem
// repeats the first.
const PointCase kPointCases[] = {
    {"a point without keys goes out by the identifier's name and drops its values",
     DataPointID::好评点击好评,
     {{5}},
     {{"好评点击好评", json::array()}}},
    {"each parameter of a point is one custom event",
     DataPointID::章节失败,
     {{3, 7}},
     {{"event_3", {"关卡", 3}}, {"event_3", {"天数", 7}}}},
    {"a once row sends each combination of values once",
     DataPointID::引导开始,
     {{"TalentSystem"}, {"TalentSystem"}, {"PetSystem"}},
     {{"event_34", {"引导", "TalentSystem"}}, {"event_34", {"引导", "PetSystem"}}}},
    {"values keep their kind: a double amount and a float power",
     DataPointID::章节失败,
     {{12.5, 0.25f}},
     {{"event_3", {"关卡", 12.5}}, {"event_3", {"天数", 0.25}}}},
};

class PointTest : public SdkFacadeTest, public ::testing::WithParamInterface<PointCase> {};

TEST_P(PointTest, ReachesTheAnalyticsServiceAsItsRowSays) {
  for (const DataPointValues& values : GetParam().calls) SDK()->SendEvent(GetParam().id, values);
  EXPECT_EQ(CustomEvents(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Sdk, PointTest, ::testing::ValuesIn(kPointCases), testsupport::NameField{});

TEST_F(SdkFacadeTest, ChapterWinGoesOutOncePerLevel) {
  // The levels 3, 3, 4, 3 give two events, for 3 and for 4. The mark is saved per value, under the
  // identifier followed by the level and an underscore, as in 章节胜利3_.
  for (int level : {3, 3, 4, 3}) SDK()->SendOnceEvent(DataPointID::章节胜利, {level});
  EXPECT_EQ(CustomEvents(), (std::vector<Sent>{{"event_4", {"关卡", 3}}, {"event_4", {"关卡", 4}}}));
  EXPECT_TRUE(Store()->GetBool("章节胜利3_"));
  EXPECT_TRUE(Store()->GetBool("章节胜利4_"));
}

TEST_F(SdkFacadeTest, WrongNumberOfValuesIsLoggedAndNothingGoesOutOrIsMarked) {
  testsupport::ExpectErrors expected;
  engine::log::Capture logs;
  // 章节失败 has two parameters and gets three values; 章节胜利 has one and gets none. Both mismatches
  // must stop the event and name the parameters that were needed.
  SDK()->SendEvent(DataPointID::章节失败, {1, 2, 3});
  SDK()->SendOnceEvent(DataPointID::章节胜利, {});
  EXPECT_EQ(logs.Count(engine::log::Level::Error, "章节失败上报失败!需要参数关卡,天数"), 1);
  EXPECT_EQ(logs.Count(engine::log::Level::Error, "章节胜利上报失败!需要参数关卡"), 1);
  EXPECT_TRUE(CustomEvents().empty());
  // Following the pattern of 章节胜利3_, a mark made without values would be saved under the bare
  // identifier, so that is the key to look for.
  EXPECT_FALSE(Store()->HasKey("章节胜利")) << "a point that did not go out can go out later";
}

TEST_F(SdkFacadeTest, PointWithoutARowIsReportedAndNotSent) {
  engine::log::Capture logs;
  // 神器等级 is a valid identifier that g_points has no row for. The call answers false, and the log
  // has to name the identifier.
  EXPECT_FALSE(SDK()->SendEvent(DataPointID::神器等级, {3}));
  EXPECT_TRUE(logs.Contains("神器等级"));
  EXPECT_TRUE(CustomEvents().empty());
}

TEST_F(SdkFacadeTest, StartUpSendsTheLevelTotalsTwiceAndPointsAreAppendedToTheLocalFile) {
  int totals = 0;
  // These records were made while the fixture booted, before the test made any call. The
  // comparison adds 1 for each match.
  for (const auto& r : engine::sdk::SDKBundle::Recent()) totals += r.kind == "level_total";
  EXPECT_EQ(totals, 2) << "at creation and from the proxy's init";
  SDK()->SendEvent(DataPointID::章节胜利, {9});
  // The file is read right after the event is sent, so the line must already be written out.
  // Points are appended one JSON value per line, which makes the last line the newest.
  std::ifstream in(engine::sdk::SDKBundle::LogPath());
  std::string line, last;
  while (std::getline(in, line)) last = line;
  const json row = json::parse(last);
  EXPECT_EQ(row["name"], "event_4");
  // A string followed by a number is not a list of key and value pairs, so this builds a JSON
  // array and not an object.
  EXPECT_EQ(row["values"], json({"关卡", 9}));
}

// ------------------------------------------------------------------ rewarded adverts

struct AdvertCase {
  const char* name;
  bool noAdsCard;
  bool online;
  bool ready;
  engine::sdk::AdOutcome outcome;
  bool granted;
  // Tells a refusal made before the advert service was asked (0) from an advert that ran and
  // failed (1).
  int shown;  // adverts the stand-in showed
};

// The rows refused before any advert plays still script the outcome Done. If an advert were shown
// there by mistake it would grant, and the row would fail.
const AdvertCase kAdvertCases[] = {
    {"the no-ads card grants at once, even offline", true, false, true, engine::sdk::AdOutcome::Done, true, 0},
    {"the no-ads card grants without showing one", true, true, true, engine::sdk::AdOutcome::Done, true, 0},
    {"offline without the card is refused", false, false, true, engine::sdk::AdOutcome::Done, false, 0},
    {"an advert watched to its end", false, true, true, engine::sdk::AdOutcome::Done, true, 1},
    {"an advert skipped", false, true, true, engine::sdk::AdOutcome::Failed, false, 1},
    {"no advert ready", false, true, false, engine::sdk::AdOutcome::Done, false, 0},
};

class AdvertTest : public SdkFacadeTest, public ::testing::WithParamInterface<AdvertCase> {};

TEST_P(AdvertTest, CallerHearsFirstThenTheGrantIsCountedOrTheToastShows) {
  const AdvertCase& c = GetParam();
  if (c.noAdsCard) BuyNoAdsCard();
  if (!c.online) Offline();
  Script().rewardedReady = c.ready;
  Script().advertOutcome = c.outcome;
  std::vector<std::string> order;
  auto sub = EventManager::Register(EventID::AddAdsTimes,
                                    [&](int, const EventArgs&) { order.push_back("AddAdsTimes"); });
  // The -1 stands for a callback that has not run. As 0 is expected later, a callback that never
  // comes fails the test too.
  int countAtCallback = -1;
  // No frame is stepped after this call: with the default script the callback and the event both
  // arrive before it returns.
  SDK()->ShowRewardAds("ad_energy", [&](bool ok) {
    order.push_back(ok ? "granted" : "refused");
    countAtCallback = SDK()->TotalRewardAdsCount();
  });
  // The handler refers to the local order list, so it has to be removed before the test function
  // ends.
  EventManager::UnRegister(sub);

  EXPECT_EQ(countAtCallback, 0) << "the count rises after the caller's callback";
  EXPECT_EQ(engine::sdk::AdManager::Instance().rewardedShown(), c.shown);
  if (c.granted) {
    EXPECT_EQ(order, (std::vector<std::string>{"granted", "AddAdsTimes"}));
    EXPECT_EQ(SDK()->TotalRewardAdsCount(), 1);
  } else {
    // A refusal sends no AddAdsTimes, so listeners hear of granted adverts alone.
    EXPECT_EQ(order, std::vector<std::string>{"refused"});
    EXPECT_EQ(SDK()->TotalRewardAdsCount(), 0);
    EXPECT_EQ(Toast(), UtilExtension::AsLocalization(SDKManager::kAdsNotLoaded));
  }
}

INSTANTIATE_TEST_SUITE_P(Sdk, AdvertTest, ::testing::ValuesIn(kAdvertCases), testsupport::NameField{});

TEST_F(SdkFacadeTest, FailureToastIsLocalized) {
  GameEntry::Localization()->ChangeLanguage(SystemLanguage::English);
  Offline();
  // The callback is empty here: a caller that does not want the answer must still get the toast.
  SDK()->ShowRewardAds("ad_energy", {});
  EXPECT_EQ(Toast(), "The ad is not ready yet");
}

TEST_F(SdkFacadeTest, InterstitialIsSkippedForOwnersOfTheNoAdsCard) {
  SDK()->ShowFullAds();
  EXPECT_EQ(engine::sdk::AdManager::Instance().interstitialShown(), 1);
  BuyNoAdsCard();
  SDK()->ShowFullAds();
  EXPECT_EQ(engine::sdk::AdManager::Instance().interstitialShown(), 1);
}

TEST_F(SdkFacadeTest, StorePageIsTheConfiguredDetailsPageOfThisApp) {
  std::vector<std::string> opened;
  // Replaces the launching of an outside program. Only the last argument, the page to open, is
  // kept, so the command in front of it does not matter.
  engine::device::SetLauncher([&](const std::vector<std::string>& argv) {
    opened.push_back(argv.back());
    return true;
  });
  SDK()->Go2Store();
  // The launcher refers to the local opened list, so it is taken out as soon as the call is done.
  engine::device::SetLauncher(nullptr);
  EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.ostrel.game"});
  EXPECT_TRUE(Store()->GetBool("HasRate"));
}

TEST_F(SdkFacadeTest, ClearUserDataWipesTheSaveAndQuits) {
  Store()->SetInt("Coin", 5);
  SDK()->SetTotalRewardAdsCount(4);
  SDK()->ClearUserData();
  // One key was set by the test and the other by the SDK manager, so the wipe has to cover more
  // than the facade's own data.
  EXPECT_FALSE(Store()->HasKey("Coin"));
  EXPECT_FALSE(Store()->HasKey(SDKManager::kTotalRewardAdsCount));
  // Quitting is only a request, which is why the test can go on and check it.
  EXPECT_TRUE(engine::App::Get().QuitRequested());
}

// ------------------------------------------------------------------ daily advert views

class AdsLimitTest : public SdkFacadeTest {
 protected:
  // Watches one advert of the id to its end; the callback's answer.
  bool Watch(AdsID id) {
    // A callback that never arrives also reads as false. The tests that expect a refusal therefore
    // check Shown() as well.
    bool answer = false, called = false;
    Ads()->ShowAds(id, [&](bool ok) {
      answer = ok;
      called = true;
    });
    RunUntil([&] { return called; }, 10);
    return answer;
  }
  int Shown() const { return engine::sdk::AdManager::Instance().rewardedShown(); }
};

TEST_F(AdsLimitTest, ThreeADayTheFourthRefusedWithoutAskingAndTheNextDayThreeAgain) {
  for (int i = 0; i < 3; ++i) {
    // The limit is what is left, read before each advert: 3, then 2, then 1.
    EXPECT_EQ(Ads()->GetAdsLimit(AdsID::体力), 3 - i);
    EXPECT_TRUE(Watch(AdsID::体力)) << i;
  }
  EXPECT_FALSE(Watch(AdsID::体力));
  EXPECT_EQ(Shown(), 3) << "the fourth never reached the advert service";
  // Date() drops the time of day, so this is one minute past midnight on the next day, 2024-03-06.
  engine::Clock::SetFixed(StartTime().Date().AddDays(1).AddMinutes(1));
  EXPECT_EQ(Ads()->GetAdsLimit(AdsID::体力), 3);
  EXPECT_TRUE(Watch(AdsID::体力));
  EXPECT_EQ(Store()->GetInt("AdsLimit体力2024-03-05"), 0) << "yesterday's count stays with yesterday";
  // The saved number is the views left, not the views used: the new day began at 3 and one advert
  // leaves 2.
  EXPECT_EQ(Store()->GetInt("AdsLimit体力2024-03-06"), 2);
}

TEST_F(AdsLimitTest, AdvertEndingAfterMidnightUsesOneOfTheNewDaysViews) {
  // One second before midnight. Advancing by 2 gives 00:00:01 on 2024-03-06 while the advert,
  // which takes 3 frames, is still open.
  engine::Clock::SetFixed(engine::DateTime(2024, 3, 5, 23, 59, 59));
  Store()->SetInt("AdsLimit体力2024-03-05", 1);
  Script().advertFrames = 3;
  bool answer = false;
  Ads()->ShowAds(AdsID::体力, [&](bool ok) { answer = ok; });
  engine::Clock::Advance(2);  // midnight passes while it plays
  StepFrames(4);
  EXPECT_TRUE(answer);
  // The 1 saved for the old day stays, because the day is taken when the advert ends and not when
  // it starts.
  EXPECT_EQ(Store()->GetInt("AdsLimit体力2024-03-05"), 1);
  EXPECT_EQ(Ads()->GetAdsLimit(AdsID::体力), 2) << "today started at 3 and this advert took one";
}

TEST_F(AdsLimitTest, BattleAdvertNeverUsesUpItsViews) {
  // Five adverts are more than the row's 2 views, so the later ones pass only if no view is taken.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(Watch(AdsID::战斗速度4倍));
  EXPECT_EQ(Ads()->GetAdsLimit(AdsID::战斗速度4倍), 2);
  // The default of -1 tells a key that was never written from a stored 2.
  EXPECT_EQ(Store()->GetInt("AdsLimit战斗速度4倍2024-03-05", -1), 2) << "stored, unchanged";
}

TEST_F(AdsLimitTest, FailedAdvertAndIdWithoutARowChangeNothing) {
  Script().advertOutcome = engine::sdk::AdOutcome::Failed;
  EXPECT_FALSE(Watch(AdsID::体力));
  EXPECT_EQ(Ads()->GetAdsLimit(AdsID::体力), 3);
  // GetAdsLimit was called just before, so this also shows that reading the limit writes nothing
  // to the save.
  EXPECT_FALSE(Store()->HasKey("AdsLimit体力2024-03-05"));
  // g_ads has no row for 挖矿, which reads as no views left and is refused before the service is
  // asked. The single advert in Shown() is the failed one above.
  EXPECT_EQ(Ads()->GetAdsLimit(AdsID::挖矿), 0);
  EXPECT_FALSE(Watch(AdsID::挖矿));
  EXPECT_EQ(Shown(), 1);
}

TEST_F(AdsLimitTest, NoAdsCardGrantsOfflineYetUsesUpTheViewsAndSendsAddAdsTimesAfterTheCaller) {
  BuyNoAdsCard();
  Offline();
  std::vector<std::string> order;
  auto sub = EventManager::Register(EventID::AddAdsTimes,
                                    [&](int, const EventArgs&) { order.push_back("AddAdsTimes"); });
  Ads()->ShowAds(AdsID::体力, [&](bool ok) { order.push_back(ok ? "granted" : "refused"); });
  EventManager::UnRegister(sub);
  EXPECT_EQ(order, (std::vector<std::string>{"granted", "AddAdsTimes"}));
  // One of the 3 views is gone although no advert was shown.
  EXPECT_EQ(Ads()->GetAdsLimit(AdsID::体力), 2);
  EXPECT_EQ(SDK()->TotalRewardAdsCount(), 1);
  EXPECT_EQ(Shown(), 0);
}

// ------------------------------------------------------------------ purchases

class PurchaseTest : public SdkFacadeTest {
 protected:
  // Every IAPResultBeform / IAPResultAfter with its payload, and whether the
  // no-ads card was owned when each arrived.
  struct Heard {
    EventID event;
    bool success;
    MyIAPID id;
    bool noAds;
    bool operator==(const Heard&) const = default;
  };
  void Listen() {
    for (EventID e : {EventID::IAPResultBeform, EventID::IAPResultAfter})
      subs_.push_back(EventManager::Register(e, [this](int event, const EventArgs& args) {
        // The payload is the success flag, then the product. IsNoAds is read while the event is
        // being delivered, so each entry records whether the ownership mark was already saved at
        // that moment.
        heard.push_back(
            {static_cast<EventID>(event), *EventArg<bool>(args, 0), *EventArg<MyIAPID>(args, 1), IAP()->IsNoAds()});
      }));
  }
  void TearDown() override {
    // The handlers capture this fixture, so they go before the base teardown takes the game down.
    for (auto& s : subs_) EventManager::UnRegister(s);
    SdkFacadeTest::TearDown();
  }
  void Buy(MyIAPID id) {
    IAP()->Purchase(id);
    // The store's answer comes through frames, not from Purchase itself, so a result can be
    // checked only after stepping.
    StepFrames(2);
  }
  std::vector<Heard> heard;

 private:
  std::vector<EventSubscription> subs_;
};

TEST_F(PurchaseTest, FirstDiamondPackGivesItsDiamondsTwiceTheSecondOnlyItsRow) {
  Buy(MyIAPID::钻石1);
  Buy(MyIAPID::钻石1);
  ASSERT_EQ(granted.size(), 2u);
  // The bonus is a second entry of 60 diamonds in front of the coins, not one entry of 120. A
  // grant hook has to add up repeated names.
  EXPECT_EQ(granted[0].rewards, (std::vector<ProductReward>{{"钻石", 60}, {"钻石", 60}, {"金币", 500}}));
  EXPECT_EQ(granted[1].rewards, (std::vector<ProductReward>{{"钻石", 60}, {"金币", 500}}));
  EXPECT_TRUE(IAP()->IsPurchased(MyIAPID::钻石1));
}

TEST_F(PurchaseTest, SuccessIsAnnouncedInTwoStepsWithTheProductMarkedBetween) {
  Listen();
  Buy(MyIAPID::免广告卡);
  // The flag is false at the first event and true at the second, so listeners of IAPResultBeform
  // still see the state from before the purchase.
  EXPECT_EQ(heard, (std::vector<Heard>{{EventID::IAPResultBeform, true, MyIAPID::免广告卡, false},
                                       {EventID::IAPResultAfter, true, MyIAPID::免广告卡, true}}));
  ASSERT_EQ(granted.size(), 1u);
  // The card also gives 钻石, yet its 300 come once: the doubling seen for 钻石1 does not apply here.
  EXPECT_EQ(granted[0].rewards, (std::vector<ProductReward>{{"钻石", 300}}));
}

TEST_F(PurchaseTest, OverlayShowsUntilTheStoreAnswers) {
  Script().purchaseFrames = 2;
  IAP()->Purchase(MyIAPID::钻石1);
  // The answer is due after 2 frames, so the overlay is checked before any frame runs and again
  // after 3.
  EXPECT_TRUE(PurchasingShown());
  StepFrames(3);
  EXPECT_FALSE(PurchasingShown());
}

struct FailureCase {
  const char* name;
  engine::sdk::PurchaseOutcome outcome;
};
const FailureCase kFailures[] = {{"declined", engine::sdk::PurchaseOutcome::Failure},
                                 {"cancelled", engine::sdk::PurchaseOutcome::Cancel}};

class PurchaseFailureTest : public PurchaseTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PurchaseFailureTest, ReportsFalseGrantsAndStoresNothing) {
  Script().purchaseOutcome = GetParam().outcome;
  Listen();
  Buy(MyIAPID::钻石1);
  // A failure sends IAPResultAfter alone, with false; the first step belongs to successes.
  EXPECT_EQ(heard, (std::vector<Heard>{{EventID::IAPResultAfter, false, MyIAPID::钻石1, false}}));
  EXPECT_TRUE(granted.empty());
  EXPECT_FALSE(IAP()->IsPurchased(MyIAPID::钻石1));
  EXPECT_FALSE(PurchasingShown());
}

INSTANTIATE_TEST_SUITE_P(Sdk, PurchaseFailureTest, ::testing::ValuesIn(kFailures), testsupport::NameField{});

TEST_F(PurchaseTest, NonConsumableIsRefusedTheSecondTime) {
  Buy(MyIAPID::挖矿卡);
  // Listening starts after the first purchase, so its two events are not in heard and the list
  // must stay empty.
  Listen();
  engine::log::Capture logs;
  engine::sdk::BRIAPManager::Instance().PurchaseSuccess("p.mining", 1);  // the store reports it again
  EXPECT_EQ(logs.Count(engine::log::Level::Info, IAPManager::kNonConsumableAgain), 1);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(granted.size(), 1u);
}

TEST_F(PurchaseTest, AnswerForAnUnknownProductIsDropped) {
  Listen();
  engine::log::Capture logs;
  engine::sdk::BRIAPManager::Instance().PurchaseSuccess("p.unknown", 1);
  engine::sdk::BRIAPManager::Instance().PurchaseFailed("p.unknown");
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(granted.empty());
  // The success and the failure each leave one warning naming the product, which makes 2.
  EXPECT_EQ(logs.Count(engine::log::Level::Warning, "p.unknown"), 2);
}

TEST_F(PurchaseTest, PriceIsTheListPriceUntilTheStoreHasAnswered) {
  EXPECT_EQ(IAP()->GetPrice(MyIAPID::钻石1), "US$0.99") << "the instant store has initialised at start";
  // The game is booted again with a slower store. The delay has to be set between the reset and
  // Boot, because the store starts to initialise during the boot.
  GameEntry::ResetForTests();
  BeforeBoot();
  Script().initFrames = 2;
  Boot();
  // The two sources write the same amount differently: the list price as $0.99, the store's as
  // US$0.99. The prefix shows which one was used.
  EXPECT_EQ(GameEntry::IAP()->GetPrice(MyIAPID::钻石1), "$0.99");
  EXPECT_EQ(GameEntry::IAP()->GetPrice(MyIAPID::新人好礼), "$1.99");
  StepFrames(3);
  EXPECT_EQ(GameEntry::IAP()->GetPrice(MyIAPID::钻石1), "US$0.99");
}

TEST_F(PurchaseTest, CardFlagsReadTakenWithoutTheCardAndComeBackEachDay) {
  EXPECT_TRUE(IAP()->HasGetMiningReward()) << "no mining card: nothing to take";
  EXPECT_TRUE(IAP()->HasGetAdsFreeReward());
  EXPECT_TRUE(IAP()->HasGetGiftPackReward());
  // The free diamonds need no card, so this flag starts as not taken while the three card rewards
  // read as taken.
  EXPECT_FALSE(IAP()->HasGetFreeDiamond());
  Buy(MyIAPID::挖矿卡);
  EXPECT_FALSE(IAP()->HasGetMiningReward());
  IAP()->SetHasGetMiningReward(true);
  IAP()->SetHasGetFreeDiamond(true);
  EXPECT_TRUE(IAP()->HasGetMiningReward());
  EXPECT_TRUE(IAP()->HasGetFreeDiamond());
  // The same time on the next day: both marks lapse with the date, without anything clearing them.
  engine::Clock::SetFixed(StartTime().AddDays(1));
  EXPECT_FALSE(IAP()->HasGetMiningReward());
  EXPECT_FALSE(IAP()->HasGetFreeDiamond());
  IAP()->SetGiftPackTimes(3);
  EXPECT_EQ(Store()->GetInt("GiftPackTimes"), 3);
}

class RestoreTest : public PurchaseTest {
 protected:
  // The restore runs during the boot, so the script must list the card before then. The base call
  // comes first to have the tables and the grant hook in place.
  void BeforeBoot() override {
    PurchaseTest::BeforeBoot();
    // A new device: the store remembers the card, the save does not.
    Script().restorable = {"p.noads"};
  }
};

TEST_F(RestoreTest, StartRestoresNonConsumablesThroughTheWholeSuccessPath) {
  EXPECT_TRUE(IAP()->IsNoAds());
  // The grant was recorded during the boot, before the test body began, so the hook must already
  // have been set by then.
  ASSERT_EQ(granted.size(), 1u);
  EXPECT_EQ(granted[0].id, MyIAPID::免广告卡);
  EXPECT_FALSE(PurchasingShown());
  // The next start restores it again and it is refused as already owned.
  engine::log::Capture logs;
  engine::sdk::BRIAPManager::Instance().RestorePurchase();
  StepFrames(1);
  EXPECT_EQ(logs.Count(engine::log::Level::Info, IAPManager::kNonConsumableAgain), 1);
  EXPECT_EQ(granted.size(), 1u);
}

}  // namespace
