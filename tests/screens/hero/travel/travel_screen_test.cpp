// The travel screen: the multiple sets the energy a trip costs and is
// stepped within its ends; a trip with too little energy opens the energy
// offer and counts nothing; a paid trip plays every day of the first chapter
// in its feed, grants each reward once as it comes and hands the merged
// list to the settlement, which comes back to the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/localization/localization_text.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/levels/level_data.h"
#include "data/managers/level_manager.h"
#include "data/tables/collection_tables.h"
#include "engine/core/random.h"
#include "engine/sdk/analytics.h"
#include "engine/ui/graphic.h"
#include "run/events/ui_level_event_info.h"
#include "run/settlement/ui_settlement.h"
#include "screens/hero/travel/ui_travel.h"
#include "support/panel_fixture.h"
#include "tests/screens/screens_test_helpers.h"
#include "support/stand_in_panel.h"
#include "support/test_support.h"

namespace {

using namespace Ostrel;
using screenstest::kFps;

// A trip of the first chapter, mini-games and all, ends well within this.
constexpr int kTripFrames = 240 * kFps;

std::string Localized(std::string_view key) { return UtilExtension::AsLocalization(key); }
std::string DayHeader(int day) {
  std::string text = Localized("天x");
  text.replace(text.find("XX"), 2, std::to_string(day));
  return text;
}

// The values data point 20 went out with, oldest first.
std::vector<nlohmann::json> TripsSent() {
  std::vector<nlohmann::json> values;
  const std::string name = GameEntry::Data()->GetDataPointData(DataPointID::游历次数)->Name;
  for (const auto& r : engine::sdk::SDKBundle::Recent())
    if (r.kind == "custom" && r.name == name && r.values.size() == 2 && r.values[0] == "倍数")
      values.push_back(r.values[1]);
  return values;
}

// The deeds counted so far towards each album achievement of the trips.
std::map<std::string, int> TripDeeds() {
  std::map<std::string, int> deeds;
  for (CollectionAchievementData& a : GameEntry::Data()->GetAllCollectionAchievementData())
    if (a.AchievementID() == CollectionAchievement::游历)
      deeds[a.ID] = a.CurLimit() * a.TargetCount + a.CurCompleteCount();
  return deeds;
}

bool Grey(MyButton* button) {
  return button->targetGraphic() && button->targetGraphic()->material() != engine::gfx::Material::Normal;
}

class TravelScreenTest : public testsupport::PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    engine::sdk::SDKBundle::Reset();
  }

  // Opened and popped in, its bottom panel in place.
  UITravel* OpenTravel() {
    UITravel* t = Open<UITravel>(UILevel::PopUI);
    StepSeconds(1);
    return t;
  }
  static DataManager& Data() { return *GameEntry::Data(); }
  static int Coins() { return Data().GetRewardCount(RewardID::金币); }

  // What the feed showed of one card, read when it first appeared.
  struct Seen {
    bool header;
    std::string day, message;
  };
  // Plays the started trip until its settlement opens; the cards seen, in
  // the order they came, and the gold counter's values.
  UISettlement* PlayTrip(UITravel* t, std::vector<Seen>* cards = nullptr, std::set<std::string>* golds = nullptr) {
    std::set<const UILevelEventInfo*> known;
    const bool ended = RunUntil(
        [&] {
          for (UILevelEventInfo* card : t->_items)
            if (known.insert(card).second && cards)
              cards->push_back({card->objDay->activeSelf(), card->txtDay->text(), card->Message()});
          if (golds) golds->insert(t->txtGold->text());
          return Panel<UISettlement>() != nullptr;
        },
        kTripFrames);
    EXPECT_TRUE(ended) << "the trip never reached its settlement";
    return Panel<UISettlement>();
  }

  testsupport::StandIn<PanelID::UIBuyEnergy> buyEnergy_;
};

