// The run's message cards: the lucky table's thresholds and its re-tune, the
// shipped table, the texts of the change lines, the lines of a battle result
// (shown, never granted), the big win's mini-games and its gold, and a trip's
// battle day.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/localization/localization_manager.h"
#include "core/pool/pool_manager.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/levels/level_data.h"
#include "data/tables/level_tables.h"
#include "engine/core/random.h"
#include "run/events/ui_level_event_info.h"
#include "run/minigames/ui_adv_lucky_treasure.h"
#include "run/minigames/ui_adv_treasure_dig.h"
#include "run/skills/ui_choose_skill.h"
#include "run_fixture.h"

namespace runtest {
namespace {

class RunCardTest : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    // The expected texts in these tests are Chinese literals such as 获得金币+120, so the language is
    // set before a card builds its first line.
    GameEntry::Localization()->ChangeLanguage(SystemLanguage::Chinese);
    root_ = Build(static_cast<engine::GameObject*>(nullptr), "Cards").Size(1000, 2000).rect();
  }
  // Takes a card from the object pool and parents it to root_. A test that shows many cards in
  // turn can hand each one back with RecycleSelf, once its lines have been read.
  UILevelEventInfo* Card() { return GameEntry::Pool()->CreateObj<UILevelEventInfo>(root_); }
  // Builds a table in the row order Normal, BadLuck, MinorWin, BigWin. The values are running
  // upper bounds, not separate chances: Table(30, 45, 60, 100) gives shares of 30, 15, 15 and 40
  // out of 100. Table(0, 0, 0, 100) leaves the first three rows out of reach for rolls from 1 up,
  // which forces a big win.
  static std::vector<LuckyEventData> Table(float normal, float bad, float minor, float big) {
    std::vector<LuckyEventData> rows(4);
    const LuckyEventType types[] = {LuckyEventType::Normal, LuckyEventType::BadLuck, LuckyEventType::MinorWin,
                                    LuckyEventType::BigWin};
    const float thresholds[] = {normal, bad, minor, big};
    for (int i = 0; i < 4; ++i) {
      rows[static_cast<std::size_t>(i)].Type = types[i];
      rows[static_cast<std::size_t>(i)].Probability = thresholds[i];
    }
    return rows;
  }
  // Reads the lines in the order the card holds them, so a test can compare by index. The texts
  // are copied and stay valid after the card is recycled.
  static std::vector<std::string> Lines(const UILevelEventInfo* card) {
    std::vector<std::string> out;
    for (const UILevelEventRewardItem* item : card->RewardItems()) out.push_back(item->txtReward->text());
    return out;
  }
  engine::RectTransform* root_ = nullptr;
};

// A range of rolls, both ends included, that must all land on the same row.
struct RollCase {
  const char* name;
  int first, last;
  LuckyEventType type;
};

class RunLuckyRollTest : public RunCardTest, public ::testing::WithParamInterface<RollCase> {};

// Walks the whole range instead of sampling it, so both edges of each threshold are covered: 30 is
// still Normal and 31 is already BadLuck. A row therefore includes its own threshold value.
TEST_P(RunLuckyRollTest, ARollTakesTheFirstThresholdItReaches) {
  UILevelEventInfo* card = Card();
  card->LuckyEventDatas = Table(30, 45, 60, 100);
  for (int roll = GetParam().first; roll <= GetParam().last; ++roll) {
    // The result points to a row, or is null when the roll lies above the last threshold, so it is
    // asserted before it is read.
    const LuckyEventData* row = card->RollLuckyEvent(roll);
    ASSERT_NE(row, nullptr) << roll;
    EXPECT_EQ(row->Type, GetParam().type) << "roll " << roll;
  }
}

INSTANTIATE_TEST_SUITE_P(Thresholds, RunLuckyRollTest,
                         ::testing::Values(RollCase{"normal_1_to_30", 1, 30, LuckyEventType::Normal},
                                           RollCase{"bad_luck_31_to_45", 31, 45, LuckyEventType::BadLuck},
                                           RollCase{"minor_win_46_to_60", 46, 60, LuckyEventType::MinorWin},
                                           RollCase{"big_win_61_to_100", 61, 100, LuckyEventType::BigWin}),
                         testsupport::NameField{});

