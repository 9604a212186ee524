// The gacha's pop-ups as a player uses them: the exchange for treasure gold
// coins within each offer's limit, the ticket bundles for adverts and
// diamonds, the day's lazy reset, the event tasks with their claims, re-sort
// and jumps, and the odds built card by card.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/format/util_extension.h"
#include "core/kernel/game_data_manager.h"
#include "core/tips/tips_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/managers/red_point_manager.h"
#include "data/popups/ui_reward.h"
#include "data/tables/live_tables.h"
#include "data/tables/pet_tables.h"
#include "engine/core/clock.h"
#include "engine/gfx/draw_list.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "shop/gacha/ui_gacha.h"
#include "shop/gacha/ui_gacha_bundle.h"
#include "shop/gacha/ui_gacha_event.h"
#include "shop/gacha/ui_gacha_exchange.h"
#include "shop/gacha/ui_gacha_rate.h"
#include "shop/gacha/limit_container.h"
#include "support/stand_in_panel.h"
#include "support/test_support.h"
#include "tests/shop/shop_fixture.h"

namespace {

using namespace shoptest;
using UI::UIGacha::UIGachaExchangeItem;
using UI::UIGacha::UIGachaRateCard;
using UI::UIGachaEvent::UIGachaEventItem;

// Ends in a slash; the tests append Item1, Item2 and so on, which count from 1 while the bundle
// table counts from 0.
constexpr const char* kBundle = "UIRoot/PopUI/UIGachaBundle/Background/ItemContainer/";

std::string Loc(std::string_view key) { return UtilExtension::AsLocalization(key); }
// Builds the label the pop-ups should show, with what is left before the limit: Limit(0, 3) gives
// "限制 0/3".
std::string Limit(int left, int limit) {
  return Loc("限制") + " " + std::to_string(left) + "/" + std::to_string(limit);
}
// Replaces the count rather than adding to it, so a test knows the balance exactly.
void SetOwned(RewardID id, double n) { GameEntry::Data()->GetRewardData(id)->SetCount(n); }
// A missing graphic counts as not grey, and so does the normal material; any other material counts
// as grey.
bool Grey(const engine::ui::Graphic* g) { return g && g->material() != engine::gfx::Material::Normal; }
// The first copy of a pet or an artifact is the thing itself, the rest are spares.
template <class Row>
int Copies(const Row& row) {
  // Three copies granted to a player with none become 1 for owning it plus 2 spares, so the sum
  // grows by exactly what was granted.
  return (row.IsGet() ? 1 : 0) + row.SelfCount();
}
// Reads whatever message was last written, however old. Tests that check for a toast, or for none,
// call ClearToast before the action.
std::string LastToast() { return GameEntry::Tips()->_txtMsg->text(); }

class GachaPopupsTest : public ShopFixture {
 protected:
  testsupport::StandIn<PanelID::UIHome> home_;
  // Takes the place of the diamond offer, so BundleDiamondTest can tell from Open() whether a
  // short balance led there.
  testsupport::StandIn<PanelID::UIGetDiamondByAds> diamonds_;

  // Taps the widget's centre as a player would.
  bool Tap(engine::Component* widget) {
    // A null or hidden widget returns false without clicking, so an ASSERT_TRUE around Tap also
    // proves that the button was showing.
    if (!widget || !widget->gameObject()->activeInHierarchy()) return false;
    engine::ui::EventSystem::Get().Click(engine::ui::EventSystem::CanvasPositionOf(widget->gameObject()->transform()));
    StepFrames(1);
    return true;
  }
  void CloseRewards() {
    // Loops because closing one reward may bring up the next; the two frames give it time to
    // appear before the check.
    while (Panel<UIReward>()) {
      UI()->CloseUI<UIReward>();
      StepFrames(2);
    }
  }
  void ClearToast() { GameEntry::Tips()->_txtMsg->set_text(""); }

