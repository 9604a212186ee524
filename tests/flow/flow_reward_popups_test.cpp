// The reward popups in the booted game: the popup's size, order, pop-in and
// pool; what a tap on a cell explains; the choose-one statue box; and
// requests that come while a popup is open, each shown and granted once.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <ostream>

#include <memory>
#include <string>
#include <vector>

#include "core/pool/pool_manager.h"
#include "data/data_manager.h"
#include "data/managers/reward_manager.h"
#include "data/popups/ui_owned_tip_bubble.h"
#include "data/popups/ui_reward.h"
#include "data/popups/ui_reward_box.h"
#include "data/popups/ui_reward_box_item.h"
#include "data/popups/ui_reward_item.h"
#include "data/tables/collection_tables.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"
#include "flow_fixture.h"
#include "screens/companions/album/ui_collectible_item.h"
#include "screens/companions/album/ui_collectible_item_detail.h"
#include "screens/companions/album/ui_collectible_popups.h"

namespace flowtest {
namespace {

// Each test starts at home with no panel open, so a popup found later was caused by the test
// itself. Shown rewards are compared through Ids, which turns both cells and reward lists into
// plain ID vectors that can be matched for content and order at once.
class RewardPopupTest : public FlowFixture {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
    UI()->CloseAllUI();
    StepFrames(1);
  }
  DataManager* Data() const { return GameEntry::Data(); }
  // Looks the popup up again on each call and gives null when none is open. Tests use this after a
  // tap, since a pointer kept from ToShow cannot tell whether that popup has closed.
  UIReward* Popup() const { return Panel<UIReward>(); }
  // Plain items of one quality, in this order.
  static std::vector<RewardData> Plain(int count) {
    // count may be at most 6, the number of IDs here, because the loop indexes the array without
    // checking. Plain(5) gives amounts 10 to 14 and ends with 宠物饼干. The IDs are all different, so
    // comparing IDs is enough to prove the order.
    const RewardID ids[] = {RewardID::金币,     RewardID::钻石,     RewardID::装备强化石,
                            RewardID::装备图纸, RewardID::宠物饼干, RewardID::天外陨铁};
    std::vector<RewardData> out;
    for (int i = 0; i < count; ++i) out.emplace_back(ids[i], 10 + i);
    return out;
  }
  static std::vector<std::string> Ids(const std::vector<UIRewardItem*>& cells) {
    std::vector<std::string> out;
    for (const UIRewardItem* c : cells) out.push_back(c->rewardData.ID);
    return out;
  }
  static std::vector<std::string> Ids(const std::vector<RewardData>& list) {
    std::vector<std::string> out;
    for (const RewardData& r : list) out.push_back(r.ID);
    return out;
  }
  // A tap in a corner of the screen, away from the popup's body.
  void TapOutside() {
    engine::ui::EventSystem::Get().Click({30, 30});
    StepFrames(1);
  }
};

struct SizeCase {
  const char* name;
  int rewards;
  bool grown;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class RewardPopupSizeTest : public RewardPopupTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(RewardPopupSizeTest, MoreThanFourRewardsGrowTheBodyAndKeepTheCallersOrder) {
  const std::vector<RewardData> list = Plain(GetParam().rewards);
  UIReward* popup = UIReward::ToShow(list);
  ASSERT_NE(popup, nullptr);
  // The flag becomes a factor of 0 or 1. With five rewards the body is 660 + 400 = 1060 high, the
  // top bar sits at 330 + 200 = 530, which is again half the height, and the scroll view is 460
  // high. No frame is stepped first, so the size must be set by the time ToShow returns.
  const float grow = GetParam().grown ? 1 : 0;
  EXPECT_FLOAT_EQ(popup->BackgroundImage->rect().height, 660 + 400 * grow);
  EXPECT_FLOAT_EQ(popup->TopBar->anchoredPosition().y, 330 + 200 * grow);
  EXPECT_FLOAT_EQ(popup->ScrollView->rect().height, 260 + 200 * grow);
  // Cells appear over several frames, so their order is read only after they have had time to
  // arrive.
  StepSeconds(0.5);
  EXPECT_EQ(Ids(popup->Cells()), Ids(list)) << "equal qualities stay in the caller's order";
}

// Four and five lie on either side of the limit at which the body grows.
INSTANTIATE_TEST_SUITE_P(Counts, RewardPopupSizeTest,
                         ::testing::Values(SizeCase{"four", 4, false}, SizeCase{"five", 5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardPopupTest, BestQualityFirstAndTheCallersListIsLeftInThatOrder) {
  // The list is passed by shared pointer so that the test can look at the same vector afterwards.
  // Qualities 1, 7, 3 must come out as 7, 3, 1 both in the cells and in this vector: the popup
  // sorts the caller's list in place, and a caller that needs its old order must keep a copy.
  auto list = std::make_shared<std::vector<RewardData>>();
  for (int q : {1, 7, 3}) {
    RewardData r(RewardID::金币, 100 + q);
    r.QualityLv = q;
    list->push_back(r);
  }
  UIReward* popup = UIReward::ToShow(list);
  StepSeconds(0.5);
  std::vector<int> shown, left;
  for (const UIRewardItem* c : popup->Cells()) shown.push_back(c->rewardData.QualityLv);
  for (const RewardData& r : *list) left.push_back(r.QualityLv);
  EXPECT_EQ(shown, (std::vector<int>{7, 3, 1}));
  EXPECT_EQ(left, (std::vector<int>{7, 3, 1}));
}

TEST_F(RewardPopupTest, CellsPopInSixteenMillisecondsApartAndGoBackToTheirPoolOnClose) {
  UIReward* popup = UIReward::ToShow(Plain(5));
  // Reads through the popup pointer, so it may be called only while that popup is open.
  auto active = [popup] {
    int n = 0;
    for (const UIRewardItem* c : popup->Cells()) n += c->gameObject()->activeSelf() ? 1 : 0;
    return n;
  };
  // Nothing is visible before the first frame. Each step then adds one cell, giving 1, 2, and
  // after three more steps 5.
  EXPECT_EQ(active(), 0);
  StepFrames(1);
  EXPECT_EQ(active(), 1);
  StepFrames(1);
  EXPECT_EQ(active(), 2);
  StepFrames(3);
  EXPECT_EQ(active(), 5);
  StepSeconds(0.5);

  PoolManager* pool = GameEntry::Pool();
  // Taken once all five cells exist, so that any cell made for the second popup would raise the
  // count above it.
  const std::size_t made = pool->CreatedCount(UIRewardItem::Name);
  TapOutside();
  StepFrames(1);
  EXPECT_EQ(Popup(), nullptr);
  // A lower bound, as the pool may hold spare cells besides the five that were just returned.
  EXPECT_GE(pool->IdleCount(UIRewardItem::Name), 5u);
  UIReward::ToShow(Plain(5));
  StepSeconds(0.5);
  EXPECT_EQ(pool->CreatedCount(UIRewardItem::Name), made) << "the next popup reuses the cells";
}

TEST_F(RewardPopupTest, AmountsOfZeroAreNotShownButStillGranted) {
  const double diamonds = Data()->Diamond();
  // Both records name the same item, so one cell shows that the zero amount was left out, and the
  // balance must rise by exactly 40. The starting balance is read before this call because the
  // call itself grants.
  UIReward* popup = UIReward::ToShowWithGetAllReward({RewardData(RewardID::钻石, 0), RewardData(RewardID::钻石, 40)});
  StepSeconds(0.5);
  EXPECT_EQ(popup->Cells().size(), 1u);
  EXPECT_DOUBLE_EQ(Data()->Diamond(), diamonds + 40);
}

TEST_F(RewardPopupTest, AnEmptyPopupClosesOnATapAndRunsItsCloseEvent) {
  int opened = 0, closed = 0;
  UIReward::ToShow(
      std::vector<RewardData>{}, [&] { ++opened; }, [&] { ++closed; });
  // The open event has already run when ToShow returns, without a frame being stepped.
  EXPECT_EQ(opened, 1);
  StepFrames(1);
  TapOutside();
  // A further tap must not run the close event again: closed is expected to be 1 after two taps.
  TapOutside();
  EXPECT_EQ(Popup(), nullptr);
  EXPECT_EQ(closed, 1);
}

// A purchase that completes while a chest's result is on show, say.
TEST_F(RewardPopupTest, TwoRequestsInARowAreBothShownAndEachGrantedOnce) {
  const double coins = Data()->Coin(), diamonds = Data()->Diamond();
  std::vector<std::string> log;
  UIReward* first = UIReward::ToShowWithGetAllReward(
      RewardData(RewardID::金币, 100), [&] { log.push_back("open coins"); }, [&] { log.push_back("close coins"); });
  // While a popup is open, a new request is queued on it and the call returns that same popup, so
  // a caller must not take the result for a popup showing its own rewards.
  UIReward* again = UIReward::ToShowWithGetAllReward(
      RewardData(RewardID::钻石, 50), [&] { log.push_back("open diamonds"); },
      [&] { log.push_back("close diamonds"); });
  EXPECT_EQ(first, again) << "the one on show stays";
  EXPECT_EQ(first->PendingCount(), 1u);
  // Both grants happen at the time of the request, although the diamonds are still waiting to be
  // shown. The balances are checked again at the end, where a second grant on showing the queued
  // request would turn up.
  EXPECT_DOUBLE_EQ(Data()->Coin(), coins + 100);
  EXPECT_DOUBLE_EQ(Data()->Diamond(), diamonds + 50);
  StepSeconds(0.5);
  EXPECT_EQ(Ids(first->Cells()), (std::vector<std::string>{"金币"}));

  TapOutside();
  // Closing the first popup opens the waiting request in a new one, so the pointer has to be
  // fetched again.
  UIReward* second = Popup();
  ASSERT_NE(second, nullptr) << "the waiting request opens when the first closes";
  EXPECT_NE(second, first);
  StepSeconds(0.5);
  EXPECT_EQ(Ids(second->Cells()), (std::vector<std::string>{"钻石"}));
  TapOutside();
  EXPECT_EQ(Popup(), nullptr);
  // The open event of a queued request is held back until its own popup opens, after the close
  // event of the one before.
  EXPECT_EQ(log, (std::vector<std::string>{"open coins", "close coins", "open diamonds", "close diamonds"}));
  EXPECT_DOUBLE_EQ(Data()->Coin(), coins + 100);
  EXPECT_DOUBLE_EQ(Data()->Diamond(), diamonds + 50);
}

// The reward info of an album item is the album's own detail pop-up (a hook
// the game installs in the data layer).
TEST_F(RewardPopupTest, TappedAlbumRewardOpensItsDetail) {
  CollectionAlbumData* album = GameEntry::Data()->GetCollectionAlbumData(CollectionAlbumID::古铜罗盘);
  ASSERT_NE(album, nullptr);
  // Gives the item a known number of pieces, so that the progress text must read 3 out of the
  // needed count. This relies on the seeded player owning no pieces of it.
  album->AddPiece(3, false);
  GameEntry::Reward()->ShowRewardInfo(RewardData(CollectionAlbumID::古铜罗盘));
  StepFrames(1);
  auto* detail = Panel<UICollectibleItemDetail>();
  ASSERT_NE(detail, nullptr);
  // Compares addresses: the detail must work on the game's own album record, not on a copy of it.
  EXPECT_EQ(detail->Data()->CollectionAlbumData, album);
  EXPECT_EQ(detail->ItemName->text(), album->NameByKeyColor());
  EXPECT_EQ(detail->UICollectibleItem->ProgressBarText->text(), fmt::format("(3/{})", album->CurNeedPiece()))
      << "the pieces owned";
  ASSERT_FALSE(detail->PassiveEffect->bars.empty());
  EXPECT_EQ(detail->PassiveEffect->bars.front()->ItemBarText->text(), album->PassiveDes().front());
}

TEST_F(RewardPopupTest, RewardsTheGameGrantsByItselfAreShownInThePopup) {
  const double diamonds = Data()->Diamond();
  // The test calls no popup function itself; granting the bags has to bring the popup up. Two bags
  // are expected to give two cells, and the sum of the amounts in the cells must equal the rise in
  // diamonds, so the test needs no fixed amount.
  Data()->AddReward(RewardData(RewardID::幸运钻石袋, 2));
  UIReward* popup = Popup();
  ASSERT_NE(popup, nullptr);
  StepSeconds(0.5);
  ASSERT_EQ(popup->Cells().size(), 2u);
  double shown = 0;
  for (const UIRewardItem* c : popup->Cells()) shown += c->rewardData.Reward;
  EXPECT_DOUBLE_EQ(Data()->Diamond(), diamonds + shown);
}

struct TapCase {
  const char* name;
  // A plain function pointer, so the lambdas passed in the list below must not capture anything.
  RewardData (*make)();  // records read the tables: made once the game runs
  bool explains;
};

void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

class RewardCellTapTest : public RewardPopupTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(RewardCellTapTest, OnlyPlainItemsOpenTheOwnedBubble) {
  const RewardData reward = GetParam().make();
  UIReward* popup = UIReward::ToShow(reward);
  StepSeconds(0.5);
  ASSERT_EQ(popup->Cells().size(), 1u);
  UIRewardItem* cell = popup->Cells().front();
  // The click position is worked out from the cell's transform, so the popup is given half a
  // second to bring the cell in first.
  engine::ui::EventSystem::Get().Click(engine::ui::EventSystem::CanvasPositionOf(cell->transform()));
  StepFrames(1);
  auto* bubble = Panel<UIOwnedTipBubble>();
  EXPECT_EQ(bubble != nullptr, GetParam().explains);
  EXPECT_NE(Popup(), nullptr) << "a tap on a cell does not close the popup";
  // Cases that open no bubble are finished here; the rest reads the bubble.
  if (!bubble) return;
  // The bubble's position is checked only after it reports that placing is over. The wait has a
  // limit, so a bubble that never settles fails the test instead of hanging it.
  ASSERT_TRUE(RunUntil([bubble] { return !bubble->IsPlacing(); }, 20));
  StepSeconds(1.0);
  EXPECT_EQ(bubble->Reward().ID, reward.ID);
  EXPECT_GT(bubble->Bg->GetWorldCorners()[0].y, cell->transform()->position().y) << "above the cell";
  // The count is read for 金币 and not for the tapped reward, which works because coin is the one
  // case that explains. Another explaining case would need its own ID here.
  EXPECT_EQ(bubble->OwnedText->text(), "Owned:" + std::to_string(Data()->GetRewardCount(RewardID::金币)));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RewardCellTapTest,
    ::testing::Values(TapCase{"coin", [] { return RewardData(RewardID::金币, 10); }, true},
                      TapCase{"equipment", [] { return RewardData(EquipmentID::时空怀表, 1, 6); }, false},
                      TapCase{"pet", [] { return RewardData(PetID::小幽灵, 1); }, false},
                      TapCase{"album", [] { return RewardData(CollectionAlbumID::神话小宝雕像); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct FrameCase {
  int quality, level;
};

// Tests the mapping on its own, without booting the game. The pairs mark out the bands: 3 and 5
// give level 3, 6 and 9 give level 4, 10 and 14 give level 5.
TEST(RewardItemFrame, EquipmentQualitiesMapToFrameLevels) {
  const FrameCase cases[] = {{0, 0}, {2, 2}, {3, 3}, {5, 3}, {6, 4}, {9, 4}, {10, 5}, {14, 5}};
  for (const FrameCase& c : cases) EXPECT_EQ(UIRewardItem::FrameLevel(c.quality), c.level) << "quality " << c.quality;
}

TEST_F(RewardPopupTest, StatueBoxListsOneStatuePerTopPetSelectsTheFirstAndGetSpendsOneBox) {
  auto box = Data()->GetRewardData(RewardID::神话宠物至宝箱);
  ASSERT_TRUE(box);
  // Starts from two boxes so that one must remain after Get, which shows that exactly one was
  // spent.
  box->AddCount(2, false);
  auto record = std::make_shared<UIRewardSelectBoxData>();
  record->RewardData = *box;
  auto* panel = UI()->OpenUI<UIRewardSelectBox>(UILevel::PopUI, record);
  std::vector<std::string> listed, rare5;
  for (const UIRewardBoxItem* cell : panel->BoxItems) listed.push_back(cell->RewardData.ID);
  // The expected list is built from the pet table: for each pet with Rare 5, its ID followed by
  // 雕像, in table order. The steps below pick index 1, so the table must hold at least two such
  // pets.
  for (const PetData& pet : Data()->GetAllPetData())
    if (pet.Rare == 5) rare5.push_back(pet.ID + "雕像");
  EXPECT_EQ(listed, rare5);
  ASSERT_FALSE(listed.empty());
  ASSERT_TRUE(panel->HasSelection());
  EXPECT_EQ(panel->_selectReward.ID, listed.front());
  StepSeconds(1.0);

  // The player picks the second, then Get.
  panel->BoxItems[1]->tlgIsSelect->set_isOn(true);
  EXPECT_EQ(panel->_selectReward.ID, listed[1]);
  // Turning the second toggle on must also turn the first one off, since Get grants a single
  // choice.
  EXPECT_FALSE(panel->BoxItems[0]->tlgIsSelect->isOn());
  panel->OnGetClick();
  StepFrames(1);
  EXPECT_DOUBLE_EQ(box->Count(), 1);
  EXPECT_TRUE(Data()->GetCollectionAlbumData(listed[1])->IsUnlock());
  EXPECT_EQ(Panel<UIRewardSelectBox>(), nullptr);
  ASSERT_NE(Popup(), nullptr);
  StepSeconds(0.5);
  // Only the chosen statue is shown, and the box panel has closed by then.
  EXPECT_EQ(Ids(Popup()->Cells()), (std::vector<std::string>{listed[1]}));
}

TEST_F(RewardPopupTest, WithoutABoxGetGrantsNothing) {
  // No box is added here, in contrast to the test above, yet the panel still opens and selects a
  // statue. The refusal therefore has to come from Get itself.
  auto box = Data()->GetRewardData(RewardID::不朽宠物至宝箱);
  auto record = std::make_shared<UIRewardSelectBoxData>();
  record->RewardData = *box;
  auto* panel = UI()->OpenUI<UIRewardSelectBox>(UILevel::PopUI, record);
  ASSERT_TRUE(panel->HasSelection());
  // The ID is copied before Get, so the later check does not have to read the panel.
  const std::string choice = panel->_selectReward.ID;
  panel->OnGetClick();
  StepFrames(1);
  EXPECT_FALSE(Data()->GetCollectionAlbumData(choice)->IsUnlock());
  EXPECT_EQ(Popup(), nullptr);
}

TEST_F(RewardPopupTest, ArtifactCoreBoxOffersEveryCoreByThirty) {
  auto box = Data()->GetRewardData(RewardID::自选神器核心);
  // Asks for the candidates directly, without opening a panel. The IDs are compared as whole
  // vectors, so the cores must follow the order of the artifact table, with none missing or
  // repeated, and each must come with an amount of 30.
  const std::vector<RewardData> cores = RewardBoxCandidates(*box);
  std::vector<std::string> expected;
  for (const ArtifactData& a : Data()->GetAllArtifactData()) expected.push_back(a.CoreID);
  EXPECT_EQ(Ids(cores), expected);
  for (const RewardData& c : cores) EXPECT_EQ(c.Reward, 30) << c.ID;
}

}  // namespace
}  // namespace flowtest