TEST_F(RunCardTest, EachBigWinReTunesOnlyItsOwnCard) {
  UILevelEventInfo* card = Card();
  UILevelEventInfo* other = Card();
  // The assignment copies the rows into both cards. The second card is never re-tuned and shows
  // whether a change leaks out of the first one.
  card->LuckyEventDatas = other->LuckyEventDatas = Table(30, 45, 60, 100);
  auto thresholds = [](UILevelEventInfo* c) {
    std::vector<float> t;
    for (const LuckyEventData& row : c->LuckyEventDatas) t.push_back(row.Probability);
    return t;
  };
  // The thresholds after each of four big wins in a row, starting from 30, 45, 60, 100. The
  // MinorWin bound climbs by 10 up to 90, so the big win's share shrinks from 40 to 30, 20 and
  // then 10. The last two entries are equal because the re-tune has reached its final stage and a
  // further big win changes nothing.
  const std::vector<std::vector<float>> expected = {
      {30, 45, 70, 100}, {30, 40, 80, 100}, {25, 50, 90, 100}, {25, 50, 90, 100}};
  for (const auto& after : expected) {
    card->ReTuneAfterBigWin();
    EXPECT_EQ(thresholds(card), after);
  }
  EXPECT_EQ(thresholds(other), (std::vector<float>{30, 45, 60, 100}));
  // Above every threshold: no outcome.
  card->LuckyEventDatas = Table(10, 20, 30, 40);
  EXPECT_EQ(card->RollLuckyEvent(41), nullptr);
}

// A card fresh from the pool already carries the shipped table, so no test data is set here. The
// row order matters because the other checks address the rows by index.
TEST_F(RunCardTest, TheShippedTableHasItsFourRowsAndEveryKeyIsTranslated) {
  UILevelEventInfo* card = Card();
  ASSERT_EQ(card->LuckyEventDatas.size(), 4u);
  const LuckyEventType order[] = {LuckyEventType::Normal, LuckyEventType::BadLuck, LuckyEventType::MinorWin,
                                  LuckyEventType::BigWin};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(card->LuckyEventDatas[i].Type, order[i]);
  EXPECT_EQ(card->LuckyEventDatas[2].Probability, 60) << "the re-tune starts from 60";
  EXPECT_EQ(card->LuckyEventDatas[3].Probability, 100) << "every roll has an outcome";
  const LuckyEventData& normal = card->LuckyEventDatas[0];
  const LuckyEventData& bad = card->LuckyEventDatas[1];
  const LuckyEventData& minor = card->LuckyEventDatas[2];
  const LuckyEventData& big = card->LuckyEventDatas[3];
  // The lists each outcome draws its message from.
  const std::vector<const std::vector<std::string>*> used = {
      &normal.ExpKeys,     &bad.HpKeys,    &bad.RecoveryHpKeys, &bad.AtkKeys,          &bad.DefKeys,
      &minor.HpKeys,       &minor.AtkKeys, &minor.DefKeys,      &minor.RecoveryHpKeys, &big.GetSkillKeys,
      &big.RecoveryHpKeys, &big.HpKeys,    &big.AtkKeys};
  // A message is drawn from one of these lists, so an empty list would leave its outcome without a
  // text. A message that comes back equal to its key counts as untranslated.
  for (const auto* keys : used) {
    ASSERT_FALSE(keys->empty());
    for (const std::string& key : *keys) EXPECT_NE(card->GetMsg({key}), key) << key;
  }
}

TEST_F(RunCardTest, AMalformedTableIsReportedWithItsRow) {
  testsupport::ExpectErrors errors;
  // One bad row rejects the whole table: the first row is valid here, yet the unknown type in the
  // second makes the parse return nothing.
  EXPECT_FALSE(ParseLuckyEventDatas(R"([{"Type": "Normal", "Probability": 30}, {"Type": "Jackpot", "Probability": 1}])",
                                    "t.json"));
  // A row without its Probability is refused too, as is text that is not complete JSON.
  EXPECT_FALSE(ParseLuckyEventDatas(R"([{"Type": "Normal"}])", "t.json"));
  EXPECT_FALSE(ParseLuckyEventDatas("{", "t.json"));
  // The counterpart to the failures: a row needs its type and probability, while the key lists it
  // does not name may be left out. The listed keys keep their order.
  const auto rows = ParseLuckyEventDatas(R"([{"Type": "BigWin", "Probability": 100, "HpKeys": ["a", "b"]}])", "t.json");
  ASSERT_TRUE(rows);
  EXPECT_EQ((*rows)[0].HpKeys, (std::vector<std::string>{"a", "b"}));
}

// One change line: the reward it is about, the signed percentage and the exact text expected.
struct LineCase {
  const char* name;
  RewardID id;
  int amount;
  const char* text;
};

class RunChangeLineTest : public RunCardTest, public ::testing::WithParamInterface<LineCase> {};