  // ---- The exchange
  UIGachaExchange* OpenExchange() {
    auto* panel = Open<UIGachaExchange>(UILevel::PopUI);
    StepSeconds(1);
    return panel;
  }
  // Looks the panel up afresh on every call, so the exchange has to be open whenever an offer is
  // asked for.
  static UIGachaExchangeItem* Offer(int i) { return Panel<UIGachaExchange>()->items->At(i); }
  // Hands out the live table, not a copy: changes made to a row here are what the pop-up then
  // works with.
  static std::vector<GachaExchangeData>& Offers() { return DM()->GetAllGachaExchangeData(); }

  // ---- The events
  UIGachaEvent* OpenEvents() {
    auto* panel = Open<UIGachaEvent>(UILevel::PopUI);
    StepSeconds(1.5);
    return panel;
  }
  static std::vector<GachaEventData>& Tasks() { return DM()->GetAllGachaEventData(); }
  // Dereferences the lookup directly, so the ID must exist in the table.
  static const GachaEventData& Task(std::string_view id) { return *DM()->GetGachaEventData(std::string(id)); }
  // The cell showing the row, or null.
  static UIGachaEventItem* CellOf(const GachaEventData& row) {
    // Matches by the row's address, not its ID, so it works only while cells point at the table's
    // own rows. That is also what proves a re-sorted list still shows the right data.
    UIGachaEventItem* found = nullptr;
    Panel<UIGachaEvent>()->items->ForEach([&](UIGachaEventItem& c) {
      if (c.gachaEventData == &row) found = &c;
    });
    return found;
  }
  // The place as shown on screen, which may differ from the table's order; -1 when no cell shows
  // the row.
  static int PlaceOf(const GachaEventData& row) {
    const auto* list = Panel<UIGachaEvent>()->items;
    for (int i = 0; i < list->Count(); ++i)
      if (list->At(i)->gachaEventData == &row) return i;
    return -1;
  }
};

// ---- The exchange

TEST_F(GachaPopupsTest, TheExactPriceLeavesNoPointsAndGreysEveryOffer) {
  const GachaExchangeData& ella = Offers().front();
  // Exactly the price, which must be enough: the comparison has to accept equality and leave 0.
  SetOwned(RewardID::宝藏金币, ella.NeedCount);
  OpenExchange();
  EXPECT_EQ(Panel<UIGachaExchange>()->DrawValue->text(), std::to_string(ella.NeedCount));
  ASSERT_TRUE(Tap(Offer(0)->Button));
  EXPECT_NE(Panel<UIReward>(), nullptr);
  EXPECT_EQ(Owned(RewardID::宝藏金币), 0);
  EXPECT_EQ(Panel<UIGachaExchange>()->DrawValue->text(), "0");
  // With no points left every offer is out of reach; the first has also used up its single
  // exchange, so its label reads 0/1.
  for (int i = 0; i < static_cast<int>(Offers().size()); ++i)
    EXPECT_TRUE(Grey(Offer(i)->Button->targetGraphic())) << Offers()[static_cast<std::size_t>(i)].ID;
  EXPECT_EQ(Offer(0)->LimitText->text(), Limit(0, 1));
  CloseRewards();
}

struct RefusedCase {
  const char* name;
  int points;  // over or under the price
  // Spends the whole limit before the pop-up opens.
  bool spentLimit;
};

class ExchangeRefusedTest : public GachaPopupsTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(ExchangeRefusedTest, ARefusedExchangeToastsAndChangesNothing) {
  const GachaExchangeData& ella = Offers().front();
  // One under the price for the first case and 500 over it for the second, where points are
  // plentiful and the spent limit alone must refuse.
  const double points = ella.NeedCount + GetParam().points;
  SetOwned(RewardID::宝藏金币, points);
  if (GetParam().spentLimit) ella.SetNowCount(ella.Limit);
  // Read after the limit may have been spent, so the later check means that the refused tap added
  // nothing.
  const int count = ella.NowCount();
  const int copies = Copies(*DM()->GetPetData(PetID::艾拉));
  OpenExchange();
  EXPECT_TRUE(Grey(Offer(0)->Button->targetGraphic()));
  ClearToast();
  ASSERT_TRUE(Tap(Offer(0)->Button));
  // Both refusals share this message, whether points or exchanges have run out.
  EXPECT_EQ(LastToast(), Loc("次数不足"));
  EXPECT_EQ(Panel<UIReward>(), nullptr);
  EXPECT_EQ(Owned(RewardID::宝藏金币), points);
  EXPECT_EQ(ella.NowCount(), count);
  EXPECT_EQ(Copies(*DM()->GetPetData(PetID::艾拉)), copies);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExchangeRefusedTest,
                         ::testing::Values(RefusedCase{"OnePointShort", -1, false},
                                           RefusedCase{"LimitSpent", 500, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GachaPopupsTest, APetOfferGrantsItsCountAndAnArtifactOfferOne) {
  GachaExchangeData& pet = Offers()[0];
  GachaExchangeData& artifact = Offers()[2];
  ASSERT_EQ(pet.RewardType, 0);
  ASSERT_EQ(artifact.RewardType, 1);
  // Both rows are given a count of 3 so that the two kinds differ visibly: the pet adds 3 copies,
  // the artifact ignores the count and adds 1.
  pet.RewardCount = 3;
  artifact.RewardCount = 3;
  // The two prices together, so ending on 0 shows that each offer charged its price once, whatever
  // number it granted.
  SetOwned(RewardID::宝藏金币, pet.NeedCount + artifact.NeedCount);
  const int pets = Copies(*DM()->GetPetData(PetID::艾拉));
  const int artifacts = Copies(*DM()->GetArtifactData(artifact.RewardId));
  OpenExchange();
  ASSERT_TRUE(Tap(Offer(0)->Button));
  CloseRewards();
  ASSERT_TRUE(Tap(Offer(2)->Button));
  CloseRewards();
  EXPECT_EQ(Copies(*DM()->GetPetData(PetID::艾拉)), pets + 3);
  EXPECT_EQ(Copies(*DM()->GetArtifactData(artifact.RewardId)), artifacts + 1);
  EXPECT_EQ(Owned(RewardID::宝藏金币), 0);
}

TEST_F(GachaPopupsTest, SpendingTheLastAffordableExchangeStopsTheBoxWobbleOnClose) {
  // Enough for one exchange of the first offer. The box wobbles at the start, and after the tap
  // nothing is left to pay for another.
  SetOwned(RewardID::宝藏金币, Offers().front().NeedCount);
  auto* gacha = Open<UIGacha>(UILevel::PopUI);
  StepSeconds(1.5);
  ASSERT_TRUE(gacha->LimitContainer->BoxWobbling());
  // Opens the exchange from the box itself, with the gacha screen still beneath it.
  ASSERT_TRUE(Click("UIRoot/PopUI/UIGacha/LimitContainer/RewardBox"));
  StepSeconds(1);
  ASSERT_TRUE(Tap(Offer(0)->Button));
  CloseRewards();
  EXPECT_TRUE(gacha->LimitContainer->BoxWobbling()) << "checked again on close";
  // The points are already gone by now, yet the wobble ends only here: closing the exchange is
  // what makes the screen look at them again.
  UI()->CloseUI<UIGachaExchange>();
  StepFrames(2);
  EXPECT_FALSE(gacha->LimitContainer->BoxWobbling());
}

// ---- The bundles

TEST_F(GachaPopupsTest, TheBundlesCountDownToMidnight) {
  Open<UIGachaBundle>(UILevel::PopUI);
  const std::string path = "UIRoot/PopUI/UIGachaBundle/Background/TopPanel/TimeContainer/TimeText";
  // 14:00:00 is the time left at 10:00 in the morning.
  std::string expected = Loc("结束于XX");
  expected.replace(expected.find("XX"), 2, "14:00:00");
  EXPECT_EQ(TextOf(path), expected);
  // Nine seconds before midnight. The clock is fixed, so the frames stepped next give the pop-up
  // time to refresh without using up any of the nine.
  engine::Clock::SetFixed(engine::DateTime(2024, 3, 5, 23, 59, 51));
  StepSeconds(1.1);
  expected = Loc("结束于XX");
  expected.replace(expected.find("XX"), 2, "00:00:09");
  EXPECT_EQ(TextOf(path), expected);
}

struct AdvertCase {
  const char* name;
  bool online;
};

class BundleAdvertTest : public GachaPopupsTest, public ::testing::WithParamInterface<AdvertCase> {};

TEST_P(BundleAdvertTest, TheAdvertBundleGrantsOnlyAfterAWatchedAdvert) {
  // Set before the tap, so the advert cannot be shown and the bundle has to come away without a
  // grant.
  if (!GetParam().online) engine::device::SetNetworkReachabilityOverride(engine::device::Reachability::NotReachable);
  const GachaBundleData& advert = DM()->GetAllGachaBundleData().front();
  ASSERT_EQ(advert.Type, 0);
  // Emptied first, so the balance afterwards is exactly what the bundle gave.
  SetOwned(RewardID::宝藏银币, 0);
  Open<UIGachaBundle>(UILevel::PopUI);
  StepSeconds(1);
  ClearToast();
  ASSERT_TRUE(Click(std::string(kBundle) + "Item1/Button"));
  StepFrames(2);
  EXPECT_EQ(Panel<UIReward>() != nullptr, GetParam().online);
  CloseRewards();
  EXPECT_EQ(Owned(RewardID::宝藏银币), GetParam().online ? advert.RewardCount : 0);
  // A use is counted along with the grant; an advert that was not watched costs none of the day's
  // limit.
  EXPECT_EQ(advert.NowCount(), GetParam().online ? 1 : 0);
  // The advert's own refusal speaks after the bundle's.
  EXPECT_EQ(LastToast().empty(), GetParam().online);
  // Worked out from the row's own count, so the label must have followed it: with a limit of 3,
  // one watched advert shows 2/3 and a failed one 3/3.
  EXPECT_EQ(TextOf(std::string(kBundle) + "Item1/LimitText"), Limit(advert.Limit - advert.NowCount(), advert.Limit));
}

INSTANTIATE_TEST_SUITE_P(Cases, BundleAdvertTest,
                         ::testing::Values(AdvertCase{"Watched", true}, AdvertCase{"NotWatched", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GachaPopupsTest, ABundleUsedUpForTheDayIsGreyAndToasts) {
  const GachaBundleData& advert = DM()->GetAllGachaBundleData().front();
  ASSERT_EQ(advert.Limit, 3);
  // All three of the day's uses are gone before opening, so the first drawing must already be grey
  // and read 0/3.
  advert.SetNowCount(3);
  SetOwned(RewardID::宝藏银币, 0);
  auto* panel = Open<UIGachaBundle>(UILevel::PopUI);
  StepSeconds(1);
  EXPECT_EQ(TextOf(std::string(kBundle) + "Item1/LimitText"), Limit(0, 3));
  // _items counts from 0, so this is the bundle the path calls Item1.
  EXPECT_TRUE(Grey(panel->_items[0]->Button->targetGraphic()));
  ClearToast();
  ASSERT_TRUE(Click(std::string(kBundle) + "Item1/Button"));
  EXPECT_EQ(LastToast(), Loc("次数不足"));
  EXPECT_EQ(Panel<UIReward>(), nullptr);
  EXPECT_EQ(Owned(RewardID::宝藏银币), 0);
}

struct DiamondCase {
  const char* name;
  int diamonds;  // over or under the price
  bool taken;
};

class BundleDiamondTest : public GachaPopupsTest, public ::testing::WithParamInterface<DiamondCase> {};

TEST_P(BundleDiamondTest, ADiamondBundleIsPaidOrOpensTheDiamondOffer) {
  // The second row of the table, shown as Item2, is the first one paid in diamonds: type 1, where
  // the advert bundle is type 0.
  const GachaBundleData& bundle = DM()->GetAllGachaBundleData()[1];
  ASSERT_EQ(bundle.Type, 1);
  const int diamonds = bundle.NeedCount + GetParam().diamonds;
  DM()->SetDiamond(diamonds);
  SetOwned(RewardID::宝藏银币, 0);
  Open<UIGachaBundle>(UILevel::PopUI);
  StepSeconds(1);
  ASSERT_TRUE(Click(std::string(kBundle) + "Item2/Button"));
  StepFrames(2);
  EXPECT_EQ(Panel<UIReward>() != nullptr, GetParam().taken);
  // Exactly one of the two pop-ups may open: the reward when the price is paid, the diamond offer
  // when it is not.
  EXPECT_EQ(diamonds_.Open() != nullptr, !GetParam().taken);
  CloseRewards();
  // A refused purchase leaves the balance whole; at the exact price it falls to 0.
  EXPECT_EQ(DM()->Diamond(), GetParam().taken ? diamonds - bundle.NeedCount : diamonds);
  EXPECT_EQ(Owned(RewardID::宝藏银币), GetParam().taken ? bundle.RewardCount : 0);
  EXPECT_EQ(bundle.NowCount(), GetParam().taken ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, BundleDiamondTest,
                         ::testing::Values(DiamondCase{"ExactPrice", 0, true}, DiamondCase{"OneShort", -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The day's reset

struct NewDayCase {
  const char* name;
  // Picks which pop-up opens first on the new day. Either one must reset the bundles and the tasks
  // together.
  bool byBundles;
};

class NewDayTest : public GachaPopupsTest, public ::testing::WithParamInterface<NewDayCase> {};

TEST_P(NewDayTest, YesterdaysCountsStayUntilABundleOrTaskPopUpOpens) {
  const GachaBundleData& bundle = DM()->GetAllGachaBundleData().front();
  const GachaEventData& task = Tasks().front();
  // Leaves something of each kind to clear: two bundle uses, a finished task and its claimed mark.
  bundle.SetNowCount(2);
  task.SetNowCount(task.NeedCount);
  task.SetHasGet(true);
  // The last opening is put on the day before, which is what makes the reset due.
  GameEntry::Gacha()->SetPrevOpenTime(engine::Clock::Today().AddDays(-1));
  // The gacha screen itself leaves the day alone.
  Open<UIGacha>(UILevel::PopUI);
  StepSeconds(1);
  EXPECT_EQ(bundle.NowCount(), 2);
  EXPECT_TRUE(task.HasGet());
  if (GetParam().byBundles) Open<UIGachaBundle>(UILevel::PopUI);
  else Open<UIGachaEvent>(UILevel::PopUI);
  // Checked with no frames in between, so the reset has to happen while the pop-up opens, before
  // its cells can show yesterday's counts.
  EXPECT_EQ(bundle.NowCount(), 0);
  EXPECT_EQ(task.NowCount(), 0);
  EXPECT_FALSE(task.HasGet());
  // The day is marked as handled, so progress made after this is not wiped by the next pop-up.
  EXPECT_FALSE(GameEntry::Gacha()->NeedDayReflush());
}

INSTANTIATE_TEST_SUITE_P(Cases, NewDayTest, ::testing::Values(NewDayCase{"Bundles", true}, NewDayCase{"Tasks", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The event tasks

TEST_F(GachaPopupsTest, ProgressPastTheTargetShowsAFullBarAndAClaim) {
  const GachaEventData& tower = Task("参加5次挑战之塔");
  ASSERT_EQ(tower.NeedCount, 5);
  // Two more than needed. The bar must stop at 1 rather than 1.4, and its text must read 5/5
  // rather than 7/5.
  tower.SetNowCount(7);
  OpenEvents();
  UIGachaEventItem* cell = CellOf(tower);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(PlaceOf(tower), 0) << "the claimable task comes first";
  EXPECT_FLOAT_EQ(cell->ValueBar->fillAmount(), 1);
  EXPECT_EQ(cell->ValueBarText->text(), "5/5");
  EXPECT_EQ(cell->ButtonText->text(), Loc("领取"));
  EXPECT_FALSE(cell->HasGetIcon->activeSelf());
}

TEST_F(GachaPopupsTest, AClaimMovesItsRowLastAfterItsPopUpAndCountsStillLandOnTheirRows) {
  const GachaEventData& tower = Task("参加5次挑战之塔");
  const GachaEventData& chests = Task("开启5个宝箱");
  // Finished but unclaimed, so the row starts at the top; once claimed it belongs at the very end.
  tower.SetNowCount(5);
  SetOwned(RewardID::宝藏银币, 0);
  OpenEvents();
  ASSERT_EQ(PlaceOf(tower), 0);
  ASSERT_TRUE(Tap(CellOf(tower)->Button));
  ASSERT_NE(Panel<UIReward>(), nullptr);
  // Moving the row right away would shift the list beneath the open pop-up, so the order must hold
  // until that closes.
  EXPECT_EQ(PlaceOf(tower), 0) << "the list waits for the reward pop-up";
  CloseRewards();
  StepSeconds(1);
  // Last place counted from 0. The claimed row trades its button for the claimed icon.
  EXPECT_EQ(PlaceOf(tower), static_cast<int>(Tasks().size()) - 1);
  EXPECT_TRUE(CellOf(tower)->HasGetIcon->activeSelf());
  EXPECT_FALSE(CellOf(tower)->Button->gameObject()->activeSelf());
  EXPECT_EQ(Owned(RewardID::宝藏银币), tower.RewardCount);

  // The counter keeps pointing at the table's rows, whatever the list shows.
  GameEntry::Gacha()->CompleteTask(GachaEventTaskID::开启宝箱, 2);
  // The -1 default tells a key that was never written from a stored 0. The key holds the chest
  // task's ID, so a count saved under whichever row had moved into its place would be missed here.
  EXPECT_EQ(GameEntry::GameData()->GetInt("GachaManager_GachaEventData_开启5个宝箱_NowCount", -1), 2)
      << "saved under the chest task's own name";
  EXPECT_EQ(chests.NowCount(), 2);
  EXPECT_EQ(tower.NowCount(), 5);
  // The other rows are told apart by address and must still be 0, which rules out progress landing
  // on a neighbour after the re-sort.
  for (const GachaEventData& row : Tasks()) {
    if (&row == &chests || &row == &tower) continue;
    EXPECT_EQ(row.NowCount(), 0) << row.ID;
  }
  // The pop-up must sort a list of its own. Sorting the table would move its rows, and references
  // such as tower and chests would then name other tasks.
  EXPECT_EQ(&Tasks().front(), &tower) << "the table's own list stays in place";

  // The tower's reward is taken and the chest task has just 2 counts, so nothing is left to claim.
  EXPECT_FALSE(GameEntry::RedPoint()->IsShowGachaEnhanceRedPoint());
}

TEST_F(GachaPopupsTest, TheScreensTaskDotGoesOutWhenTheClaimedPopUpCloses) {
  Task("参加5次挑战之塔").SetNowCount(5);
  auto* gacha = Open<UIGacha>(UILevel::PopUI);
  StepSeconds(1.5);
  // Kept across the task pop-up, since the gacha screen stays open beneath it and the same dot is
  // read again later.
  engine::GameObject* dot = gacha->BottomBar->EnhanceRedPoint;
  ASSERT_NE(dot, nullptr);
  EXPECT_TRUE(dot->activeSelf());
  ASSERT_TRUE(Click("UIRoot/PopUI/UIGacha/BottomBar/EventButton"));
  StepSeconds(1.5);
  ASSERT_TRUE(Tap(CellOf(Task("参加5次挑战之塔"))->Button));
  CloseRewards();
  EXPECT_TRUE(dot->activeSelf()) << "until the task pop-up closes";
  // The dot is refreshed by this close, not by the claim, so the two checks around it need this
  // order.
  UI()->CloseUI<UIGachaEvent>();
  StepFrames(2);
  EXPECT_FALSE(dot->activeSelf());
}

TEST_F(GachaPopupsTest, AGoButtonOfAnUnknownKindDoesNothing) {
  // The data check reports such a row; the pop-up only has to survive it.
  testsupport::ExpectErrors reported;
  // Changed before any panel opens, so the cell is built with the unknown kind. It is found by
  // address afterwards, which the edit does not disturb.
  GachaEventData& row = Tasks().back();
  row.GachaEventTaskId = "不存在的任务";
  Open<UIGacha>(UILevel::PopUI);
  StepSeconds(1.5);
  OpenEvents();
  UIGachaEventItem* cell = CellOf(row);
  ASSERT_NE(cell, nullptr);
  // With no progress the button offers to go somewhere, so pressing it reaches the jump and not
  // the claim.
  EXPECT_EQ(cell->ButtonText->text(), Loc("前往"));
  // Called directly, so the test does not depend on where the last row stands in the list. Both
  // panels must survive, as a jump would be seen by one of them closing.
  cell->OnButtonClick();
  StepFrames(2);
  EXPECT_NE(Panel<UIGachaEvent>(), nullptr);
  EXPECT_NE(Panel<UIGacha>(), nullptr);
}

// ---- The odds

struct OddsCase {
  const char* name;
  std::vector<std::pair<const char*, double>> prizes;  // reward, weight
  std::vector<std::string> cards;                      // rarity names, in order
  // The summed weight of each card's prizes, in the same order as the cards.
  std::vector<std::string> sums;
  // How many grid rows each card needs, from which its height is worked out: five prizes fit in
  // one, seven need two.
  std::vector<int> gridRows;
};

class GachaOddsTest : public GachaPopupsTest, public ::testing::WithParamInterface<OddsCase> {};

TEST_P(GachaOddsTest, OneCardPerRarityInKeyOrderWithItsGridAndSums) {
  // 金币's frame ends in 1, 宠物蛋's in 2, 钻石's in 5.
  std::vector<GachaPrizePoolData>& rows = DM()->GetAllGachaPrizePoolData();
  // The live table is emptied and filled with the case's prizes before the pop-up opens, so the
  // cards come from these rows alone.
  rows.clear();
  int n = 0;
  for (const auto& [reward, weight] : GetParam().prizes) {
    GachaPrizePoolData row;
    // Numbered from 1, so prizes that share a reward still have IDs of their own.
    row.ID = "奖品" + std::to_string(++n);
    row.RewardId = reward;
    row.RewardCount = 1;
    row.Rare = weight;
    rows.push_back(row);
  }
  auto* panel = Open<UIGachaRate>(UILevel::PopUI);
  StepSeconds(1.5);
  // The cards are built over several frames; the checks below count on the whole set being there.
  EXPECT_FALSE(panel->IsBuilding());
  ASSERT_EQ(panel->cards.size(), GetParam().cards.size());
  for (std::size_t i = 0; i < panel->cards.size(); ++i) {
    UIGachaRateCard* card = panel->cards[i];
    EXPECT_EQ(card->QualityText->text(), Loc(GetParam().cards[i])) << i;
    EXPECT_EQ(card->CardRateDes->text(), GetParam().sums[i]) << i;
    // The expected height: one gap and one row height for every grid row, plus the inset at top
    // and bottom. Two grid rows add the gap and height twice but the inset pair once.
    const float rows175 = (UIGachaRateCard::kGridSpacing + UIGachaRateCard::kRowHeight) *
                              static_cast<float>(GetParam().gridRows[i]) +
                          2 * UIGachaRateCard::kGridInset;
    EXPECT_FLOAT_EQ(card->ItemList->sizeDelta().y, rows175) << i;
  }
  // However they are grouped, each prize must have one cell, with none dropped or shown twice.
  EXPECT_EQ(panel->items.size(), GetParam().prizes.size());
}

// In the first case the two 钻石 weights, 2.5 and 5, share a card that reads 7.5%, although another
// prize stands between them. 金币 is entered first yet its card comes last, so entry order cannot
// decide. The last case adds up tenths, which binary fractions cannot hold exactly, and must still
// read 1% with no stray digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, GachaOddsTest,
    ::testing::Values(OddsCase{"ThreeRarities",
                               {{"金币", 20}, {"钻石", 2.5}, {"宠物蛋", 10}, {"钻石", 5}},
                               {"传说", "稀有", "普通"},
                               {"10%", "7.5%", "20%"},
                               {1, 1, 1}},
                      OddsCase{
                          "SevenOfOneMakeTwoGridRows",
                          {{"钻石", 1}, {"钻石", 1}, {"钻石", 1}, {"钻石", 1}, {"钻石", 1}, {"钻石", 1}, {"钻石", 1}},
                          {"稀有"},
                          {"7%"},
                          {2}},
                      OddsCase{"FiveMakeOne",
                               {{"钻石", 0.1}, {"钻石", 0.2}, {"钻石", 0.3}, {"钻石", 0.2}, {"钻石", 0.2}},
                               {"稀有"},
                               {"1%"},
                               {1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GachaPopupsTest, APrizeShowsItsOwnWeight) {
  // Trailing zeros are dropped, so 5 gives 5% and not 5.0%, while small weights keep their two
  // decimals.
  const std::vector<std::pair<double, std::string>> cases = {{2.5, "2.5%"}, {5, "5%"}, {0.05, "0.05%"}};
  for (const auto& [weight, text] : cases) EXPECT_EQ(UI::UIGacha::RatePercent(weight), text) << weight;
  auto* panel = Open<UIGachaRate>(UILevel::PopUI);
  StepSeconds(1.5);
  const auto& prizes = DM()->GetAllGachaPrizePoolData();
  ASSERT_EQ(panel->items.size(), prizes.size()) << "the grand prize is listed too";
  // Each cell is held against its own row's weight, so one that showed its card's sum instead
  // would fail.
  for (const auto* item : panel->items)
    EXPECT_EQ(item->RateText->text(), UI::UIGacha::RatePercent(item->gachaPrizePoolData->Rare));
}

TEST_F(GachaPopupsTest, ClosingTheOddsMidBuildReturnsEveryCell) {
  auto* panel = Open<UIGachaRate>(UILevel::PopUI);
  // Few enough frames that the build is still running, which the next line confirms; a finished
  // build would not test the interruption.
  StepFrames(3);
  ASSERT_TRUE(panel->IsBuilding());
  // The cells made so far are noted before closing, cards and prizes alike, because the panel may
  // no longer list them afterwards.
  std::vector<PoolObj*> made(panel->cards.begin(), panel->cards.end());
  made.insert(made.end(), panel->items.begin(), panel->items.end());
  ASSERT_FALSE(made.empty());
  UI()->CloseUI<UIGachaRate>();
  StepFrames(3);
  // The pointers are still good to read: a returned cell waits in the pool and is not destroyed.
  for (PoolObj* cell : made) EXPECT_TRUE(cell->IsInPool());
  auto* again = Open<UIGachaRate>(UILevel::PopUI);
  StepSeconds(1.5);
  // A second opening must build the full list from the start, with nothing left over from the
  // interrupted build and nothing missing.
  EXPECT_EQ(again->items.size(), DM()->GetAllGachaPrizePoolData().size());
}

}  // namespace
