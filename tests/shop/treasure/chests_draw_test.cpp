// The opening of a batch of chests: spent, drawn, granted and counted once as
// it opens, the animation and the cells only revealing it; the skip switch;
// the result cells and their taps; and what closing gives back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/pool/pool_manager.h"
#include "core/widgets/my_text.h"
#include "data/open_records.h"
#include "data/popups/ui_owned_tip_bubble.h"
#include "data/popups/ui_reward_item.h"
#include "data/shell/navigation_bar_manager.h"
#include "data/shell/ui_navigation_bar.h"
#include "data/tables/collection_tables.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/sdk/analytics.h"
#include "engine/ui/selectable.h"
#include "shop/treasure/ui_chests_draw.h"
#include "support/stand_in_panel.h"
#include "tests/shop/shop_fixture.h"

namespace {

using namespace shoptest;

constexpr const char* kChestsDraw = "UIRoot/PopUI/UIChestsDraw/";

// Opens the chest panel with a record of kind and count, and reads what it did from the wallet,
// the task count and the analytics points.
class ChestsDrawTest : public ShopFixture {
 protected:
  // Without an action the close event stays an empty function, so the panel is also tested with
  // nothing to run on closing.
  UIChestsDraw* OpenDraw(int kind, int count, std::function<void()> closed = {}) {
    auto record = std::make_shared<UIChestsDrawData>();
    record->SelectIndex = kind;
    record->DrawCount = count;
    record->CloseEvent = std::move(closed);
    return Open<UIChestsDraw>(UILevel::PopUI, record);
  }
  // Adds to what is owned. Kinds without a case of their own fall to the diamond chest, so pass
  // only real ones.
  static void Own(int kind, int count) {
    switch (kind) {
      case TreasureChestsManager::Bronze: DM()->AddBronzeBox(count); break;
      case TreasureChestsManager::Silver: DM()->AddSilverBox(count); break;
      case TreasureChestsManager::Gold: DM()->AddGoldBox(count); break;
      case TreasureChestsManager::Pet: DM()->AddPetBox(count); break;
      default: DM()->AddDiamondBox(count); break;
    }
  }
  // Hides shoptest::Owned(RewardID) inside this class: here the number is a chest kind, not a
  // reward.
  static int Owned(int kind) { return Chests()->GetBoxCount()[static_cast<std::size_t>(kind)]; }
  // The analytics points of the kind's chest opening, as sent.
  static std::vector<nlohmann::json> ChestPoints(int kind) {
    // The kind indexes _ids directly, so it must be a real one; the test of unknown kinds asks
    // only for gold.
    const std::string name = DM()->GetDataPointData(UIChestsDraw::_ids[static_cast<std::size_t>(kind)])->Name;
    std::vector<nlohmann::json> sent;
    for (const auto& r : engine::sdk::SDKBundle::Recent())
      if (r.kind == "custom" && r.name == name) sent.push_back(r.values);
    return sent;
  }
  bool RevealEnds() {
    // A closed panel ends the wait too, which also keeps Revealed() from being called on null. A
    // test that needs the panel open has to check that itself.
    return RunUntil([] { return !Panel<UIChestsDraw>() || Panel<UIChestsDraw>()->Revealed(); }, 10 * kFps);
  }
};

struct BatchCase {
  const char* name;
  int kind;
  int count;
  bool skip;
  // Items, not chests: a bronze chest gives 1, silver and diamond 2, gold 3, so ten gold chests
  // need 30 cells.
  std::size_t cells;
};

class ChestsDrawBatchTest : public ChestsDrawTest, public testing::WithParamInterface<BatchCase> {};

// Checks the same counts twice, right after opening and again after the reveal, so that anything
// granted or counted by the animation shows up as a difference.
TEST_P(ChestsDrawBatchTest, TheBatchIsSpentGrantedAndCountedOnceAsItOpensAndEveryItemGetsACell) {
  const BatchCase& c = GetParam();
  // Two more than the batch, so that the 2 left over prove the exact number spent; owning just the
  // batch would hide a panel that empties the whole stock.
  Own(c.kind, c.count + 2);
  Chests()->SetSkipAnimation(c.skip);
  // The gacha task has no cap, unlike the daily one, so it can show all fifty chests.
  const int gacha = GachaChestTask();
  UIChestsDraw* draw = OpenDraw(c.kind, c.count);
  ASSERT_NE(draw, nullptr);
  EXPECT_EQ(Owned(c.kind), 2);
  EXPECT_EQ(draw->Results().size(), c.cells) << "drawn in full before anything is shown";
  EXPECT_EQ(GachaChestTask(), gacha + c.count);
  const auto points = ChestPoints(c.kind);
  // One point for the batch, with the count inside it, not one for each chest.
  ASSERT_EQ(points.size(), 1u);
  EXPECT_NE(points.front().dump().find(std::to_string(c.count)), std::string::npos) << points.front().dump();
  // With the skip switch on, the chest figure is hidden from the start.
  EXPECT_EQ(draw->BoxFigure->gameObject()->activeSelf(), !c.skip);

  ASSERT_TRUE(RevealEnds());
  EXPECT_EQ(draw->Cells().size(), c.cells);
  for (UIChestsDrawRewardItem* cell : draw->Cells()) EXPECT_TRUE(cell->gameObject()->activeSelf());
  EXPECT_EQ(GachaChestTask(), gacha + c.count) << "the reveal counts nothing again";
  EXPECT_EQ(ChestPoints(c.kind).size(), 1u);
  EXPECT_EQ(Owned(c.kind), 2);
}

INSTANTIATE_TEST_SUITE_P(Batches, ChestsDrawBatchTest,
                         testing::Values(BatchCase{"FiftyBronzeSkipped", TreasureChestsManager::Bronze, 50, true, 50},
                                         BatchCase{"FiftyBronzeAnimated", TreasureChestsManager::Bronze, 50, false, 50},
                                         BatchCase{"TenGoldAnimated", TreasureChestsManager::Gold, 10, false, 30},
                                         BatchCase{"SevenSilverSkipped", TreasureChestsManager::Silver, 7, true, 14},
                                         BatchCase{"TwoDiamondsAnimated", TreasureChestsManager::Diamond, 2, false, 4}),
                         [](const testing::TestParamInfo<BatchCase>& info) { return std::string(info.param.name); });

// The opening must be refused before anything is spent, granted, counted or sent, and no panel may
// stay behind.
TEST_F(ChestsDrawTest, ChestsNotOwnedOrAnUnknownKindOpenNothingAndGrantNothing) {
  Own(TreasureChestsManager::Gold, 3);
  const int gacha = GachaChestTask();
  const int points = Chests()->CurPointSum();
  // One gold chest more than owned, then a kind on either side of the valid range.
  for (auto [kind, count] : {std::pair{TreasureChestsManager::Gold, 4}, std::pair{5, 1}, std::pair{-1, 1}}) {
    SCOPED_TRACE(kind);
    auto record = std::make_shared<UIChestsDrawData>();
    record->SelectIndex = kind;
    record->DrawCount = count;
    UI()->OpenUI<UIChestsDraw>(UILevel::PopUI, record);
    StepFrames(2);
    EXPECT_EQ(Panel<UIChestsDraw>(), nullptr);
  }
  // Four asked for with three owned opens none, not the three that are there.
  EXPECT_EQ(DM()->GoldBox(), 3);
  EXPECT_EQ(GachaChestTask(), gacha);
  EXPECT_EQ(Chests()->CurPointSum(), points);
  EXPECT_TRUE(ChestPoints(TreasureChestsManager::Gold).empty());
}

// The batch is settled when the panel opens, so closing it at any stage must leave the wallet with
// what Results() lists, no less and no more.
TEST_F(ChestsDrawTest, ClosingMidwayInAnyWayLosesNothing) {
  struct Way {
    const char* name;
    double after;  // seconds of play before it ends
    std::function<void()> end;
  };
  // The two times matter: 0.3 s falls within the chest animation, and 2 s within the reveal of the
  // fifty cells.
  const std::vector<Way> ways = {
      {"close during the chest animation", 0.3, [] { UI()->CloseUI<UIChestsDraw>(); }},
      {"close during the reveal", 2.0, [] { UI()->CloseUI<UIChestsDraw>(); }},
      {"every panel closed during the animation", 0.3, [] { UI()->CloseAllUI(); }},
  };
  Chests()->SetSkipAnimation(false);
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    // Each round uses up its fifty, so they are added again, and the 0 checked at the end holds
    // for every round.
    Own(TreasureChestsManager::Bronze, 50);
    const double coins = DM()->Coin();
    UIChestsDraw* draw = OpenDraw(TreasureChestsManager::Bronze, 50);
    ASSERT_NE(draw, nullptr);
    // Adds up the coins while the panel is still open, because its results can't be read once it
    // has closed.
    double drawnCoins = 0;
    for (const TreasureChestsData& item : draw->Results())
      if (item.rewardID == RewardID::金币) drawnCoins += item.count;
    StepSeconds(way.after);
    // Makes sure that the panel had not closed by itself, or the round would not test a close
    // midway.
    ASSERT_NE(Panel<UIChestsDraw>(), nullptr);
    way.end();
    StepFrames(2);
    EXPECT_EQ(Panel<UIChestsDraw>(), nullptr);
    EXPECT_EQ(DM()->BronzeBox(), 0);
    // Equal, not just at least: coins paid again on closing would fail here as well.
    EXPECT_DOUBLE_EQ(DM()->Coin(), coins + drawnCoins);
  }
}

