// The dungeons on the booted game: the level page by how far the dungeon is
// won (which level it opens on, which sweep it offers), sweeping, tickets
// and adverts, and what a won or lost fight changes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/sim/monster_base.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/dungeon_manager.h"
#include "data/popups/ui_reward.h"
#include "data/tables/level_tables.h"
#include "flow_fixture.h"
#include "screens/companions/dungeons/ui_dungeon_battle.h"
#include "screens/companions/dungeons/ui_dungeon_check.h"
#include "screens/companions/dungeons/ui_dungeon_result.h"
#include "support/test_support.h"

namespace flowtest {
namespace {

// Puts a returning player on the home screen without pop-ups, then drives dungeon 1 directly:
// tests set its level or tickets, open the level page or the result screen with a hand-made
// record, and call the click handlers. All of them read the outcome from the same DungeonInfo, so
// the level, the tickets and the coins carry over from one step of a test to the next. Levels are
// counted in two ways: DungeonLv is how many are won, while a page's Lv and GetDungeonData() take
// a position from 0.
class DungeonsTest : public FlowFixture {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
    UI()->CloseAllPopUI();
    StepFrames(1);
  }

  static DungeonInfo* Sun() { return GameEntry::Dungeon()->GetDungeonInfo(1); }
  static int Rows() { return static_cast<int>(Sun()->DungeonDatas.size()); }
  static int Coins() { return GameEntry::Data()->GetRewardCount(RewardID::金币); }
  // RewardIds and RewardCount are parallel lists, so the index of the name found is the index of
  // its amount. A row without coins gives 0.
  static int CoinsOf(const DungeonData& row) {
    for (std::size_t i = 0; i < row.RewardIds.size(); ++i)
      if (row.RewardIds[i] == "金币") return row.RewardCount[i];
    return 0;
  }
  UIDungeonCheck* OpenPage() {
    auto record = std::make_shared<UIDungeonCheckData>();
    record->Info = Sun();
    auto* page = UI()->OpenUI<UIDungeonCheck>(UILevel::PopUI, record);
    StepFrames(2);
    return page;
  }
  // Shows the result screen without a fight. Opening it with a win is what spends the ticket, pays
  // the coins and raises the level. lv is a position from 0, so 3 is the fourth level.
  UIDungeonResult* OpenResult(bool win, int lv) {
    auto record = std::make_shared<UIDungeonResultData>();
    record->IsWin = win;
    record->DungeonData = Sun()->GetDungeonData(lv);
    auto* result = UI()->OpenUI<UIDungeonResult>(UILevel::PopUI, record);
    StepFrames(1);
    return result;
  }
  // Declaring Shown here hides both overloads of the base fixture, which is why the GameObject one
  // is repeated next. A null control counts as not shown.
  static bool Shown(const MyButton* b) { return b && b->gameObject()->activeInHierarchy(); }
  static bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
};

struct PageCase {
  const char* name;
  // The table is built before the game has loaded its rows, so "every level" cannot be a number
  // here. The negative values are resolved against Rows() inside the test.
  int won;      // DungeonLv; -1 and -2: every level but the last, every level
  int opensOn;  // list position; -1: the last
  bool sweep;   // the browsed level
  bool sweepLast;
  bool last;  // the previous arrow
};

// With three won, positions 0 to 2 are won and the page opens on 3, which cannot be swept itself
// but offers a sweep of the last won level. With all won there is no next level, so the page stays
// on the last one and that level's own sweep takes over.
const PageCase kPages[] = {
    {"never won", 0, 0, false, false, false},
    {"three won", 3, 3, false, true, true},
    {"all but the last won", -1, -1, false, true, true},
    {"all won", -2, -1, true, false, true},
};

class DungeonPageTest : public DungeonsTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(DungeonPageTest, PageOpensOnTheNextLevelAndSweepsOnlyWonOnes) {
  const PageCase& c = GetParam();
  // With ten rows, for example, -1 gives 9 won and -2 gives 10. Both open on position 9, but only
  // the second has won it.
  const int won = c.won == -1 ? Rows() - 1 : c.won == -2 ? Rows() : c.won;
  Sun()->SetDungeonLv(won);
  UIDungeonCheck* page = OpenPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Lv, c.opensOn == -1 ? Rows() - 1 : c.opensOn);
  EXPECT_EQ(page->txtLv->text(), std::to_string(page->Lv + 1));
  EXPECT_EQ(Shown(page->btnSweep), c.sweep);
  EXPECT_EQ(Shown(page->btnSweepLast), c.sweepLast);
  EXPECT_EQ(Shown(page->btnLast), c.last);
  // The page opens on the furthest level the player may enter, so there is nowhere to go forward
  // in any of the rows.
  EXPECT_FALSE(Shown(page->btnNext));
  EXPECT_TRUE(Shown(page->btnChallenge));
  // A level not yet won pays nothing without a fight, whatever is tapped.
  const int coins = Coins(), tickets = Sun()->Tickets();
  // True while the shown position is not won, as with Lv 3 and 3 won. The handler is called
  // directly because the button is hidden, to show that the handler refuses by itself.
  if (page->Lv >= won) {
    page->OnSweepClick();
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(Sun()->Tickets(), tickets);
  }
}

