// The shop's pop-ups: the odds of each chest built cell by cell, the rules,
// and the no-ads prompt before an advert draw.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/format/util_extension.h"
#include "core/pool/pool_manager.h"
#include "core/sdk/ads_manager.h"
#include "core/sdk/iap_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/popups/ui_owned_tip_bubble.h"
#include "engine/scene/rect_transform.h"
#include "engine/sdk/sdk_runtime.h"
#include "shop/chests/ui_shop.h"
#include "shop/chests/ui_shop_ad.h"
#include "shop/chests/ui_shop_rate.h"
#include "shop/chests/ui_shop_rule.h"
#include "shop/chests/ui_shop_single_draw.h"
#include "support/test_support.h"
#include "tests/shop/shop_fixture.h"

namespace {

using namespace shoptest;

// Used with Under to reach the buttons of the no-ads prompt.
constexpr const char* kAd = "UIRoot/PopUI/UIShopAd/Background/";

// The two texts of one cell exactly as displayed. The defaulted comparison lets whole lists be
// checked in one expectation, order included.
struct Cell {
  std::string rate, count;
  bool operator==(const Cell&) const = default;
};

class ShopPopupsTest : public ShopFixture {
 protected:
  // Returns while the cells are still being built, which the tests of closing midway and of the
  // scroll lock depend on.
  UIShopRate* OpenRate(int pool) {
    auto data = std::make_shared<UIShopRateData>();
    data->PrizePoolType = pool;
    return Open<UIShopRate>(UILevel::PopUI, data);
  }
  UIShopRate* BuiltRate(int pool) {
    UIShopRate* rate = OpenRate(pool);
    // Cells arrive over many frames, hence the generous limit. It is an EXPECT because the fatal
    // ASSERT macros cannot be used in a function that returns a value.
    EXPECT_TRUE(RunUntil([rate] { return !rate->IsBuilding(); }, 20 * kFps));
    StepSeconds(1);  // popped in
    return rate;
  }
  static std::vector<UIShopOddsEquipCard*> Cards(UIShopRate* rate) {
    std::vector<UIShopOddsEquipCard*> cards;
    // The rule text is a child of the same content, so children without the card component are
    // passed over, as are inactive ones. The cards come back in display order.
    for (engine::GameObject* child : rate->CardContent->gameObject()->children())
      if (auto* card = child->GetComponent<UIShopOddsEquipCard>(); card && child->activeSelf()) cards.push_back(card);
    return cards;
  }
  static std::vector<Cell> Cells(UIShopOddsEquipCard* card) {
    std::vector<Cell> cells;
    // Same filter as for the cards, so the cells too keep the order in which they are displayed.
    for (engine::GameObject* child : card->EquipList->gameObject()->children())
      if (auto* item = child->GetComponent<UIShopRateItem>(); item && child->activeSelf())
        cells.push_back({item->RateText->text(), item->Count->text()});
    return cells;
  }
  static std::string Loc(std::string_view key) { return UtilExtension::AsLocalization(key); }
  static std::string Odds(std::string_view pct) { return Loc("概率") + ":" + std::string(pct) + "%"; }
  // Idle counts cells waiting in the pool and Made counts those ever created; together they show
  // whether cells were lost.
  static std::size_t Idle() { return GameEntry::Pool()->IdleCount(UIShopRateItem::Name); }
  static std::size_t Made() { return GameEntry::Pool()->CreatedCount(UIShopRateItem::Name); }
};

// ---- Odds

struct PoolCase {
  const char* name;
  int pool;
  // The share of each group as a percentage with two decimals, in display order from the rarest
  // down.
  std::vector<std::string> groupOdds;
};

class ShopRatePoolTest : public ShopPopupsTest, public ::testing::WithParamInterface<PoolCase> {};

// The shares of a pool add up to 100: 0.65 + 3 + 9 + 25 + 62.35 for the vaults, and 10 + 30 + 60
// for silver. Type 7 belongs to no pool and expects the limited figures.
const PoolCase kPools[] = {
    {"limited", ShopManager::Limited, {"0.65", "3.00", "9.00", "25.00", "62.35"}},
    {"unknown pool type shows the limited one", 7, {"0.65", "3.00", "9.00", "25.00", "62.35"}},
    {"legendary", ShopManager::Rare, {"0.65", "3.00", "9.00", "25.00", "62.35"}},
    {"gold", ShopManager::Gold, {"0.40", "2.60", "6.00", "15.00", "16.00", "60.00"}},
    {"silver", ShopManager::Silver, {"10.00", "30.00", "60.00"}},
};

TEST_P(ShopRatePoolTest, OneCardPerGroupWithItsShareAndACellPerEntry) {
  const PoolCase& c = GetParam();
  UIShopRate* rate = BuiltRate(c.pool);
  const std::vector<UIShopOddsEquipCard*> cards = Cards(rate);
  ASSERT_EQ(cards.size(), c.groupOdds.size());
  // The pop-up was given 7 and has to fall back by itself; only the expected pool is translated
  // here.
  const ShopPool pool = Shop()->GetPool(c.pool == 7 ? ShopManager::Limited : c.pool);
  for (std::size_t i = 0; i < cards.size(); ++i) {
    EXPECT_EQ(cards[i]->CardRateDes->text(), Odds(c.groupOdds[i])) << "group " << i;
    EXPECT_EQ(Cells(cards[i]).size(), pool[i].size()) << "group " << i;
    // Five cells to a row, rounded up: ten entries give 14 / 5 = 2 rows, eleven give 15 / 5 = 3. A
    // grid lower than its rows would let cells spill over.
    const int rows = (static_cast<int>(pool[i].size()) + 4) / 5;
    EXPECT_GE(cards[i]->EquipList->sizeDelta().y, rows * UIShopOddsEquipCard::kCellHeight) << "the grid holds its rows";
  }
  // The S-grade group shows as epic with its mark; the others without.
  const bool sGrade = c.pool != ShopManager::Silver;
  EXPECT_EQ(cards.front()->SuperIcon->activeSelf(), sGrade);
  if (sGrade) {
    EXPECT_EQ(cards.front()->QualityText->text(), Loc("史诗"));
  }
  EXPECT_FALSE(cards.back()->SuperIcon->activeSelf());
  // Sibling indexes start at zero, so the last child sits at the number of children minus one.
  // Cards added after the rule text would push it out of that place.
  EXPECT_EQ(rate->RuleText->gameObject()->transform()->GetSiblingIndex(),
            static_cast<int>(rate->CardContent->gameObject()->children().size()) - 1)
      << "the rule text stays last";
}

// Some case names contain spaces, which GoogleTest does not accept in test names, so the names go
// through NameField.
INSTANTIATE_TEST_SUITE_P(Pools, ShopRatePoolTest, ::testing::ValuesIn(kPools), testsupport::NameField{});

TEST_F(ShopPopupsTest, MaterialCellsShowTheirCountsAndOdds) {
  // The cells of the last group share its 60 percent: 13.2 + 18 + 18 + 1.2 + 7.2 + 2.4 = 60. An
  // entry may show no count, as the one at 7.200% does.
  const std::vector<Cell> gold = Cells(Cards(BuiltRate(ShopManager::Gold)).back());
  EXPECT_EQ(gold, (std::vector<Cell>{{"13.200%", "x2"},
                                     {"18.000%", "x5"},
                                     {"18.000%", "x10"},
                                     {"1.200%", "x20"},
                                     {"7.200%", ""},
                                     {"2.400%", "x2"}}));
  // The first pop-up is closed and given two frames to go, so the second one is built for silver
  // from the start.
  UI()->CloseUI<UIShopRate>();
  StepFrames(2);
  std::vector<std::string> silver;
  // Again the cells add up to the group's share: 31 + 20 + 5 + 1 + 3 = 60.
  for (const Cell& cell : Cells(Cards(BuiltRate(ShopManager::Silver)).back())) silver.push_back(cell.rate);
  EXPECT_EQ(silver, (std::vector<std::string>{"31.000%", "20.000%", "5.000%", "1.000%", "3.000%"}));
}

TEST_F(ShopPopupsTest, RowsOfOnePartShareThePartsSliceInSinglePrecision) {
  // A 0.25 group holding three rows of part 1, as the pool computes them.
  EquipmentData row;
  row.PartId = 1;
  // The expected text works back to 0.25 / 12 = 0.020833. The part's slice is a quarter of the
  // group, 0.0625, and its three rows split that evenly. One row passed three times is enough, as
  // only its part is set.
  const auto weights = ShopManager::GetItemSingleByEquipList({&row, &row, &row}, 0.25f);
  ShopDrawData entry(row, weights[0], 1);
  UIShopRate* rate = BuiltRate(ShopManager::Silver);
  // This cell is taken from the pool by hand and not by the pop-up, so the test has to give it
  // back itself at the end.
  auto* item = GameEntry::Pool()->CreateObj<UIShopRateItem>(Cards(rate).front()->EquipList);
  ASSERT_NE(item, nullptr);
  item->SetData(entry);
  EXPECT_EQ(item->RateText->text(), "2.083%");
  item->RecycleSelf();
}

TEST_F(ShopPopupsTest, CellsComeOneAFrameAndClosingMidwayGivesEveryCellBack) {
  // The pool may already hold cells from earlier, so only the change in both counts is compared.
  const std::size_t idleBefore = Idle(), madeBefore = Made();
  UIShopRate* rate = OpenRate(ShopManager::Limited);
  // Some cells may exist right after opening. From there three frames may add three at most, and
  // at least one.
  const std::size_t early = rate->items.size();
  StepFrames(3);
  EXPECT_GT(rate->items.size(), early);
  EXPECT_LE(rate->items.size(), early + 3) << "one cell a frame";
  // Guards the test itself: if the list were finished by now, closing would no longer interrupt
  // anything.
  ASSERT_TRUE(rate->IsBuilding());
  const std::size_t made = Made();

  UI()->CloseUI<UIShopRate>();
  StepFrames(5);
  EXPECT_EQ(Made(), made) << "no cell after the pop-up closed";
  // Also holds when idle cells were reused. With 2 idle before and 5 cells used, 3 are newly made,
  // and closing leaves 5 idle, so both differences are 3.
  EXPECT_EQ(Idle() - idleBefore, Made() - madeBefore) << "every cell made is back in its pool";
}

TEST_F(ShopPopupsTest, TheListStaysAtTheTopWhileThePopUpScalesIn) {
  UIShopRate* rate = OpenRate(ShopManager::Gold);
  ASSERT_TRUE(rate->_needLockPosY);
  // Pushes the list away from the top as a scroll would. While the lock is on the next frame puts
  // it back to 0, and once the pop-up is fully open the same push stays at 400.
  rate->CardContent->set_anchoredPosition({0, 400});
  StepFrames(1);
  EXPECT_EQ(rate->CardContent->anchoredPosition().y, 0);
  StepSeconds(1.2);
  EXPECT_FALSE(rate->_needLockPosY);
  rate->CardContent->set_anchoredPosition({0, 400});
  StepFrames(1);
  EXPECT_EQ(rate->CardContent->anchoredPosition().y, 400) << "scrolls freely once open";
}

TEST_F(ShopPopupsTest, AMaterialCellOpensItsTipBubble) {
  UIShopRate* rate = BuiltRate(ShopManager::Silver);
  // The last group of the silver chest holds the materials, so its first cell is one that has a
  // tip to show.
  engine::GameObject* cell = Cards(rate).back()->EquipList->gameObject()->children().front();
  // The bubble closes on the next tap anywhere, so the cell's action runs without one.
  cell->GetComponent<UIShopRateItem>()->SelfBt->onClick().Invoke();
  StepFrames(2);
  EXPECT_NE(Panel<UIOwnedTipBubble>(), nullptr);
}

TEST_F(ShopPopupsTest, EachTipButtonOfTheShopOpensItsOdds) {
  Open<UIShop>(UILevel::Common);
  // The path of the limited vault's button differs from the other three. The number beside each
  // path is the pool its pop-up must be opened with.
  const std::pair<const char*, int> tips[] = {{"Chest0/LimitedVaultTipButton", ShopManager::Limited},
                                              {"Chest1/TipButton", ShopManager::Rare},
                                              {"Chest2/TipButton", ShopManager::Gold},
                                              {"Chest3/TipButton", ShopManager::Silver}};
  for (const auto& [path, pool] : tips) {
    ASSERT_TRUE(Click(Under(kChests, path))) << path;
    ASSERT_NE(Panel<UIShopRate>(), nullptr) << path;
    EXPECT_EQ(Panel<UIShopRate>()->Data()->PrizePoolType, pool);
    // Closed and given two frames before the next tap, so that Panel cannot find the previous
    // pop-up and pass the check with it.
    UI()->CloseUI<UIShopRate>();
    StepFrames(2);
  }
  ASSERT_TRUE(Click("UIRoot/Common/UIShop/PlatformTipButton"));
  EXPECT_NE(Panel<UIShopRule>(), nullptr);
}

// ---- Rules

TEST_F(ShopPopupsTest, TheRulesCloseByTheMaskOrTheButtonAlsoWhileScalingIn) {
  for (const char* closer : {"UIRoot/PopUI/UIShopRule/Mask", "UIRoot/PopUI/UIShopRule/Background/CloseButton"}) {
    UI()->OpenUI<UIShopRule>(UILevel::PopUI);
    // A single frame, so the tap arrives while the pop-up is still growing. Closing must work at
    // that moment from both places.
    StepFrames(1);
    ASSERT_TRUE(Click(closer)) << closer;
    EXPECT_TRUE(RunUntil([] { return Panel<UIShopRule>() == nullptr; }, kFps)) << closer;
  }
}

// ---- No-ads prompt

class ShopAdTest : public ShopPopupsTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because the diamonds and the shop need a running game. With no
    // diamonds, a hero box in these tests can come only from the advert.
    ShopPopupsTest::SetUp();
    DM()->SetDiamond(0);
    Open<UIShop>(UILevel::Common);
  }
  // Returned by reference, so setting advertOutcome on it decides how the following adverts end.
  static engine::sdk::SdkScript& Script() { return engine::sdk::SdkRuntime::Get().script(); }
  // The adverts still left for the hero box, which go down by one for each one watched.
  static int Views() { return GameEntry::Ads()->GetAdsLimit(AdsID::黄金装备宝箱); }
  // Taps the hero box's advert button and lets the prompt pop in.
  bool TapAdvert() {
    if (!Click(Under(kChests, "Chest2/AdsButton"))) return false;
    StepSeconds(1);
    return true;
  }
};