// The same tap is made halfway through the reveal with the switch off and on. With it off the mask
// swallows the tap, and the panel closes only on a tap after the reveal.
TEST_F(ChestsDrawTest, ATapDuringTheRevealClosesOnlyWithTheSkipSwitchOn) {
  for (bool skip : {false, true}) {
    SCOPED_TRACE(skip ? "skip on" : "skip off");
    Chests()->SetSkipAnimation(skip);
    Own(TreasureChestsManager::Bronze, 50);
    OpenDraw(TreasureChestsManager::Bronze, 50);
    // Past the chest animation, in the middle of the fifty cells.
    ASSERT_TRUE(RunUntil([] { return !Panel<UIChestsDraw>()->BoxFigure->gameObject()->activeSelf(); }, 5 * kFps));
    // A short way into the fifty cells; the next line checks that the reveal is still going on, as
    // the tap would otherwise prove nothing.
    StepSeconds(0.3);
    ASSERT_FALSE(Panel<UIChestsDraw>()->Revealed());
    ASSERT_TRUE(Click(Under(kChestsDraw, "NoClickMask")));
    StepFrames(1);
    // Gone with the switch on, still there with it off.
    EXPECT_EQ(Panel<UIChestsDraw>() == nullptr, skip);
    if (Panel<UIChestsDraw>()) {
      ASSERT_TRUE(RevealEnds());
      EXPECT_FALSE(Shown(Under(kChestsDraw, "NoClickMask")));
      ASSERT_TRUE(Click(Under(kChestsDraw, "ClickToCloseText")));
      StepFrames(1);
      EXPECT_EQ(Panel<UIChestsDraw>(), nullptr) << "once revealed a tap closes";
    }
  }
}

