// The shell in the booted game, driven by clicks: the tabs of a fresh
// player, a tab opening its screen once unlocked, red dots of the red-point service,
// the resource bar's countdowns in the clock's time, its shortcuts, the
// stack of screens that cover the shell, and Esc as the back button.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/format/util_extension.h"
#include "core/format/util_format.h"
#include "core/kernel/event_manager.h"
#include "core/localization/localization_manager.h"
#include "core/tips/tips_manager.h"
#include "core/widgets/my_text.h"
#include "data/game_system_data.h"
#include "data/managers/level_manager.h"
#include "data/popups/ui_buy_reward.h"
#include "data/shell/navigation_bar_manager.h"
#include "data/shell/ui_resource_bar.h"
#include "engine/app/app.h"
#include "flow_fixture.h"
#include "tests/flow/flow_test_helpers.h"
#include "hub/black_market/ui_black_market.h"
#include "hub/popups/ui_buy_energy.h"
#include "run/settlement/ui_settlement.h"
#include "screens/hero/equipment/ui_equip.h"
#include "screens/hero/talents/ui_talent.h"
#include "shop/chests/ui_shop.h"

namespace flowtest {
namespace {

// Clicks through the shell of a booted game and reads back what the tabs, the resource bar and the
// screens show. Tests change the player's data or the clock, refresh or step frames, and then
// compare widgets with that data. The navigation manager ties it together: it owns the way to both
// bars and keeps a stack of covering screens, each of which decides whether the tabs and the
// resource bar stay visible. Entering a screen hides bars, and leaving it must bring back the
// state of the one below. Frames and the engine clock move separately, so countdown tests set the
// clock and then step frames for the label to catch up.
constexpr const char* kTop = "UIRoot/CanvasPanel/UIResourceBar/Topbar/";

class NavigationTest : public FlowFixture {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
    // Lets the home tab's select animation run out; while it plays, IsSelectState() is false and
    // the first test would fail.
    StepSeconds(1.5);
  }