TEST_F(ShopAdTest, WithoutTheCardTheAdvertAsksFirstAndADeclinedAdvertCostsNothing) {
  const int views = Views();
  ASSERT_TRUE(TapAdvert());
  ASSERT_NE(Panel<UIShopAd>(), nullptr);
  EXPECT_EQ(Panel<UIShopSingleDraw>(), nullptr);
  EXPECT_EQ(Views(), views) << "nothing is watched before Claim";

  // The failed advert leaves the prompt open with nothing drawn. The same prompt is then used
  // again with an advert that completes.
  Script().advertOutcome = engine::sdk::AdOutcome::Failed;
  ASSERT_TRUE(Click(Under(kAd, "ClaimButton")));
  // Two frames give a wrongly granted draw time to appear before the checks that there is none.
  StepFrames(2);
  EXPECT_NE(Panel<UIShopAd>(), nullptr) << "open for another try";
  EXPECT_EQ(Panel<UIShopSingleDraw>(), nullptr);
  EXPECT_EQ(Shop()->GoldChestDrawsNumber(), 0);
  EXPECT_EQ(DM()->Diamond(), 0);

  Script().advertOutcome = engine::sdk::AdOutcome::Done;
  ASSERT_TRUE(Click(Under(kAd, "ClaimButton")));
  // The draw opening and the prompt closing are waited for separately, so the test does not depend
  // on which comes first.
  ASSERT_TRUE(RunUntil([this] { return Panel<UIShopSingleDraw>() != nullptr; }, kFps));
  EXPECT_TRUE(RunUntil([this] { return Panel<UIShopAd>() == nullptr; }, kFps));
  EXPECT_EQ(Panel<UIShopSingleDraw>()->Data()->DrawType, ShopManager::Gold);
  EXPECT_EQ(Shop()->GoldChestDrawsNumber(), 1);
  // One failed and one completed advert took a single view between them, so the failed one was not
  // charged.
  EXPECT_EQ(Views(), views - 1);
}