// The label and the toggle work the same switch, and the choice is kept by the manager, so it
// outlives both the panel and a restart.
TEST_F(ChestsDrawTest, TheSkipSwitchAndItsLabelKeepTheChoiceAcrossOpeningsAndRestarts) {
  // Two openings of one chest each, with one to spare.
  Own(TreasureChestsManager::Silver, 3);
  Chests()->SetSkipAnimation(false);
  UIChestsDraw* draw = OpenDraw(TreasureChestsManager::Silver, 1);
  EXPECT_FALSE(Shown(Under(kChestsDraw, "SkipAniamtion"))) << "out of reach during the chest animation";
  ASSERT_TRUE(RevealEnds());
  EXPECT_FALSE(draw->Toggle->isOn());
  ASSERT_TRUE(Click(Under(kChestsDraw, "SkipAniamtion/SkipAnimationText")));
  EXPECT_TRUE(draw->Toggle->isOn());
  EXPECT_TRUE(Chests()->SkipAnimation());
  // Off and on again, so that the toggle is seen working both ways and the choice saved is not the
  // one set at the start.
  ASSERT_TRUE(Click(Under(kChestsDraw, "SkipAniamtion/Toggle")));
  EXPECT_FALSE(Chests()->SkipAnimation());
  ASSERT_TRUE(Click(Under(kChestsDraw, "SkipAniamtion/Toggle")));
  EXPECT_TRUE(Chests()->SkipAnimation());
  UI()->CloseUI<UIChestsDraw>();
  StepFrames(1);

  Restart();
  EXPECT_TRUE(Chests()->SkipAnimation());
  // Takes the new panel's pointer; the old one went with the panel closed above.
  draw = OpenDraw(TreasureChestsManager::Silver, 1);
  EXPECT_TRUE(draw->Toggle->isOn());
  EXPECT_FALSE(draw->BoxFigure->gameObject()->activeSelf()) << "straight to the results";
}