TEST_F(TravelScreenTest, TooLittleEnergyShowsTheCostInDangerAndAStartOpensTheEnergyOffer) {
  Data().SetCurEnergy(5);
  UITravel* t = OpenTravel();
  EXPECT_EQ(t->multiple, 1);
  EXPECT_EQ(t->txtEnergy->text(), "-5");

  Data().SetCurEnergy(4);
  EventManager::Send(EventID::RefreshDataUI);
  EXPECT_EQ(t->txtEnergy->text(), ColorHelper::ToColorText("-5", ColorHelper::EColorType::DangerousText));
  const auto deeds = TripDeeds();
  ASSERT_TRUE(Click("UIRoot/PopUI/UITravel/Bg/BottomArea/Bottom/btnStart"));
  EXPECT_EQ(buyEnergy_.Openings(), 1) << "the energy offer opens";
  EXPECT_FALSE(t->_isDoing);
  EXPECT_FALSE(t->Doing->activeSelf());
  EXPECT_EQ(Data().CurEnergy(), 4);
  EXPECT_TRUE(TripsSent().empty()) << "no data point";
  EXPECT_EQ(TripDeeds(), deeds) << "no achievement";
  StepSeconds(2);
  EXPECT_TRUE(t->_items.empty()) << "no trip";
}

// One tap of + or - and what the screen shows after it.
struct Step {
  bool add;
  int multiple;
  int bubble;  // the SpRewardBg entry the tap puts on the bubble; -1: it leaves the bubble be
  bool addGrey, reduceGrey;
};

TEST_F(TravelScreenTest, TheMultipleStepsWithinItsEndsAndTheBubbleChangesOnlyAtTwentyAndOnAStepDown) {
  Data().SetCurEnergy(100);
  UITravel* t = OpenTravel();
  // The bottom panel has slid in and the bubble tells the multiple for two seconds.
  EXPECT_FLOAT_EQ(t->Bottom->anchoredPosition().y, 0);
  StepSeconds(0.5);
  EXPECT_NEAR(t->imgAllReward->transform()->localScale().x, 1, 1e-3);
  StepSeconds(2);
  EXPECT_NEAR(t->imgAllReward->transform()->localScale().x, 0, 1e-3);
  EXPECT_TRUE(Grey(t->btnReduce)) << "at 1 there is nothing to reduce";
  EXPECT_FALSE(Grey(t->btnAdd));
  const Step steps[] = {
      {true, 2, -1, false, false}, {true, 5, -1, false, false}, {true, 10, -1, false, false},
      {true, 20, 1, true, false},  {true, 20, -1, true, false}, {false, 10, 0, false, false},
      {false, 5, 0, false, false}, {false, 2, 0, false, false}, {false, 1, 0, false, true},
      {false, 1, -1, false, true}, {true, 2, -1, false, false},
  };
  for (const Step& s : steps) {
    const std::string at = std::string(s.add ? "+" : "-") + " to " + std::to_string(s.multiple);
    // A sprite no tap set stays as it was.
    t->imgAllReward->set_sprite(nullptr);
    ASSERT_TRUE(Click(std::string("UIRoot/PopUI/UITravel/Bg/BottomArea/Bottom/") + (s.add ? "btnAdd" : "btnReduce")))
        << at;
    EXPECT_EQ(t->multiple, s.multiple) << at;
    EXPECT_EQ(t->imgAllReward->sprite(), s.bubble < 0 ? nullptr : t->SpRewardBg[static_cast<std::size_t>(s.bubble)])
        << at;
    EXPECT_EQ(Grey(t->btnAdd), s.addGrey) << at;
    EXPECT_EQ(Grey(t->btnReduce), s.reduceGrey) << at;
    EXPECT_EQ(t->txtEnergy->text(), "-" + std::to_string(5 * s.multiple)) << at;
    EXPECT_EQ(t->txtRewardMultiple->text(), "X" + std::to_string(s.multiple)) << at;
    EXPECT_NE(t->txtRewardDes->text().find(std::to_string(s.multiple)), std::string::npos) << at;
  }
}

