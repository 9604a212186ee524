/*
 * Drives the purchase, advert and analytics code through its public managers, with SdkScript
 * deciding each outcome and how many frames it takes. The managers' events and callbacks are
 * turned into strings by the fixture's Note, and the tests compare the whole list, so a missing,
 * extra or misplaced answer fails. Answers come either from the script, while the App is stepped
 * frame by frame, or from a FakePresenter whose stored callbacks the test calls itself. The App,
 * the managers and the runtime are shared singletons, so the fixture resets the App before and
 * after each test. Purchase tests call InitStore first unless the uninitialised state is what they
 * test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/sdk/sdk.h"
#include "support/test_support.h"

using namespace engine;
using namespace engine::sdk;

namespace {

// Stands in for the player at the overlay: keeps the answers for the test to give.
class FakePresenter : public OverlayPresenter {
 public:
  // Both kinds of request push into the one answers list, so an index into it counts purchases and
  // adverts together, in the order shown.
  void ShowPurchase(const PurchaseRequest& r, std::function<void(bool)> answer) override {
    purchases.push_back(r);
    answers.push_back(std::move(answer));
  }
  void ShowAdvert(const AdvertRequest& r, std::function<void(bool)> answer) override {
    adverts.push_back(r);
    answers.push_back(std::move(answer));
  }
  std::vector<PurchaseRequest> purchases;
  std::vector<AdvertRequest> adverts;
  std::vector<std::function<void(bool)>> answers;
};

class SdkTest : public ::testing::Test {
 protected:
  // Each store event becomes one string, so kind, product and quantity can be checked in one
  // comparison: one piece of com.ostrel.gems1 is noted as "success:com.ostrel.gems1x1".
  void SetUp() override {
    App::Get().Reset();
    auto& iap = BRIAPManager::Instance();
    iap.PurchaseSuccess += [this](const std::string& id, int n) { Note("success:" + id + "x" + std::to_string(n)); };
    iap.PurchaseFailed += [this](const std::string& id) { Note("failed:" + id); };
    iap.PurchasePending += [this](const std::string& id) { Note("pending:" + id); };
    iap.RestoreResult += [this](bool ok) { Note(ok ? "restored" : "restore failed"); };
  }
  void TearDown() override { App::Get().Reset(); }

  // Both vectors grow together, so inFrame[i] tells where events[i] arrived. Whoever clears one
  // has to clear the other, or the indexes no longer match.
  void Note(std::string what) {
    events.push_back(std::move(what));
    // Every answer reaches the game on the main thread inside the frame loop
    // (or inside the very call when told to answer at once).
    inFrame.push_back(App::Get().InFrame() && App::Get().CurrentPhase() == Phase::Update);
  }
  // Brings the store to its ready state and then wipes the notes, so a test sees just what it
  // causes itself. A failed ASSERT here leaves this helper but not the test that called it.
  void InitStore() {
    bool ready = false;
    BRIAPManager::Instance().Init({{"com.ostrel.noads", 1, 2.99f, "$2.99", "noads", 0, ""},
                                   {"com.ostrel.gems1", 0, 0.99f, "$0.99", "gems1", 0, ""}});
    BRIAPManager::Instance().InitSuccess += [&] { ready = true; };  // subscribed after Init, as the game does
    ASSERT_TRUE(App::Get().RunUntil([&] { return ready; }, 10));
    events.clear();
    inFrame.clear();
  }
  // Frames stepped until an event arrives (-1: none within 20).
  int FramesUntilEvent() {
    // The check comes before the tick, so an answer given inside the call itself counts as 0
    // frames, and one that arrives during the third tick returns 3.
    for (int f = 0; f <= 20; ++f) {
      if (!events.empty()) return f;
      App::Get().Tick(1.0f / 60);
    }
    return -1;
  }

  std::vector<std::string> events;
  std::vector<bool> inFrame;
};

const char* OutcomeName(PurchaseOutcome o) {
  switch (o) {
    case PurchaseOutcome::Success: return "Success";
    case PurchaseOutcome::Failure: return "Failure";
    case PurchaseOutcome::Cancel: return "Cancel";
    case PurchaseOutcome::Pending: return "Pending";
  }
  return "Unknown";
}
const char* OutcomeName(AdOutcome o) { return o == AdOutcome::Done ? "Done" : "Failed"; }

// One scripted purchase and what the game should hear. With frames at 0 the answer comes inside
// the Purchase call; reason is the text lastFailure must hold afterwards, empty for success and
// pending.
struct PurchaseCase {
  PurchaseOutcome outcome;
  int frames;
  const char* expected;
  const char* reason;
};

class SdkPurchaseTest : public SdkTest, public ::testing::WithParamInterface<PurchaseCase> {};

// The row for Cancel after 2 frames runs like this: Purchase returns with no event, the second
// tick notes "failed:com.ostrel.gems1", and lastFailure reads "cancelled". The game thus gets the
// same event for a decline and a cancel and can tell them apart by the reason.
TEST_P(SdkPurchaseTest, ScriptedPurchaseAnswersOnceAfterItsFrames) {
  const PurchaseCase c = GetParam();
  InitStore();
  SdkScript& script = SdkRuntime::Get().script();
  script.purchaseOutcome = c.outcome;
  script.purchaseFrames = c.frames;
  BRIAPManager::Instance().Purchase("com.ostrel.gems1");
  EXPECT_EQ(FramesUntilEvent(), c.frames);
  // Five more frames give a repeated answer time to show up; the exact comparison below would then
  // fail.
  App::Get().StepFrames(5);
  EXPECT_EQ(events, std::vector<std::string>{c.expected});
  // With 0 frames the note is made while the test calls Purchase, outside the frame loop, so false
  // is expected; a delayed answer must come in the Update phase.
  EXPECT_EQ(inFrame, std::vector<bool>{c.frames > 0});
  EXPECT_EQ(BRIAPManager::Instance().lastFailure(), c.reason);
  EXPECT_FALSE(BRIAPManager::Instance().IsPurchasing());
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, SdkPurchaseTest,
    ::testing::Values(PurchaseCase{PurchaseOutcome::Success, 0, "success:com.ostrel.gems1x1", ""},
                      PurchaseCase{PurchaseOutcome::Success, 3, "success:com.ostrel.gems1x1", ""},
                      PurchaseCase{PurchaseOutcome::Failure, 1, "failed:com.ostrel.gems1", "declined"},
                      PurchaseCase{PurchaseOutcome::Cancel, 2, "failed:com.ostrel.gems1", "cancelled"},
                      PurchaseCase{PurchaseOutcome::Pending, 1, "pending:com.ostrel.gems1", ""}),
    [](const auto& info) {
      // Builds names such as SuccessAfter3Frames. Parameter names must be unique within the suite,
      // and the two Success rows differ just by their frame count.
      return std::string(OutcomeName(info.param.outcome)) + "After" + std::to_string(info.param.frames) + "Frames";
    });

// Right after Init the product still shows the text it was given; the store's own text takes its
// place once the answer has come in, within two frames. An unknown id gives a null pointer, so
// callers have to check before reading desc.
TEST_F(SdkTest, StorePriceTextReplacesTheListPriceOnInit) {
  BRIAPManager::Instance().Init({{"com.ostrel.gems1", 0, 0.99f, "$0.99", "gems1", 0, ""}});
  EXPECT_EQ(BRIAPManager::Instance().GetIAPData("com.ostrel.gems1")->desc, "$0.99");
  App::Get().StepFrames(2);
  EXPECT_EQ(BRIAPManager::Instance().GetIAPData("com.ostrel.gems1")->desc, "US$0.99");
  EXPECT_EQ(BRIAPManager::Instance().GetIAPData("nope"), nullptr);
}

TEST_F(SdkTest, OverlayConfirmAndCancelDecideThePurchase) {
  InitStore();
  auto presenter = std::make_unique<FakePresenter>();
  // The runtime takes ownership on the next line, so this plain pointer is the test's way to reach
  // the requests and answers. It is valid as long as the runtime keeps that presenter.
  FakePresenter* p = presenter.get();
  SdkRuntime::Get().SetPresenter(std::move(presenter));
  auto& iap = BRIAPManager::Instance();
  iap.Purchase("com.ostrel.noads");
  ASSERT_EQ(p->purchases.size(), 1u);
  EXPECT_EQ(p->purchases[0].productId, "com.ostrel.noads");
  EXPECT_EQ(p->purchases[0].price, "US$2.99");
  App::Get().StepFrames(30);
  EXPECT_TRUE(events.empty());  // waits for the player
  // The player's answer takes effect inside this call: the event and the ownership are checked
  // without stepping another frame.
  p->answers[0](true);
  p->answers[0](false);  // a second answer is ignored
  EXPECT_EQ(events, std::vector<std::string>{"success:com.ostrel.noadsx1"});
  EXPECT_TRUE(iap.IsOwned("com.ostrel.noads"));
  iap.Purchase("com.ostrel.gems1");
  p->answers[1](false);
  EXPECT_EQ(events.back(), "failed:com.ostrel.gems1");
  EXPECT_EQ(iap.lastFailure(), "cancelled");
  EXPECT_FALSE(iap.IsOwned("com.ostrel.gems1"));
}

// Covers three refusals: before Init, for an id that is not in the catalogue, and while another
// purchase is running. Each is reported through PurchaseFailed, so a caller waiting for an event
// is not left hanging.
TEST_F(SdkTest, PurchasesThatCannotStartFail) {
  SdkRuntime::Get().script().SetAllFrames(0);
  auto& iap = BRIAPManager::Instance();
  log::Capture cap;
  iap.Purchase("com.ostrel.gems1");  // before init
  EXPECT_EQ(events, std::vector<std::string>{"failed:com.ostrel.gems1"});
  EXPECT_EQ(iap.lastFailure(), "not initialised");
  // With the script at 0 frames Init finishes inside the call. The next purchase therefore fails
  // for its unknown id and no longer for the missing Init, though no frame was stepped.
  iap.Init({{"com.ostrel.gems1", 0, 0.99f, "$0.99", "gems1", 0, ""}});
  events.clear();
  iap.Purchase("com.ostrel.unknown");
  EXPECT_EQ(iap.lastFailure(), "unknown product");
  // The delay keeps the first purchase open while the second is requested. With 0 frames the first
  // would be over already and the two would not overlap.
  SdkRuntime::Get().script().purchaseFrames = 2;
  iap.Purchase("com.ostrel.gems1");
  iap.Purchase("com.ostrel.gems1");  // a second one while the first is in flight
  App::Get().StepFrames(3);
  // The first purchase goes through; the second hears no.
  EXPECT_EQ(events, (std::vector<std::string>{"failed:com.ostrel.unknown", "success:com.ostrel.gems1x1",
                                              "failed:com.ostrel.gems1"}));
}

// A pending purchase is not finished: the first event says just that, and a second one follows
// when it is settled. CompletePending sends that second event at once, with no frame in between.
TEST_F(SdkTest, PendingPurchaseAnswersWhenSettled) {
  InitStore();
  SdkRuntime::Get().script().purchaseOutcome = PurchaseOutcome::Pending;
  auto& iap = BRIAPManager::Instance();
  iap.Purchase("com.ostrel.noads");
  App::Get().StepFrames(10);
  EXPECT_EQ(events, std::vector<std::string>{"pending:com.ostrel.noads"});
  EXPECT_TRUE(iap.IsPending("com.ostrel.noads"));
  iap.CompletePending("com.ostrel.noads", true);
  EXPECT_EQ(events.back(), "success:com.ostrel.noadsx1");
  EXPECT_FALSE(iap.IsPending("com.ostrel.noads"));
}

TEST_F(SdkTest, RestoreReplaysOwnedProductsThenReports) {
  InitStore();
  auto& iap = BRIAPManager::Instance();
  SdkRuntime::Get().script().purchaseFrames = 0;
  iap.Purchase("com.ostrel.noads");  // non-consumable: owned
  iap.Purchase("com.ostrel.gems1");  // consumable: not restored
  // Drops the notes of the two purchases, so a success seen from here on is a replay by the
  // restore.
  events.clear();
  SdkRuntime::Get().script().restorable = {"com.ostrel.bought.elsewhere"};
  iap.RestorePurchase();
  App::Get().StepFrames(2);
  // The scripted product from elsewhere comes first, then the one owned here, and the overall
  // result last. A game can therefore take "restored" as the end of the replay.
  EXPECT_EQ(events, (std::vector<std::string>{"success:com.ostrel.bought.elsewherex1", "success:com.ostrel.noadsx1",
                                              "restored"}));
  events.clear();
  // When the restore fails, noads is not replayed although it is still owned; the failure is the
  // one event.
  SdkRuntime::Get().script().restoreSucceeds = false;
  iap.RestorePurchase();
  App::Get().StepFrames(2);
  EXPECT_EQ(events, std::vector<std::string>{"restore failed"});
}

// One scripted advert. When ready is false the outcome is not used: the last row asks for Done and
// still expects "failed".
struct AdCase {
  bool ready;
  AdOutcome outcome;
  int frames;
  const char* expected;
};

class SdkAdvertTest : public SdkTest, public ::testing::WithParamInterface<AdCase> {};

TEST_P(SdkAdvertTest, CallsExactlyOneOfDoneAndFailed) {
  const AdCase c = GetParam();
  SdkScript& script = SdkRuntime::Get().script();
  script.rewardedReady = c.ready;
  script.advertOutcome = c.outcome;
  script.advertFrames = c.frames;
  auto& ads = AdManager::Instance();
  EXPECT_EQ(ads.IsRewardADReady(), c.ready);
  // Both callbacks leave a note, so calling both, or one of them twice, would give a second entry
  // and break the comparison with the single expected string.
  ads.ShowRewardAD(
      "energy", [this] { Note("done"); }, [this] { Note("failed"); });
  EXPECT_EQ(FramesUntilEvent(), c.frames);
  App::Get().StepFrames(5);
  EXPECT_EQ(events, std::vector<std::string>{c.expected});
  EXPECT_FALSE(ads.IsShowing());
}

INSTANTIATE_TEST_SUITE_P(Outcomes, SdkAdvertTest,
                         ::testing::Values(AdCase{true, AdOutcome::Done, 0, "done"},
                                           AdCase{true, AdOutcome::Done, 4, "done"},
                                           AdCase{true, AdOutcome::Failed, 2, "failed"},
                                           AdCase{false, AdOutcome::Done, 1, "failed"}),
                         [](const auto& info) {
                           // The prefix keeps the row without a ready advert apart, as
                           // NotReadyDoneAfter1Frames.
                           return std::string(info.param.ready ? "" : "NotReady") + OutcomeName(info.param.outcome) +
                                  "After" + std::to_string(info.param.frames) + "Frames";
                         });

TEST_F(SdkTest, ScriptedAdvertOutcomesAnswerInTurnThenTheDefault) {
  SdkScript& script = SdkRuntime::Get().script();
  // At 0 frames each advert ends inside its own call. Otherwise the loop's next request would meet
  // one still showing and be refused.
  script.advertFrames = 0;
  script.advertOutcome = AdOutcome::Done;
  script.advertOutcomes = {AdOutcome::Failed, AdOutcome::Done, AdOutcome::Failed};
  auto& ads = AdManager::Instance();
  for (int i = 0; i < 5; ++i)
    ads.ShowRewardAD(
        "revive", [this] { Note("done"); }, [this] { Note("failed"); });
  // The first three shows use up the queue in order: failed, done, failed. The last two find it
  // empty and fall back to advertOutcome, which is Done.
  EXPECT_EQ(events, (std::vector<std::string>{"failed", "done", "failed", "done", "done"}));
  EXPECT_TRUE(script.advertOutcomes.empty());
}

TEST_F(SdkTest, AdvertOverlayDoneOrSkippedAndNoOverlap) {
  auto presenter = std::make_unique<FakePresenter>();
  FakePresenter* p = presenter.get();
  SdkRuntime::Get().SetPresenter(std::move(presenter));
  // Makes the refusal of the overlapping interstitial arrive inside its call, so "failed2" can be
  // checked without stepping.
  SdkRuntime::Get().script().advertFrames = 0;
  auto& ads = AdManager::Instance();
  ads.ShowRewardAD(
      "revive", [this] { Note("done1"); }, [this] { Note("failed1"); });
  ASSERT_EQ(p->adverts.size(), 1u);
  EXPECT_TRUE(p->adverts[0].rewarded);
  EXPECT_EQ(p->adverts[0].placement, "revive");
  EXPECT_FALSE(ads.IsRewardADReady());  // one at a time
  ads.ShowInterstitialAD(
      "", [this] { Note("done2"); }, [this] { Note("failed2"); });
  EXPECT_EQ(events, std::vector<std::string>{"failed2"});
  p->answers[0](false);  // the player skipped it
  EXPECT_EQ(events, (std::vector<std::string>{"failed2", "failed1"}));
  ads.ShowRewardAD(
      "revive", [this] { Note("done3"); }, [this] { Note("failed3"); });
  // Index 1 and not 2, because the refused interstitial did not reach the presenter and left no
  // answer behind.
  p->answers[1](true);
  EXPECT_EQ(events.back(), "done3");
  // Counts adverts that were opened, whether or not they were watched to the end: the skipped
  // first one and the finished second one.
  EXPECT_EQ(ads.rewardedShown(), 2);
}

TEST_F(SdkTest, AnalyticsAppendsOneJsonLinePerEvent) {
  const testsupport::TempFolder tmp;
  const std::string path = (tmp / "analytics.jsonl").string();
  SDKBundle::SetLogPath(path);
  SDKBundle::LevelTotalEvent();
  SDKBundle::TrackCustomEvent("章节胜利", {3, "关卡", 2.5});
  SDKBundle::TrackCustomEvent("打开GM界面");
  SDKBundle::TrackCustomEvent(std::string("bad\xff"
                                          "name"),
                              {true});  // invalid UTF-8 must not throw
  std::ifstream in(path);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) {
    // With exceptions off a bad line comes back as a discarded value, so the assertion can print
    // the line instead of the test ending in a throw.
    auto j = nlohmann::json::parse(line, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << line;
    lines.push_back(j);
  }
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["event"], "level_total");
  EXPECT_EQ(lines[1]["event"], "custom");
  EXPECT_EQ(lines[1]["name"], "章节胜利");
  EXPECT_EQ(lines[1]["values"], nlohmann::json::parse(R"([3, "关卡", 2.5])"));
  // An event sent without values still carries the field, as an empty array, so readers of the log
  // need no special case.
  EXPECT_EQ(lines[2]["values"], nlohmann::json::array());
  for (size_t i = 0; i < lines.size(); ++i) {
    // Numbering starts at 1 and runs across both kinds of event, so the four lines carry 1 to 4.
    EXPECT_EQ(lines[i]["seq"], i + 1);
    EXPECT_TRUE(lines[i]["time"].is_string());
  }
  EXPECT_EQ(SDKBundle::Recent().size(), 4u);
  EXPECT_EQ(SDKBundle::Recent()[1].name, "章节胜利");
  // The log path is static state that outlives this test, while the folder it points into belongs
  // to the test.
  SDKBundle::SetLogPath({});
}

TEST_F(SdkTest, ResetDropsAnswersStillOnTheirWay) {
  InitStore();
  SdkRuntime::Get().script().purchaseFrames = 3;
  BRIAPManager::Instance().Purchase("com.ostrel.gems1");
  App::Get().Reset();
  // Steps past the third frame, when the answer was due. The empty queue checked below shows that
  // it was dropped and is not just late.
  App::Get().StepFrames(5);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(SdkRuntime::Get().PendingCount(), 0u);
}

}  // namespace