TEST_F(ShopAdTest, WithTheCardTheAdvertDrawsAtOnce) {
  GameEntry::GameData()->SetBool(IAPManager::ProductKey(MyIAPID::免广告卡), true);
  // Makes sure the stored flag really counts as owning the card; otherwise the prompt would be
  // expected and the checks below would mislead.
  ASSERT_TRUE(GameEntry::IAP()->IsNoAds());
  const int views = Views();
  ASSERT_TRUE(Click(Under(kChests, "Chest2/AdsButton")));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIShopSingleDraw>() != nullptr; }, kFps));
  // The draw is already open at this point, so a missing prompt means it was skipped and not
  // merely late.
  EXPECT_EQ(Panel<UIShopAd>(), nullptr);
  EXPECT_EQ(Panel<UIShopSingleDraw>()->Data()->DrawType, ShopManager::Gold);
  EXPECT_EQ(Views(), views - 1);
}

TEST_F(ShopAdTest, CancelAndBuyCloseThePromptWithoutADraw) {
  // The prompt is opened afresh for each button and must be gone before the next round taps the
  // advert again. The draw counter is read once at the end and covers the three rounds together.
  for (const char* button : {"CancleButton", "BuyButton", "CloseButton"}) {
    ASSERT_TRUE(TapAdvert());
    ASSERT_NE(Panel<UIShopAd>(), nullptr);
    ASSERT_TRUE(Click(Under(kAd, button))) << button;
    EXPECT_TRUE(RunUntil([] { return Panel<UIShopAd>() == nullptr; }, kFps)) << button;
  }
  EXPECT_EQ(Shop()->GoldChestDrawsNumber(), 0);
}

TEST_F(ShopAdTest, OpenedWithoutAnActionClaimDoesNothing) {
  // Opened directly, the prompt has no draw to run after the advert. Claim must cope with that,
  // leaving the prompt open and starting no draw.
  Open<UIShopAd>(UILevel::PopUI);
  StepSeconds(1);
  ASSERT_TRUE(Click(Under(kAd, "ClaimButton")));
  EXPECT_NE(Panel<UIShopAd>(), nullptr);
  EXPECT_EQ(Panel<UIShopSingleDraw>(), nullptr);
}

}  // namespace