TEST_F(TravelScreenTest, ATripPlaysTheChaptersDaysGrantsEachRewardOnceAndSettlesTheMergedList) {
  GameEntry::Level()->SetPassedLevel(3);
  const LevelData& shown = GameEntry::Level()->LevelDatas[2];
  const int days = static_cast<int>(GameEntry::Level()->LevelDatas[0].Days.size());
  Data().SetCurEnergy(30);
  UITravel* t = OpenTravel();
  ASSERT_TRUE(Click("UIRoot/PopUI/UITravel/Bg/BottomArea/Bottom/btnAdd"));
  ASSERT_EQ(t->multiple, 2);
  const auto deeds = TripDeeds();
  const int coins = Coins();
  std::map<std::string, int> wallet;
  for (const auto& kind : {RewardID::金币, RewardID::钻石, RewardID::青铜宝箱, RewardID::白银宝箱})
    wallet[std::string(IdName(kind))] = Data().GetRewardCount(kind);

  ASSERT_TRUE(Click("UIRoot/PopUI/UITravel/Bg/BottomArea/Bottom/btnStart"));
  EXPECT_EQ(Data().CurEnergy(), 20) << "five energy a unit of multiple";
  EXPECT_TRUE(t->_isDoing);
  EXPECT_TRUE(t->Doing->activeSelf());
  StepSeconds(0.5);
  EXPECT_EQ(t->txtStart->Key, "游历中");
  EXPECT_NEAR(t->btnBack->transform()->localScale().x, 0, 1e-4) << "no way back while travelling";
  EXPECT_FALSE(t->ClosesOnBack()) << "nor by the device's back";

  // A second start while travelling does nothing.
  t->OnStartClick();
  EXPECT_EQ(Data().CurEnergy(), 20);
  EXPECT_EQ(TripsSent().size(), 1u);

  std::vector<Seen> cards;
  std::set<std::string> golds;
  UISettlement* settlement = PlayTrip(t, &cards, &golds);
  ASSERT_NE(settlement, nullptr);

  // The feed: day 1 with the story of the shown chapter, then days 2 on of the first chapter.
  ASSERT_FALSE(cards.empty());
  EXPECT_TRUE(cards[0].header);
  EXPECT_EQ(cards[0].day, DayHeader(1));
  EXPECT_EQ(cards[0].message, Localized(shown.Days[0].StoryKey));
  ASSERT_NE(shown.Days[0].StoryKey, GameEntry::Level()->LevelDatas[0].Days[0].StoryKey) << "a chapter of its own";
  std::vector<std::string> headers;
  for (const Seen& c : cards)
    if (c.header) headers.push_back(c.day);
  ASSERT_EQ(static_cast<int>(headers.size()), days);
  for (int d = 1; d <= days; ++d) EXPECT_EQ(headers[static_cast<std::size_t>(d - 1)], DayHeader(d));

  // The settlement: one entry per kind, each already in the wallet once.
  const UISettlementData& record = *settlement->Data();
  EXPECT_TRUE(record.IsTravel);
  EXPECT_TRUE(record.IsWin);
  EXPECT_EQ(record.AdventureDay, 60);
  EXPECT_EQ(record.HistoryMaxAdventure, 60);
  EXPECT_EQ(record.Level, GameEntry::Level()->PassedLevel() + 1);
  std::set<std::string> kinds;
  int tripCoins = 0;
  for (const auto& reward : record.Rewards) {
    ASSERT_NE(reward, nullptr);
    EXPECT_TRUE(kinds.insert(reward->ID).second) << reward->ID << " twice";
    if (reward->ID == "金币") tripCoins = reward->Reward;
    if (auto it = wallet.find(reward->ID); it != wallet.end()) {
      EXPECT_EQ(Data().GetRewardCount(*ParseId<RewardID>(reward->ID)) - it->second, reward->Reward) << reward->ID;
    }
  }
  EXPECT_GT(tripCoins, 0) << "a chapter of fights brings coins";
  EXPECT_EQ(Coins() - coins, tripCoins) << "granted during the trip, once";
  EXPECT_EQ(t->Coin(), tripCoins);

  // The counts of the trip and the screen back at rest.
  EXPECT_EQ(TripsSent(), std::vector<nlohmann::json>{2});
  for (const auto& [id, before] : deeds) EXPECT_EQ(TripDeeds()[id], before + 2) << id;
  EXPECT_TRUE(golds.count(UtilExtension::int2String(tripCoins))) << "the counter showed the trip's coins";
  EXPECT_EQ(t->txtGold->text(), "0");
  EXPECT_FALSE(t->_isDoing);
  EXPECT_TRUE(t->_items.empty());
  EXPECT_EQ(t->txtStart->Key, "游历");
  EXPECT_FLOAT_EQ(t->Click->localPosition().y, UITravel::kFaceRestY);
  EXPECT_TRUE(t->ClosesOnBack());

  // Its "back" closes only the settlement.
  StepSeconds(3);
  EXPECT_EQ(settlement->HomeText->text(), Localized("返回"));
  settlement->OnHomeClick();
  ASSERT_TRUE(RunUntil([this] { return Panel<UISettlement>() == nullptr; }, 3 * kFps));
  EXPECT_EQ(Panel<UITravel>(), t);
  EXPECT_TRUE(t->IsShow());
}