// Follows the two clips in order, idle and then idle2, and checks that the results stay hidden
// through both.
TEST_F(ChestsDrawTest, TheChestAnimationPlaysTheKindsSkinThenRevealsAfterBothClips) {
  Chests()->SetSkipAnimation(false);
  Own(TreasureChestsManager::Pet, 1);
  UIChestsDraw* draw = OpenDraw(TreasureChestsManager::Pet, 1);
  EXPECT_EQ(draw->BoxFigure->skin(), "cp_bx4");
  EXPECT_EQ(draw->BoxFigure->CurAnimName(), "idle");
  EXPECT_FALSE(Shown(Under(kChestsDraw, "ScrollView")));
  EXPECT_FALSE(Shown(Under(kChestsDraw, "ClickToCloseText")));
  // Seeing the second clip first matters: waiting only for the results would also pass if it were
  // never played.
  ASSERT_TRUE(RunUntil([draw] { return draw->BoxFigure->CurAnimName() == "idle2"; }, 3 * kFps));
  EXPECT_FALSE(Shown(Under(kChestsDraw, "ScrollView")));
  ASSERT_TRUE(RunUntil([] { return Shown(Under(kChestsDraw, "ScrollView")); }, 3 * kFps));
  EXPECT_FALSE(draw->BoxFigure->gameObject()->activeSelf());
  EXPECT_TRUE(Shown(Under(kChestsDraw, "RewardBar")));
  EXPECT_TRUE(Shown(Under(kChestsDraw, "ClickToCloseText")));
}

TEST_F(ChestsDrawTest, CellsShowCountsAndPieceMarksAsTheItemIs) {
  const std::vector<TreasureChestsData> bronzePool = Chests()->GetPrizePool(TreasureChestsManager::Bronze);
  ASSERT_FALSE(bronzePool.empty());
  // The bronze pool has to begin with an album item, because its album is used for the first three
  // cases.
  ASSERT_TRUE(bronzePool.front().IsCollection());
  const CollectionAlbumID album = bronzePool.front().collectionAlbumID;
  struct Case {
    const char* name;
    TreasureChestsData data;
    std::string count;
    bool piece;
  };
  const std::vector<Case> cases = {
      {"whole album item", TreasureChestsData(album, 0), "", false},
      {"five pieces", TreasureChestsData(album, TreasureChestsManager::AlbumPieces), "x5", true},
      {"sixty pieces", TreasureChestsData(album, TreasureChestsManager::UnlockedAlbumPieces), "x60", true},
      {"one blueprint", TreasureChestsData(RewardID::装备图纸, 1), "", false},
      {"diamonds", TreasureChestsData(RewardID::钻石, 300), "x300", false},
  };
  // Taken straight from the pool with no panel around it, so only SetData() decides what it shows.
  UIChestsDrawRewardItem* cell = GameEntry::Pool()->CreateObj<UIChestsDrawRewardItem>();
  ASSERT_NE(cell, nullptr);
  // One cell serves all the cases in turn, as pooled cells do, so each SetData() must clear what
  // the last one left: the blueprint after the sixty pieces must lose both the mark and the x60.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cell->SetData(c.data);
    EXPECT_EQ(cell->RewardCountText->text(), c.count);
    EXPECT_EQ(cell->PieceIcon->activeSelf(), c.piece);
    EXPECT_EQ(cell->albumData != nullptr, c.data.IsCollection());
  }
  // Handed back, since no panel owns this cell and would return it.
  cell->RecycleSelf();
}

