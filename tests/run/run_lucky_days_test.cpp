// Lucky days of the run screen: each outcome's banner and the moment input
// comes back, the rule for big-win mini-games, and a mini-game's reward
// reaching the wallet once through the big-win card.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/ui/ui_manager.h"
#include "data/data_manager.h"
#include "data/tables/collection_tables.h"
#include "engine/app/app.h"
#include "engine/audio/audio.h"
#include "engine/scene/rect_transform.h"
#include "run/events/event_button.h"
#include "run/events/ui_level_event_info.h"
#include "run/minigames/ui_adv_lucky_treasure.h"
#include "run/minigames/ui_adv_treasure_dig.h"
#include "run_fixture.h"

namespace runtest {
namespace {

// Each test here first installs its own roll through the static UIBattleScene::SetLuckyRoll and
// then calls PlayToTheLuckyDay, since the roll must be in place before the day is played. A
// replacement roll has two duties: it sets rolled, the flag PlayToTheLuckyDay waits for, and it
// returns the number of the outcome whose banner the run then plays. Sounds go to a recording
// backend, so a test can count them by name.
class LuckyDayTest : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    auto backend = std::make_unique<engine::RecordingAudioBackend>();
    // The plain pointer has to be taken before the move, which leaves backend empty. Audio owns
    // the recorder from then on.
    rec = backend.get();
    engine::Audio::Get().SetBackend(std::move(backend));
  }
  void TearDown() override {
    // The roll is static and outlives the fixture, while the lambdas the tests install capture
    // this test object or its locals. Left in place, it would point the next run at an object that
    // is gone.
    UIBattleScene::SetLuckyRoll(nullptr);
    engine::Audio::Get().SetBackend(nullptr);
    RunFixture::TearDown();
  }

  // A run whose second day is lucky; the lucky day is played once the first has been told.
  UIBattleScene* PlayToTheLuckyDay() {
    // The lucky day stands in the middle, so the run has a day to go on to and NextDay can show
    // again once the outcome is over.
    MakeLevel(1, {{LevelEventType::Story}, {LevelEventType::Lucky}, {LevelEventType::Story}});
    UIBattleScene* s = Open(1);
    // ASSERT macros need a function that returns void, so a failed opening is handed back as null
    // and each caller asserts on it.
    if (!s) return nullptr;
    // The first day's story card settles first.
    StepFixedSeconds(1);
    EXPECT_TRUE(RunFor([s] { return s->m_HandleAble && s->NextDay->IsShow(); }, 3));
    s->OnNextDayClick();
    // The wait ends as soon as the roll has happened, so the seconds a test steps afterwards count
    // from the roll and not from the press.
    EXPECT_TRUE(RunFor([this] { return rolled; }, 3)) << "the lucky day is rolled";
    return s;
  }

  void RollAlways(int outcome) {
    // This bypasses the card's own probability table. The counts and the big-win action are
    // ignored too, so outcome 3 plays its banner without a mini-game or a reward. outcome is
    // captured by value because the roll runs after RollAlways has returned.
    UIBattleScene::SetLuckyRoll(
        [this, outcome](UILevelEventInfo& card, int day, int, int, UIBattleScene::BigWinAction) {
          card.ShowMsgInfo(day, "roll", 1);
          rolled = true;
          rolledDay = day;
          rolledCard = &card;
          return outcome;
        });
  }

  // Not owned: it points into the backend handed to Audio in SetUp, and must not be used once
  // TearDown has replaced that backend.
  engine::RecordingAudioBackend* rec = nullptr;
  bool rolled = false;
  int rolledDay = 0;
  // Set only by RollAlways; a test that installs another roll finds it null.
  UILevelEventInfo* rolledCard = nullptr;
};

// One outcome with the window in which input comes back. Both times are seconds since the roll:
// input is still locked at lockedAt and free at unlockedAt. outcome is also the index into the
// banner and stamp arrays of the test.
struct OutcomeCase {
  const char* name;
  int outcome;
  const char* sound;  // empty: none
  double lockedAt, unlockedAt;
};

// GoogleTest finds this overload by the parameter's namespace and prints the case's name on a
// failure instead of its raw bytes.
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