TEST_F(TravelScreenTest, OverManyTripsEachMiniGameStartsAtMostTwiceAndNeitherOnceThreeHavePlayed) {
  // Lucky days only, so that big wins come often enough to reach the limits.
  for (DailyData& day : GameEntry::Level()->LevelDatas[0].Days) day.Types = {LevelEventType::Lucky};
  Data().SetCurEnergy(1000);
  UITravel* t = OpenTravel();
  int most = 0;
  for (int trip = 0; trip < 3; ++trip) {
    engine::Random::Seed(kSeed + static_cast<std::uint64_t>(trip));
    t->OnStartClick();
    ASSERT_TRUE(t->_isDoing) << "trip " << trip;
    int lucky = 0, dig = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
          lucky = std::max(lucky, t->_luckyWheelTimes);
          dig = std::max(dig, t->_digTimes);
          return Panel<UISettlement>() != nullptr;
        },
        kTripFrames))
        << "trip " << trip;
    EXPECT_LE(lucky, 2) << "trip " << trip;
    EXPECT_LE(dig, 2) << "trip " << trip;
    EXPECT_LE(lucky + dig, 3) << "trip " << trip;
    most = std::max(most, lucky + dig);
    GameEntry::UI()->CloseUI(Panel<UISettlement>());
    StepFrames(2);
  }
  EXPECT_GE(most, 3) << "the limits were reached";
}

TEST_F(TravelScreenTest, TheFirstOpeningKeepsItsZeroCoinsAndATripStartsFromANewList) {
  Data().SetCurEnergy(10);
  UITravel* t = Open<UITravel>(UILevel::PopUI);
  EXPECT_TRUE(t->_rewardDatas.empty());
  StepSeconds(1);
  ASSERT_EQ(t->_rewardDatas.size(), 1u) << "the opening's zero coins are merged into the list there from the start";
  EXPECT_EQ(t->_rewardDatas[0]->ID, "金币");
  EXPECT_EQ(t->Coin(), 0);
  EXPECT_EQ(t->txtGold->text(), "0");
  t->OnStartClick();
  StepSeconds(0.3);
  ASSERT_TRUE(t->_isDoing);
  EXPECT_TRUE(t->_rewardDatas.empty()) << "the trip starts a list of its own";
}

TEST_F(TravelScreenTest, TheIdleIncomeButtonOpensTheIdlePopUpByName) {
  testsupport::StandIn<PanelID::UIIdleReward> idle;
  UITravel* t = OpenTravel();
  ASSERT_TRUE(Click("UIRoot/PopUI/UITravel/Bg/Scene/btnIdleIncome"));
  EXPECT_EQ(idle.Openings(), 1);
  ASSERT_NE(idle.Open(), nullptr);
  EXPECT_EQ(idle.Open()->Level(), UILevel::PopUI);
  EXPECT_EQ(idle.Open()->Record, nullptr) << "without data";
  EXPECT_TRUE(t->IsShow()) << "the travel screen stays under it";
}

TEST_F(TravelScreenTest, ClosedMidTripItsCardsGoBackToThePoolAndNothingLaterReachesIt) {
  Data().SetCurEnergy(10);
  UITravel* t = OpenTravel();
  t->OnStartClick();
  ASSERT_TRUE(RunUntil([t] { return t->_items.size() >= 3; }, 30 * kFps));
  const std::vector<UILevelEventInfo*> cards = t->_items;
  GameEntry::UI()->CloseAllPopUI();
  StepFrames(2);
  ASSERT_EQ(Panel<UITravel>(), nullptr);
  for (UILevelEventInfo* card : cards) EXPECT_FALSE(card->IsActive) << "recycled with the screen";
  // Whatever was under way (a reward on its way, a mini-game's result) finds no screen.
  StepSeconds(10);
  EXPECT_EQ(Panel<UISettlement>(), nullptr);
}

}  // namespace