TEST_F(ChestsDrawTest, AnAlbumCellOpensItsDetailAndARewardCellItsTipBubble) {
  testsupport::StandIn<PanelID::UICollectibleItemDetail> detail;
  Own(TreasureChestsManager::Diamond, 1);
  Chests()->SetSkipAnimation(true);
  UIChestsDraw* draw = OpenDraw(TreasureChestsManager::Diamond, 1);
  ASSERT_TRUE(RevealEnds());
  UIChestsDrawRewardItem* album = nullptr;
  UIChestsDrawRewardItem* reward = nullptr;
  // Sorts the cells into the two pointers. If there were several of a kind, the last would win.
  for (UIChestsDrawRewardItem* cell : draw->Cells()) (cell->treasureChestsData.IsCollection() ? album : reward) = cell;
  ASSERT_TRUE(album && reward) << "a diamond chest gives diamonds and an album item";

  album->ClickEvent();
  StepFrames(1);
  ASSERT_NE(detail.Open(), nullptr);
  auto* record = detail.Open()->RecordAs<UICollectibleItemDetailData>();
  ASSERT_NE(record, nullptr);
  // The same album object, not merely one with equal values.
  EXPECT_EQ(record->CollectionAlbumData, album->albumData);
  ClosePanel(PanelID::UICollectibleItemDetail);
  StepFrames(1);

  // The diamonds come first: a real tap on their cell, which the page's
  // close under the grid must not take.
  ASSERT_EQ(draw->Cells().front(), reward);
  ASSERT_TRUE(Click(Under(kChestsDraw, "ScrollView/Viewport/Content/UIChestsDrawRewardItem")));
  StepFrames(1);
  EXPECT_NE(Panel<UIChestsDraw>(), nullptr);
  auto* bubble = Panel<UIOwnedTipBubble>();
  ASSERT_NE(bubble, nullptr);
  ASSERT_NE(bubble->RewardItem, nullptr);
  EXPECT_EQ(bubble->RewardItem->rewardData.ID, "钻石");
}

// Closing has four things to put right: the opener's action, the navigation bar, the refresh of
// other panels and the pooled cells. Each is measured before the tap and compared after it.
TEST_F(ChestsDrawTest, ClosingRunsTheOpenersActionBringsTheBarsBackAndReturnsTheCells) {
  Own(TreasureChestsManager::Gold, 2);
  Chests()->SetSkipAnimation(true);
  NavigationBarManager* nav = GameEntry::NavigationBar();
  ASSERT_NE(nav, nullptr);
  // The bar may be missing or already hidden, so its state is remembered and must come back as it
  // was, not simply be shown.
  const bool barShown = nav->NavigationBar() && nav->NavigationBar()->IsShow();
  int closed = 0;
  UIChestsDraw* draw = OpenDraw(TreasureChestsManager::Gold, 2, [&closed] { ++closed; });
  ASSERT_TRUE(RevealEnds());
  if (nav->NavigationBar()) {
    EXPECT_FALSE(nav->NavigationBar()->IsShow());
  }
  ASSERT_EQ(draw->Cells().size(), 6u);
  // Read while the six cells are in use; two gold chests give three each, and all six must be idle
  // again after closing.
  const std::size_t idle = GameEntry::Pool()->IdleCount(UIChestsDrawRewardItem::Name);
  int refreshes = 0;
  // Registered only now, so the refreshes sent by the opening are not counted.
  const EventSubscription listener = EventManager::Register(EventID::RefreshDataUI,
                                                            [&refreshes](int, const EventArgs&) { ++refreshes; });
  // A tap on the page between the cells.
  ASSERT_TRUE(Click(Under(kChestsDraw, "ScrollView")));
  StepFrames(1);
  // The listener writes to a local by reference, so it is removed before the test ends and
  // refreshes goes away.
  EventManager::UnRegister(listener);
  EXPECT_EQ(Panel<UIChestsDraw>(), nullptr);
  // Once exactly, whereas the refresh may be sent more than once.
  EXPECT_EQ(closed, 1);
  EXPECT_GE(refreshes, 1);
  EXPECT_EQ(GameEntry::Pool()->IdleCount(UIChestsDrawRewardItem::Name), idle + 6);
  if (nav->NavigationBar()) {
    EXPECT_EQ(nav->NavigationBar()->IsShow(), barShown);
  }
}

}  // namespace