class LuckyOutcomeTest : public LuckyDayTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(LuckyOutcomeTest, TheBannerPlaysAndItsEndUnlocksInput) {
  const OutcomeCase& c = GetParam();
  RollAlways(c.outcome);
  UIBattleScene* s = PlayToTheLuckyDay();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(rolledDay, 2);
  EXPECT_EQ(s->CurDay, 3) << "the day is counted at the roll";
  // Indexed by outcome. Slot 0 is null because a normal day has no banner, which is why the banner
  // checks are conditional.
  engine::GameObject* banners[] = {nullptr, s->imgBadLuck, s->imgMinorWin, s->imgBigWin};
  engine::GameObject* banner = banners[c.outcome];
  if (banner) {
    EXPECT_TRUE(banner->activeSelf());
  }

  StepFixedSeconds(c.lockedAt);
  EXPECT_FALSE(s->m_HandleAble);
  // Only the difference is stepped, as time has already moved to lockedAt. For bad luck that is
  // 1.1 s and then 0.3 s, 1.4 s after the roll in all.
  StepFixedSeconds(c.unlockedAt - c.lockedAt);
  EXPECT_TRUE(s->m_HandleAble);
  EXPECT_TRUE(s->NextDay->IsShow());
  // All three sounds are counted in each case, so a sound belonging to another outcome fails as
  // well. The loop variable is a string_view, which makes the comparison one of characters and not
  // of pointers.
  for (std::string_view sound : {"YX_BadLuck", "YX_MinorWin", "YX_BigWin"})
    EXPECT_EQ(rec->Count("PlaySound", sound), sound == c.sound ? 1 : 0) << sound;
  if (banner) {
    EXPECT_FLOAT_EQ(banner->transform()->localScale().x, 0) << "the banner has landed on its card";
  }
  // The stamp of the outcome shows on the card, and only that one.
  ASSERT_NE(rolledCard, nullptr);
  engine::RectTransform* stamps[] = {nullptr, rolledCard->transBadLuck, rolledCard->transMinorWin,
                                     rolledCard->transBigWin};
  for (int i = 1; i < 4; ++i) EXPECT_FLOAT_EQ(stamps[i]->localScale().x, i == c.outcome ? 1 : 0) << "stamp " << i;
}