INSTANTIATE_TEST_SUITE_P(Progress, DungeonPageTest, ::testing::ValuesIn(kPages), testsupport::NameField{});

TEST_F(DungeonsTest, SweepLastPaysTheHighestWonLevelForATicket) {
  Sun()->SetDungeonLv(3);
  UIDungeonCheck* page = OpenPage();
  const int coins = Coins();
  page->OnSweepLastClick();
  StepFrames(2);
  // Three won means positions 0 to 2, so the highest won level is 2 although the page stands on 3.
  // One of the day's two tickets goes, and the level count stays.
  EXPECT_EQ(Coins(), coins + CoinsOf(*Sun()->GetDungeonData(2)));
  EXPECT_EQ(Sun()->Tickets(), 1);
  EXPECT_EQ(Sun()->DungeonLv(), 3);
}

TEST_F(DungeonsTest, BrowsingBackSweepsTheBrowsedLevel) {
  Sun()->SetDungeonLv(3);
  UIDungeonCheck* page = OpenPage();
  page->OnLastClick();
  page->OnLastClick();
  // Two steps back from 3 land on 1, a won level, so its own sweep replaces the sweep of the last
  // won one and the next arrow appears.
  EXPECT_EQ(page->Lv, 1);
  EXPECT_TRUE(Shown(page->btnSweep));
  EXPECT_FALSE(Shown(page->btnSweepLast));
  EXPECT_TRUE(Shown(page->btnNext));
  const int coins = Coins();
  page->OnSweepClick();
  EXPECT_EQ(Coins(), coins + CoinsOf(*Sun()->GetDungeonData(1)));
  page->OnNextClick();
  page->OnNextClick();
  // Two steps forward return to 3, the first level not won, and the arrow disappears again because
  // the levels beyond it are closed.
  EXPECT_EQ(page->Lv, 3);
  EXPECT_FALSE(Shown(page->btnNext));
}

TEST_F(DungeonsTest, WinSpendsATicketAndRaisesTheLevelALossNothing) {
  Sun()->SetDungeonLv(3);
  OpenResult(false, 3);
  EXPECT_EQ(Sun()->Tickets(), 2);
  EXPECT_EQ(Sun()->DungeonLv(), 3);
  // Each result screen is closed before the next is opened, so that every OpenResult() counts as a
  // result of its own.
  UI()->CloseAllPopUI();
  StepFrames(1);
  const int coins = Coins();
  // An old level won again spends a ticket and keeps the highest level.
  OpenResult(true, 1);
  EXPECT_EQ(Sun()->Tickets(), 1);
  EXPECT_EQ(Sun()->DungeonLv(), 3);
  EXPECT_EQ(Coins(), coins + CoinsOf(*Sun()->GetDungeonData(1)));
  UI()->CloseAllPopUI();
  StepFrames(1);
  // Position 3 is the first unwon level with 3 won, so this win raises the count to 4. The win on
  // position 1 before it left the count alone.
  OpenResult(true, 3);
  EXPECT_EQ(Sun()->Tickets(), 0);
  EXPECT_EQ(Sun()->DungeonLv(), 4);
}

TEST_F(DungeonsTest, TwoTicketsADayAndOneMorePerAdvert) {
  EXPECT_EQ(Sun()->Tickets(), 2);
  Sun()->SetTickets(0);
  UIDungeonCheck* page = OpenPage();
  EXPECT_TRUE(Shown(page->Ads));
  EXPECT_FALSE(Shown(page->Challenge));
  // The challenge button is hidden without tickets, so the handler is called directly. A full
  // second passes before the check because a battle does not open at once.
  page->OnChallengeClick();
  StepSeconds(1);
  EXPECT_EQ(Panel<UIDungeonBattle>(), nullptr);
  page->OnAdsClick();
  StepFrames(2);
  EXPECT_EQ(Sun()->Tickets(), 1);
  EXPECT_TRUE(Shown(page->Challenge));
  EXPECT_FALSE(Shown(page->Ads));
  // The page is not reopened: the ticket count is simply read again on the next day. One ticket
  // was left, so 2 means the count is set back to two and not added to, which would give 3.
  engine::Clock::SetFixed(StartTime().AddDays(1));
  EXPECT_EQ(Sun()->Tickets(), 2);
}

TEST_F(DungeonsTest, ChallengeOpensTheBattleOnTheRowsOwnValues) {
  UIDungeonCheck* page = OpenPage();
  page->OnChallengeClick();
  // The battle opens after a delay, so the test polls for up to three seconds of frames.
  ASSERT_TRUE(RunUntil([this] { return Panel<UIDungeonBattle>() != nullptr; }, 3 * kFps));
  EXPECT_EQ(Panel<UIDungeonCheck>(), nullptr);
  EXPECT_EQ(Sun()->Tickets(), 2) << "the challenge itself spends nothing";
  UIDungeonBattle* battle = Panel<UIDungeonBattle>();
  // Nothing is won in this save, so the page opened on position 0 and the fight has to use that
  // row.
  const DungeonData* row = Sun()->GetDungeonData(0);
  ASSERT_NE(battle->Monster, nullptr);
  EXPECT_FLOAT_EQ(battle->Monster->BasicAtk, row->AtkHardness);
}

}  // namespace
}  // namespace flowtest