  static NavigationBarManager* Nav() { return GameEntry::NavigationBar(); }
  UINavigationBar* Bar() const { return Nav()->NavigationBar(); }
  UIResourceBar* Res() const { return Nav()->ResourceBar(); }
  NavigationBarItem* Tab(ENavigationBar t) const { return Bar()->Item(t); }
  // Gives the last text written to the tip label, whether or not the tip is still on screen. To
  // prove that no tip came, a test must write a marker first.
  static std::string Toast() { return GameEntry::Tips()->_txtMsg->text(); }
  static std::string Loc(std::string_view key) { return UtilExtension::AsLocalization(key); }
  bool ClickTab(const char* object) { return Click(std::string(kNavigationBar) + object); }
  bool ClickIcon(const char* item) { return Click(std::string(kTop) + item + "/ResourceIcon"); }
  // Sets the flag directly and refreshes the tabs by hand. GM()->UnlockSystem takes the game's own
  // way instead, which for the shop keeps the tab locked until its announcement has ended.
  void Unlock(GameSystemID id) {
    GameEntry::Data()->GetGameSystemData(id)->SetIsUnlock(true);
    Nav()->RefreshNavigationBar();
  }
  MyText* EnergyCountdown() const { return Res()->txtRecoveryCd; }
  // Asks for the whole hierarchy, so a label under a hidden parent counts as hidden even if it is
  // active itself.
  bool Visible(const MyText* t) const { return t->gameObject()->activeInHierarchy(); }
};

TEST_F(NavigationTest, AFreshPlayerSeesOnlyHomeOpenAndTheLockedTabsAnswerWithTheirTips) {
  for (ENavigationBar t :
       {ENavigationBar::Shop, ENavigationBar::Equipment, ENavigationBar::Talent, ENavigationBar::Chests}) {
    EXPECT_TRUE(Tab(t)->IsLock()) << static_cast<int>(t);
    // The lock must also be seen: the icon shows the lock picture and not the tab's own.
    EXPECT_EQ(Tab(t)->Icon->sprite(), Tab(t)->lockSprite);
  }
  EXPECT_TRUE(Tab(ENavigationBar::Home)->IsSelectState());
  EXPECT_EQ(Res()->nowLayout, EResourceBarLayout::ShowPower);

  // A marker text: if the talent tab wrote any tip, the "-" would be gone.
  GameEntry::Tips()->ShowTips("-");
  ASSERT_TRUE(ClickTab("NavTalent"));
  EXPECT_EQ(Toast(), "-") << "the talent tab shows nothing";
  ASSERT_TRUE(ClickTab("NavShop"));
  EXPECT_EQ(Toast(), Loc("第一章存活25天后解锁"));
  EXPECT_FALSE(Panel<UIShop>());
  EXPECT_TRUE(HomeShown());
}

TEST_F(NavigationTest, TabNamesFollowTheLanguage) {
  // Chinese is set explicitly too, so the result does not depend on the language the game booted
  // with.
  GameEntry::Localization()->ChangeLanguage(SystemLanguage::Chinese);
  StepFrames(1);
  EXPECT_EQ(TextOf(std::string(kNavigationBar) + "NavHome/ItemName"), "主页");
  GameEntry::Localization()->ChangeLanguage(SystemLanguage::English);
  StepFrames(1);
  EXPECT_EQ(TextOf(std::string(kNavigationBar) + "NavHome/ItemName"), "Home");
}

TEST_F(NavigationTest, AnUnlockedTabOpensItsScreenWithTheSelectAnimation) {
  // No refresh by hand here, unlike Unlock(): the next line checks that the game does it.
  GM()->UnlockSystem(GameSystemID::装备);
  ASSERT_FALSE(Tab(ENavigationBar::Equipment)->IsLock()) << "the unlock refreshes the tabs";
  ASSERT_TRUE(ClickTab("NavEquip"));
  ASSERT_NE(Panel<UIEquip>(), nullptr);
  EXPECT_TRUE(Panel<UIEquip>()->IsShow());
  EXPECT_FALSE(HomeShown());
  EXPECT_EQ(Res()->nowLayout, EResourceBarLayout::Default);
  // The grow has ended and the icon still bounces: the size comes from the animation, not the settled look.
  StepSeconds(0.3);
  EXPECT_EQ(Tab(ENavigationBar::Equipment)->transform()->sizeDelta(), NavigationBarItem::kSelectedSize);
  EXPECT_FALSE(Tab(ENavigationBar::Equipment)->IsSelectState()) << "still animating";
  // The tab left behind has already shrunk by now, although the new one is still bouncing.
  EXPECT_EQ(Tab(ENavigationBar::Home)->transform()->sizeDelta(), NavigationBarItem::kIdleSize);
  StepSeconds(1.5);
  EXPECT_EQ(Tab(ENavigationBar::Equipment)->transform()->sizeDelta(), NavigationBarItem::kSelectedSize);
  EXPECT_TRUE(Tab(ENavigationBar::Equipment)->IsSelectState());
}

TEST_F(NavigationTest, TabsShowTheirScreenAndHideTheOthers) {
  // Both are unlocked up front, since a locked tab opens no screen.
  Unlock(GameSystemID::装备);
  Unlock(GameSystemID::天赋);
  ASSERT_TRUE(ClickTab("NavEquip"));
  ASSERT_NE(Panel<UIEquip>(), nullptr);
  EXPECT_TRUE(Panel<UIEquip>()->IsShow());
  // On UIHome IsShow is a data member, on the other screens a method, hence the missing brackets.
  EXPECT_FALSE(Panel<UIHome>()->IsShow);
  ASSERT_TRUE(ClickTab("NavTalent"));
  EXPECT_TRUE(Panel<UITalent>()->IsShow());
  EXPECT_FALSE(Panel<UIEquip>()->IsShow()) << "hidden, not closed";
  ASSERT_TRUE(ClickTab("NavHome"));
  EXPECT_TRUE(Panel<UIHome>()->IsShow);
  EXPECT_FALSE(Panel<UITalent>()->IsShow());
}

TEST_F(NavigationTest, TheShopUnlockAnnouncementLeavesTheShopTabOpenAndIdle) {
  // The same item is kept through the whole test: the unlock changes the tab in place.
  NavigationBarItem* shop = Tab(ENavigationBar::Shop);
  GM()->UnlockSystem(GameSystemID::商店);
  ASSERT_TRUE(RunUntil([this] { return Panel<UINewSystem>() != nullptr; }, 10 * kFps));
  EXPECT_TRUE(shop->IsLock()) << "still locked while it is announced";
  // RunUntil counts frames, so the announcement's length in seconds, plus one to spare, is
  // multiplied by kFps and cut to a whole number.
  ASSERT_TRUE(
      RunUntil([this] { return !Panel<UINewSystem>(); }, static_cast<int>((UINewSystem::kDuration + 1) * kFps)));
  EXPECT_FALSE(shop->IsLock());
  // The open but unselected look is the first icon sprite at idle size. The announcement must not
  // leave the tab enlarged or still wearing its lock.
  EXPECT_EQ(shop->Icon->sprite(), shop->iconSprites[0]);
  EXPECT_EQ(shop->transform()->sizeDelta(), NavigationBarItem::kIdleSize);
  ASSERT_TRUE(ClickTab("NavShop"));
  EXPECT_NE(Panel<UIShop>(), nullptr);
}

TEST_F(NavigationTest, TheShopTabOpensAfterTheFirstDayOnItsFirstPage) {
  // Opens the shop through progress instead of the unlock flag: day 1 recorded for level 1 is
  // enough. The tab takes notice at the refresh that follows.
  GameEntry::Level()->SetLevelMaxDay(1, 1);
  Nav()->RefreshNavigationBar();
  ASSERT_TRUE(ClickTab("NavShop"));
  ASSERT_NE(Panel<UIShop>(), nullptr);
  EXPECT_EQ(Panel<UIShop>()->SelectedPage(), 0) << "a show starts on the first page";
  ASSERT_TRUE(ClickTab("NavHome"));
  EXPECT_TRUE(HomeShown());
  EXPECT_FALSE(Panel<UIShop>()->IsShow()) << "hidden, not closed";
}

TEST_F(NavigationTest, ARedDotFollowsCheckRedPoint) {
  NavigationBarItem* talent = Tab(ENavigationBar::Talent);
  DataManager* data = GameEntry::Data();
  data->GetGameSystemData(GameSystemID::天赋)->SetIsUnlock(true);
  // Far more than a talent should cost, so the check does not hang on the price in the tables; the
  // 0 further down is the opposite end.
  data->SetCoin(1e9);
  // Sent by hand after each change of coins, so the test does not rely on SetCoin to refresh the
  // dot.
  EventManager::Send(EventID::CheckRedPoint);
  EXPECT_TRUE(talent->RedPoint->activeInHierarchy()) << "the next talent can be paid for";
  data->SetCoin(0);
  EventManager::Send(EventID::CheckRedPoint);
  EXPECT_FALSE(talent->RedPoint->activeInHierarchy());
}

TEST_F(NavigationTest, TheEnergyCountdownHidesAtTheCapAndTicksInTheClocksTime) {
  DataManager* data = GameEntry::Data();
  ASSERT_TRUE(data->IsFullEnergy());
  // The waits of 1.1 s go just past a full second of frames, so a label refreshed once a second
  // has had its turn.
  StepSeconds(1.1);
  EXPECT_FALSE(Visible(EnergyCountdown()));
  ASSERT_TRUE(data->UseEnergy(1));
  // Read without stepping a frame: the number must follow the spending at once, while the
  // countdown is given time to appear.
  EXPECT_EQ(TextOf(std::string(kTop) + "Energy/ResourceValue"),
            std::to_string(data->EnergyLimit() - 1) + "/" + std::to_string(data->EnergyLimit()));
  StepSeconds(1.1);
  ASSERT_TRUE(Visible(EnergyCountdown()));
  const int interval = data->EnergyRecoveryInterval();
  EXPECT_EQ(EnergyCountdown()->text(), UtilFormat::Second2MS(interval)) << "the clock stood still";
  // Only the clock jumps, by 75 s; the frames stepped after it merely let the label redraw.
  // Recovery is thus reckoned from clock time, not from frames.
  engine::Clock::SetFixed(engine::Clock::Now().AddSeconds(75));
  StepSeconds(1.1);
  EXPECT_EQ(EnergyCountdown()->text(), UtilFormat::Second2MS(interval - 75));
  // A whole interval later the point is back and the bar full again.
  engine::Clock::SetFixed(engine::Clock::Now().AddSeconds(interval));
  // The clock now stands interval + 75 s after the spending. One point was missing, so one
  // interval fills the bar, and the 75 s left over must not start another countdown.
  StepSeconds(2.1);
  EXPECT_TRUE(data->IsFullEnergy());
  EXPECT_FALSE(Visible(EnergyCountdown()));
}

TEST_F(NavigationTest, TheTicketCountdownShowsBelowTenTicketsInTheTowerLayout) {
  DataManager* data = GameEntry::Data();
  // Enters the layout directly, without a tower screen, because the ticket slot is all the test
  // needs.
  Nav()->EnterNewUIWithHideNavigationBar(EResourceBarLayout::ShowTower);
  MyText* countdown = Res()->txtRecoveryChallengeCd;
  EXPECT_FALSE(Visible(countdown)) << "ten tickets";
  // One below the ten at which the countdown hides.
  data->SetChallengeTowerTicket(9);
  StepSeconds(1.1);
  ASSERT_TRUE(Visible(countdown));
  // The full ten minutes: the 1.1 s of frames before it did not move the clock.
  EXPECT_EQ(countdown->text(), "10:00");
  EXPECT_EQ(TextOf(std::string(kTop) + "Slot/ResourceValue"), "9");
  engine::Clock::SetFixed(engine::Clock::Now().AddSeconds(120));
  StepSeconds(1.1);
  // 600 - 120 = 480 s, which is 08:00. The next jump of 480 s uses up exactly the rest.
  EXPECT_EQ(countdown->text(), "08:00");
  engine::Clock::SetFixed(engine::Clock::Now().AddSeconds(480));
  StepSeconds(1.1);
  EXPECT_EQ(data->ChallengeTowerTicket(), 10) << "refilled";
  EXPECT_EQ(TextOf(std::string(kTop) + "Slot/ResourceValue"), "10");
  // The refill is checked after the first wait, but the label gets a second one before it has to
  // be hidden.
  StepSeconds(1.1);
  EXPECT_FALSE(Visible(countdown));

  ASSERT_TRUE(Click(std::string(kTop) + "Slot/ResourceIcon"));
  UIBuyReward* buy = Panel<UIBuyReward>();
  ASSERT_NE(buy, nullptr);
  EXPECT_EQ(buy->Data()->RewardID, RewardID::挑战之塔券);
  EXPECT_EQ(buy->Data()->Price, 20);
  Nav()->ExitUI();
}

TEST_F(NavigationTest, TheCoinIconOpensTheBlackMarketWhichCoversTheTabsUntilEscClosesIt) {
  // Still locked at this point, so the same icon answers with a tip first and opens the market
  // only after the unlock.
  ASSERT_TRUE(ClickIcon("Coin"));
  EXPECT_EQ(Toast(), Loc("黑市未解锁"));
  Unlock(GameSystemID::黑市);
  ASSERT_TRUE(ClickIcon("Coin"));
  ASSERT_NE(Panel<UIBlackMarket>(), nullptr);
  // The market hides the tabs but keeps the resource bar; the run opened on top of it below hides
  // that as well. The two layers can therefore be told apart when they are left again.
  EXPECT_FALSE(Nav()->NavigationIsShow());
  EXPECT_TRUE(Nav()->ResourceIsShow());
  EXPECT_EQ(Res()->nowLayout, EResourceBarLayout::Default);

  // A full screen from the market, then back out of both.
  UI()->OpenUI<UIBattleScene>(UILevel::PopUI, std::make_shared<UIBattleSceneData>());
  EXPECT_FALSE(Nav()->ResourceIsShow());
  engine::App::Get().Back();
  StepFrames(1);
  ASSERT_TRUE(Panel<UIBattleScene>()) << "the back button does not leave a run";
  // Back does not end a run, so the test has to give it up to get out of this layer.
  ASSERT_TRUE(GiveUpRun());
  // Given up, the run ends in its settlement, and leaving that closes the run.
  ASSERT_TRUE(RunUntil([&] { return Panel<UISettlement>() != nullptr; }, kFps));
  StepSeconds(4);
  ASSERT_TRUE(Click("UIRoot/PopUI/UISettlement/Win/btnClaim"));
  ASSERT_TRUE(RunUntil([&] { return !Panel<UIBattleScene>() && !Panel<UISplash>(); }, 3 * kFps));
  // Leaving the run must restore the market's state, not that of the home screen: resource bar
  // shown, tabs still hidden.
  EXPECT_TRUE(Nav()->ResourceIsShow());
  EXPECT_FALSE(Nav()->NavigationIsShow()) << "the market still covers the tabs";
  engine::App::Get().Back();
  StepFrames(1);
  EXPECT_FALSE(Panel<UIBlackMarket>());
  EXPECT_TRUE(Nav()->NavigationIsShow());
  EXPECT_EQ(Res()->nowLayout, EResourceBarLayout::ShowPower);
  // Entries and exits must balance: two screens were entered and both left, so the stack is empty.
  EXPECT_EQ(Nav()->Depth(), 0);
  // Nothing left to leave: Esc changes nothing.
  engine::App::Get().Back();
  StepFrames(1);
  // Leaving with an empty stack must do nothing; the checks after it would catch bars hidden by
  // one exit too many.
  Nav()->ExitUI();
  EXPECT_TRUE(Nav()->NavigationIsShow());
  EXPECT_TRUE(HomeShown());
}

TEST_F(NavigationTest, TheDiamondIconClosesThePopUpsAndOpensTheShopsTopUpPage) {
  // Puts a pop-up on screen first, so that the diamond icon has something to close.
  ASSERT_TRUE(ClickIcon("Energy"));
  ASSERT_NE(Panel<UIBuyEnergy>(), nullptr);
  GameEntry::Level()->SetLevelMaxDay(1, 1);
  Nav()->RefreshNavigationBar();
  ASSERT_TRUE(ClickIcon("Diamond"));
  StepFrames(1);
  EXPECT_FALSE(Panel<UIBuyEnergy>());
  ASSERT_NE(Panel<UIShop>(), nullptr);
  EXPECT_EQ(Bar()->nowSelectIndex, NavigationBarManager::ShopLayout);
  // Pages count from 0, so this is the second one, whereas a click on the shop tab starts on page
  // 0.
  EXPECT_EQ(Panel<UIShop>()->SelectedPage(), 1);
}

TEST_F(NavigationTest, EscLeavesTheLoadingScreenAlone) {
  // Set-up has already gone past the loading screen, so only a restart brings one back; it opens
  // on the first frame.
  Restart();
  StepFrames(1);
  ASSERT_NE(Panel<UILoading>(), nullptr);
  engine::App::Get().Back();
  StepFrames(1);
  EXPECT_NE(Panel<UILoading>(), nullptr);
  // Takes the restarted launch past its loading screen, so the test does not end in the middle of
  // it.
  FinishLoading();
}

}  // namespace
}  // namespace flowtest