INSTANTIATE_TEST_SUITE_P(Outcomes, LuckyOutcomeTest,
                         ::testing::Values(OutcomeCase{"normal", 0, "", 0.4, 0.6},
                                           OutcomeCase{"bad_luck", 1, "YX_BadLuck", 1.1, 1.4},
                                           OutcomeCase{"minor_win", 2, "YX_MinorWin", 1.1, 1.4},
                                           OutcomeCase{"big_win", 3, "YX_BigWin", 1.1, 1.4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LuckyDayTest, TheLuckyTreasureRewardReachesTheWalletOnce) {
  UIBattleScene::SetLuckyRoll([this](UILevelEventInfo& card, int day, int, int, UIBattleScene::BigWinAction bigWin) {
    card.ShowMsgInfo(day, "big win", 1);
    rolled = true;
    auto record = std::make_shared<UIAdvLuckyTreasureData>();
    // bigWin is copied into the callback because the machine reports long after this roll has
    // returned and its parameter is gone. The 1 makes the run count a lucky treasure; the dig test
    // passes 2.
    record->CallBack = [bigWin](std::shared_ptr<RewardData> reward) { bigWin(std::move(reward), 1); };
    GameEntry::UI()->OpenUI<UIAdvLuckyTreasure>(UILevel::PopUI, record);
    return 3;
  });
  const int before = GameEntry::Data()->GetRewardCount(RewardID::金币);
  UIBattleScene* s = PlayToTheLuckyDay();
  ASSERT_NE(s, nullptr);
  UIAdvLuckyTreasure* machine = GameEntry::UI()->GetUI<UIAdvLuckyTreasure>();
  ASSERT_NE(machine, nullptr);
  double won = 0;
  ASSERT_TRUE(RunFor(
      [&] {
        // The panel is looked up before machine is read, since the pointer is no longer valid once
        // the panel has closed. won therefore keeps the last amount seen while the machine was
        // open.
        if (!GameEntry::UI()->GetUI<UIAdvLuckyTreasure>()) return true;
        won = machine->goldCount;
        return false;
      },
      30));
  StepFixedSeconds(1);
  ASSERT_GT(won, 0);
  // The wallet takes whole coins, so the fraction is cut off. A second payment would make the
  // difference 2 × won and fail here.
  EXPECT_EQ(GameEntry::Data()->GetRewardCount(RewardID::金币), before + static_cast<int>(won));
  EXPECT_EQ(s->_luckyTimes, 1);
  EXPECT_EQ(s->_digTimes, 0);
  ASSERT_FALSE(s->_infoItems.empty());
  EXPECT_NE(s->_infoItems.back()->Message().find(UtilExtension::AsLocalization("你开启了幸运宝藏")), std::string::npos);
  for (const auto& reward : s->TotalRewards) EXPECT_NE(reward->ID, "金币") << "never in the run's totals";
}

TEST_F(LuckyDayTest, TheDigWaitsForThePlayerInTheRunAndCountsOnce) {
  UIBattleScene::SetLuckyRoll([this](UILevelEventInfo& card, int day, int, int, UIBattleScene::BigWinAction bigWin) {
    card.ShowMsgInfo(day, "big win", 1);
    rolled = true;
    auto record = std::make_shared<UIAdvTreasureDigData>();
    record->CallBack = [bigWin](std::shared_ptr<RewardData> reward) { bigWin(std::move(reward), 2); };
    GameEntry::UI()->OpenUI<UIAdvTreasureDig>(UILevel::PopUI, record);
    return 3;
  });
  const int before = GameEntry::Data()->GetRewardCount(RewardID::金币);
  UIBattleScene* s = PlayToTheLuckyDay();
  ASSERT_NE(s, nullptr);
  UIAdvTreasureDig* dig = GameEntry::UI()->GetUI<UIAdvTreasureDig>();
  ASSERT_NE(dig, nullptr);
  StepFixedSeconds(3);
  EXPECT_FALSE(dig->_inRun) << "no automatic player inside a run";
  // Read before any card is turned, because the panel that holds the array is closed by the time
  // the wallet is checked.
  const int prize = dig->rewardArrays[static_cast<std::size_t>(UIAdvTreasureDig::EFlopItemType::Gold)];
  for (auto* card : dig->flopItems)
    if (card->Type() == UIAdvTreasureDig::EFlopItemType::Gold) card->ButtonInvoke();
  ASSERT_TRUE(RunFor([] { return !GameEntry::UI()->GetUI<UIAdvTreasureDig>(); }, 10));
  StepFixedSeconds(1);
  EXPECT_EQ(GameEntry::Data()->GetRewardCount(RewardID::金币), before + prize);
  EXPECT_EQ(s->_digTimes, 1);
  EXPECT_EQ(s->_luckyTimes, 0);
  EXPECT_NE(s->_infoItems.back()->Message().find(UtilExtension::AsLocalization("你挖出了宝藏")), std::string::npos);
}

TEST_F(LuckyDayTest, TheCardsOwnRollChoosesTheBanner) {
  // The card's table made to roll bad luck every time.
  UIBattleScene::SetLuckyRoll(
      [this](UILevelEventInfo& card, int day, int luckyTimes, int digTimes, UIBattleScene::BigWinAction bigWin) {
        // With 100 on one row and 0 on the others the draw can end only one way. The rows are
        // taken by reference, so the change reaches the card, and it must come before
        // ShowLuckyInfo draws from them.
        for (auto& row : card.LuckyEventDatas) row.Probability = row.Type == LuckyEventType::BadLuck ? 100 : 0;
        rolled = true;
        // The card's enum value is passed on as the run's outcome number, so the two numberings
        // have to agree.
        return static_cast<int>(card.ShowLuckyInfo(day, luckyTimes, digTimes, std::move(bigWin)));
      });
  UIBattleScene* s = PlayToTheLuckyDay();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->imgBadLuck->activeSelf());
  ASSERT_TRUE(RunFor([s] { return s->m_HandleAble; }, 2));
  EXPECT_EQ(rec->Count("PlaySound", "YX_BadLuck"), 1);
}

// The album's deeds 5 (a minor win) and 6 (a big win): every achievement of
// the kind counts one lucky day of its outcome, and no other outcome counts.
struct DeedCase {
  const char* name;
  LuckyEventType outcome;
  int minor, big;  // counted toward 小吉事件 and 大吉事件
};

class LuckyDeedTest : public LuckyDayTest, public ::testing::WithParamInterface<DeedCase> {};

TEST_P(LuckyDeedTest, AWinCountsTowardItsAlbumDeed) {
  // Returns one entry for each achievement of the kind. Comparing with a vector of one element
  // thus checks the number of such deeds along with their progress.
  auto counts = [](CollectionAchievement kind) {
    std::vector<int> out;
    for (const CollectionAchievementData& a : GameEntry::Data()->GetAllCollectionAchievementData())
      if (a.AchievementID() == kind) out.push_back(a.CurCompleteCount());
    return out;
  };
  ASSERT_EQ(counts(CollectionAchievement::小吉事件), std::vector<int>{0}) << "one album deed of each kind ships";
  ASSERT_EQ(counts(CollectionAchievement::大吉事件), std::vector<int>{0});
  const LuckyEventType outcome = GetParam().outcome;
  UIBattleScene::SetLuckyRoll(
      [this, outcome](UILevelEventInfo& card, int day, int luckyTimes, int digTimes, UIBattleScene::BigWinAction win) {
        for (auto& row : card.LuckyEventDatas) row.Probability = row.Type == outcome ? 100 : 0;
        rolled = true;
        return static_cast<int>(card.ShowLuckyInfo(day, luckyTimes, digTimes, std::move(win)));
      });
  ASSERT_NE(PlayToTheLuckyDay(), nullptr);
  StepFixedSeconds(2);
  EXPECT_EQ(counts(CollectionAchievement::小吉事件), std::vector<int>{GetParam().minor});
  EXPECT_EQ(counts(CollectionAchievement::大吉事件), std::vector<int>{GetParam().big});
}

INSTANTIATE_TEST_SUITE_P(Outcomes, LuckyDeedTest,
                         ::testing::Values(DeedCase{"normal", LuckyEventType::Normal, 0, 0},
                                           DeedCase{"bad_luck", LuckyEventType::BadLuck, 0, 0},
                                           DeedCase{"minor_win", LuckyEventType::MinorWin, 1, 0},
                                           DeedCase{"big_win", LuckyEventType::BigWin, 0, 1}),
                         testsupport::NameField{});

TEST_F(LuckyDayTest, TheNextLuckyDayKnowsTheMiniGamesPlayed) {
  // PlayToTheLuckyDay is not used here: it builds its own level, which has a single lucky day.
  MakeLevel(1, {{LevelEventType::Story}, {LevelEventType::Lucky}, {LevelEventType::Lucky}});
  // Starting at -1 keeps the first wait for seenDig == 0 from passing before a roll has happened.
  int seenLucky = -1, seenDig = -1;
  UIBattleScene::SetLuckyRoll(
      [&](UILevelEventInfo& card, int day, int luckyTimes, int digTimes, UIBattleScene::BigWinAction bigWin) {
        card.ShowMsgInfo(day, "", 1);
        seenLucky = luckyTimes;
        seenDig = digTimes;
        // As a big win's dig would report.
        bigWin(std::make_shared<RewardData>(RewardID::金币, 10), 2);
        return 3;
      });
  UIBattleScene* s = Open(1);
  StepFixedSeconds(1);
  for (int day = 0; day < 2; ++day) {
    ASSERT_TRUE(RunFor([s] { return s->m_HandleAble && s->NextDay->IsShow(); }, 3));
    s->OnNextDayClick();
    // The count told to the card doubles as the sign that the day was rolled: the first roll is
    // told 0, the second 1, the same as the loop's day.
    ASSERT_TRUE(RunFor([&] { return seenDig == day; }, 3));
  }
  EXPECT_EQ(seenLucky, 0);
  EXPECT_EQ(seenDig, 1) << "the second lucky day's card is told of the first day's dig";
  EXPECT_EQ(s->_digTimes, 2);
}

}  // namespace
}  // namespace runtest