// The plus sign needs an amount above zero, so 0 reads 攻击-0%. A negative amount brings its own
// minus, and -5 must not become two signs. Health recovery has no sign at all: the wording changes
// between 恢复 and 失去, and -10 is shown as 10.
TEST_P(RunChangeLineTest, AChangeLineShowsItsSignAndPercent) {
  EXPECT_EQ(UILevelEventInfo::ChangeLineText(GetParam().id, GetParam().amount), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Lines, RunChangeLineTest,
                         ::testing::Values(LineCase{"attack_up", RewardID::攻击力, 7, "攻击+7%"},
                                           LineCase{"attack_zero_is_down", RewardID::攻击力, 0, "攻击-0%"},
                                           LineCase{"defence_down", RewardID::防御力, -5, "防御-5%"},
                                           LineCase{"max_hp_up", RewardID::生命值, 21, "生命+21%"},
                                           LineCase{"healing", RewardID::生命值恢复, 60, "恢复60%生命"},
                                           LineCase{"hurt", RewardID::生命值恢复, -10, "失去10%生命"}),
                         testsupport::NameField{});

TEST_F(RunCardTest, ABattleResultShowsGoldAndChestsAndGrantsNothing) {
  DataManager& data = *GameEntry::Data();
  // The wallet is read before the card is shown. The same three counts are compared at the end,
  // which is how the test proves that showing a reward does not grant it.
  const int coins = data.GetRewardCount(RewardID::金币);
  const int bronze = data.GetRewardCount(RewardID::青铜宝箱);
  const int diamonds = data.GetRewardCount(RewardID::钻石);
  UILevelEventInfo* card = Card();
  card->ShowBattleResultRewad(
      nullptr, 0,
      {std::make_shared<RewardData>(RewardID::金币, 120), std::make_shared<RewardData>(RewardID::青铜宝箱, 1),
       std::make_shared<RewardData>(RewardID::钻石, 5)},
      1);
  // Long enough for both lines to exist, yet early enough to catch the chest line while it is
  // still scaled to almost nothing.
  StepFixedSeconds(0.3);
  const std::vector<std::string> lines = Lines(card);
  ASSERT_EQ(lines.size(), 2u) << "no experience line for no experience, no line for diamonds";
  EXPECT_EQ(lines[0], "获得金币+120");
  EXPECT_EQ(lines[1], "<color=#ffffff>青铜宝箱 +1</color>");
  // The chest line pops in a quarter second after the gold line.
  EXPECT_LT(card->RewardItems()[1]->transform()->localScale().x, 0.01f);
  StepFixedSeconds(1);
  EXPECT_NEAR(card->RewardItems()[1]->transform()->localScale().x, 1, 0.01);
  EXPECT_EQ(data.GetRewardCount(RewardID::金币), coins);
  EXPECT_EQ(data.GetRewardCount(RewardID::青铜宝箱), bronze);
  EXPECT_EQ(data.GetRewardCount(RewardID::钻石), diamonds);
}

// One setting of the two limits on the mini-games: how many levels are passed and how many lucky
// games were already played.
struct BigWinCase {
  const char* name;
  int passedLevel;
  int luckyTimes;
  bool panels;  // the mini-games may open
};

class RunBigWinTest : public RunCardTest, public ::testing::WithParamInterface<BigWinCase> {};

// What a big win brings is random, so each case plays 40 cards and counts what came up. The checks
// ask for at least one occurrence or for none, not for an exact number.
TEST_P(RunBigWinTest, TheMiniGamesOpenOnlyWhileAllowedAndGoldReachesTheWallet) {
  Levels().SetPassedLevel(GetParam().passedLevel);
  int opened = 0, picks = 0;
  // What a card opened: counted, then closed for the next card.
  auto take = [&] {
    UIManager* ui = GameEntry::UI();
    // The casts give both panels one common type for the list. A panel that is not open comes back
    // as null and is skipped.
    for (UIBase* game :
         {static_cast<UIBase*>(ui->GetUI<UIAdvLuckyTreasure>()), static_cast<UIBase*>(ui->GetUI<UIAdvTreasureDig>())})
      if (game) {
        ++opened;
        ui->CloseUI(game);
      }
    if (UIChooseSkill* pick = ui->GetUI<UIChooseSkill>()) {
      ++picks;
      ui->CloseUI(pick);
    }
    StepFrames(1);
  };
  DataManager& data = *GameEntry::Data();
  int goldLines = 0;
  const int coins = data.GetRewardCount(RewardID::金币);
  const int gold = UILevelEventInfo::GoldReward()->Reward;
  // With a gold reward of zero the wallet check at the end would hold whatever was granted.
  ASSERT_GT(gold, 0);
  for (int i = 0; i < 40; ++i) {
    UILevelEventInfo* card = Card();
    card->LuckyEventDatas = Table(0, 0, 0, 100);
    // The first argument is 3 in each case, so the case with two levels passed differs from the
    // first case only in the saved progress set at the top.
    EXPECT_EQ(card->ShowLuckyInfo(3, GetParam().luckyTimes, 0, {}), LuckyEventType::BigWin);
    StepFixedSeconds(1.6);
    // Searching backwards from position 0 tests whether the line starts with the gold text. The
    // comparison adds 1 or 0 to the count.
    for (const std::string& line : Lines(card)) goldLines += line.rfind("获得金币+", 0) == 0;
    // The lines have to be counted before this, since a recycled card goes back to the pool.
    card->RecycleSelf();
    take();
  }
  EXPECT_EQ(opened > 0, GetParam().panels);
  EXPECT_GT(goldLines, 0);
  // Ties the wallet to the lines: with 12 gold lines, for example, it must have grown by exactly
  // 12 times the reward. A missing or doubled grant breaks the equality.
  EXPECT_EQ(data.GetRewardCount(RewardID::金币), coins + goldLines * gold) << "each gold line grants once";
  // The skill choice is expected in all three cases, so the limits on the mini-games do not hold
  // it back.
  EXPECT_GT(picks, 0);
}

INSTANTIATE_TEST_SUITE_P(Limits, RunBigWinTest,
                         ::testing::Values(BigWinCase{"three_levels_passed", 3, 0, true},
                                           BigWinCase{"three_mini_games_played", 3, 3, false},
                                           BigWinCase{"two_levels_passed", 2, 0, false}),
                         testsupport::NameField{});

TEST_F(RunCardTest, ABigWinsGoldReachesTheWalletOnceAndStaysOutOfTheRunsTotals) {
  UIBattleScene* s = Open(1);
  StepFixedSeconds(1);
  const int coins = GameEntry::Data()->GetRewardCount(RewardID::金币);
  // The card is made by the battle scene instead of the pool helper, because the test is about
  // what does or does not reach that scene's TotalRewards.
  UILevelEventInfo* card = s->CreateEventInfo();
  card->LuckyEventDatas = Table(0, 0, 0, 100);
  // Two levels passed or fewer: every big win carries gold.
  card->ShowLuckyInfo(2, 0, 0, {});
  StepFixedSeconds(1.6);
  const int gained = GameEntry::Data()->GetRewardCount(RewardID::金币) - coins;
  EXPECT_EQ(gained, UILevelEventInfo::GoldReward()->Reward);
  // As the mini-games' prizes: the settlement's advert does not grant it again.
  EXPECT_TRUE(s->TotalRewards.empty());
}

// Plays the same battle day on two cards that differ in the multiple alone, 1 and 2, and compares
// the reported amounts instead of fixing a number.
TEST_F(RunCardTest, ATripBattleDayReportsItsGoldTimesTheMultiple) {
  DailyData day;
  day.CurLevelEventType = LevelEventType::Battle;
  day.Monster1 = MonsterID::蜥蜴兵;
  std::vector<std::pair<int, int>> reports;
  // Stores each report as amount and type. A battle day's gold arrives with type 3, a lucky day's
  // gold in the next test with type 0.
  auto report = [&](std::shared_ptr<RewardData> reward, int type) { reports.emplace_back(reward->Reward, type); };
  UILevelEventInfo* once = Card();
  // The message runs as a coroutine on the card and takes a pointer to the day, so the day must
  // outlive the steps below.
  engine::StartRoutine(once, once->ShowTravelMsg(0, 0, 4, &day, report, 1, {}));
  UILevelEventInfo* twice = Card();
  engine::StartRoutine(twice, twice->ShowTravelMsg(0, 0, 4, &day, report, 2, {}));
  StepFixedSeconds(0.5);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].second, 3);
  EXPECT_EQ(reports[1].second, 3);
  EXPECT_GT(reports[0].first, 0);
  EXPECT_EQ(reports[1].first, 2 * reports[0].first);
}

// If the multiple were applied twice, a report would show 9 times the gold instead of 3 times.
// Comparing with the plain GoldReward amount catches that.
TEST_F(RunCardTest, ATripsLuckyGoldIsReportedTimesTheMultipleOnlyOnce) {
  DailyData day;
  day.CurLevelEventType = LevelEventType::Lucky;
  const int gold = UILevelEventInfo::GoldReward()->Reward;
  std::vector<std::pair<int, int>> reports;
  auto report = [&](std::shared_ptr<RewardData> reward, int type) { reports.emplace_back(reward->Reward, type); };
  // Both mini-games used up: a big win is gold.
  for (int i = 0; i < 24; ++i) {
    UILevelEventInfo* card = Card();
    // A day may draw an outcome without gold, so 24 days are played, each on a new card and with
    // its own day number.
    engine::StartRoutine(card, card->ShowTravelMsg(2, 2, i + 1, &day, report, 3, {}));
    StepFixedSeconds(0.4);
  }
  // Without a single report the loop below would pass without checking anything.
  ASSERT_FALSE(reports.empty());
  for (const auto& [amount, type] : reports) {
    EXPECT_EQ(type, 0);
    EXPECT_EQ(amount, gold * 3);
  }
}

}  // namespace
}  // namespace runtest
