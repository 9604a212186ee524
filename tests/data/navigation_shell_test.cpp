// The shell on the data layer: the stack of entries with its bar states and
// layouts, the tab bar's locks, tips, looks and red dots, the resource bar's
// layouts and shortcuts, and the back button. The bars read the wallet, the
// gates and the red dots of the data layer as the test sets them; the screens
// of the layers above are stood in for under the ids the bars open.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/tips/tips_manager.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/game_system_data.h"
#include "data/managers/level_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/managers/talent_manager.h"
#include "data/popups/ui_buy_reward.h"
#include "data/shell/guide_manager.h"
#include "data/shell/navigation_bar_manager.h"
#include "data/shell/ui_navigation_bar.h"
#include "data/shell/ui_resource_bar.h"
#include "engine/assets/sprite_library.h"
#include "engine/core/log.h"
#include "engine/routine/routine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "support/registry_fixture.h"
#include "support/stand_in_panel.h"

using namespace Ostrel;

namespace {

using testsupport::StandIn;
using testsupport::StandInPanel;
using FakeShop = StandInPanel<PanelID::UIShop>;
using FakeEquip = StandInPanel<PanelID::UIEquip>;
using FakeHome = StandInPanel<PanelID::UIHome>;
using FakeEnergy = StandInPanel<PanelID::UIBuyEnergy>;
using FakeBlackMarket = StandInPanel<PanelID::UIBlackMarket>;
using FakeRoleRule = StandInPanel<PanelID::UIRoleRule>;

// The screens of the layers above that the bars open.
struct StandIns {
  StandIn<PanelID::UIShop> shop;
  StandIn<PanelID::UIEquip> equip;
  StandIn<PanelID::UIHome> home;
  StandIn<PanelID::UITalent> talent;
  StandIn<PanelID::UITreasureChests> chests;
  StandIn<PanelID::UIBuyEnergy> energy;
  StandIn<PanelID::UIBlackMarket> market;
  StandIn<PanelID::UIRoleRule> roleRule;
};

// A pop-up that the back button may not close.
class StubbornPopup : public UIBase {
 public:
  static constexpr std::string_view Name = "StubbornPopup";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent) {
    auto root = Build(parent, std::string(Name)).Stretch();
    root.Add<StubbornPopup>();
    return root.go();
  }
  // Back asks the pop-up itself whether it may be closed, and this override is all that sets the
  // class apart from an ordinary one.
  bool ClosesOnBack() const override { return false; }
};

// Tests call OpenShell() first and then drive the shell through Nav(), the tab items or the
// resource items. Data setters do not redraw anything by themselves; a refresh, an event or the
// next show does.
class ShellTest : public testsupport::RegistryFixture {
 protected:
  void SetUp() override {
    RegistryFixture::SetUp();
    engine::ui::Canvas::SetScreenSize({1080, 1920});
    screens.emplace();
    DataManager& data = *GameEntry::Data();
    // Later tests read these amounts back as text: 1500 coins, 3 eggs and 10 tickets. Changing one
    // here means changing those expectations too.
    data.SetCoin(1500);
    data.SetDiamond(100);
    data.SetPetEgg(3);
    data.SetCurEnergy(data.EnergyLimit());
    data.SetChallengeTowerTicket(10);
  }
  void TearDown() override {
    RegistryFixture::TearDown();
    screens.reset();
  }

  // The shell as the loading screen opens it, its first bounce played.
  void OpenShell() {
    bar = UI()->OpenUI<UINavigationBar>(UILevel::CanvasPanel);
    // Only the tab bar is opened here. The resource bar is looked up, not opened, because bringing
    // it up is the tab bar's own job.
    res = UI()->GetUI<UIResourceBar>();
    ASSERT_NE(res, nullptr) << "the tab bar opens the resource bar";
    // The wait lets the opening animation finish. Tests compare exact sizes and selected states,
    // which are not settled before that.
    StepSeconds(1.5);
  }

  static UIManager* UI() { return GameEntry::UI(); }
  static NavigationBarManager* Nav() { return GameEntry::NavigationBar(); }
  NavigationBarItem* Tab(ENavigationBar t) const { return bar->Item(t); }
  bool Shown(ResourceItem* item) const { return item->gameObject()->activeSelf(); }
  std::string Value(UIResourceBar::Item i) const { return res->ItemAt(i)->ResourceValue->text(); }
  // This reads the label of the tips manager, which keeps its text after a tip was shown. A test
  // for the absence of a tip must therefore put a known text there first.
  const std::string& Toast() const { return GameEntry::Tips()->_txtMsg->text(); }
  static std::string Loc(std::string_view key) { return UtilExtension::AsLocalization(key); }
  static bool Active(const UIBase* p) { return p && p->gameObject()->activeSelf(); }
  static DataManager& Data() { return *GameEntry::Data(); }
  // This flips only the gate in the data. A tab keeps its old lock until the navigation bar is
  // refreshed, and some tests depend on that gap.
  static void SetUnlocked(GameSystemID id, bool unlocked = true) {
    Data().GetGameSystemData(id)->SetIsUnlock(unlocked);
  }
  // Opens the gate, lets the tabs read it and waits until their animations have come to rest.
  void Unlock(GameSystemID id) {
    SetUnlocked(id);
    Nav()->RefreshNavigationBar();
    StepSeconds(1.5);
  }
  static std::string Energy(int energy) { return std::to_string(energy) + "/" + std::to_string(Data().EnergyLimit()); }
  static std::string PowerText() { return UtilExtension::float2String(GameEntry::PlayerData()->Power()); }

  // Optional so that a test can drop the registrations early; resetting it again in TearDown does
  // no harm.
  std::optional<StandIns> screens;
  // Both pointers are borrowed from the UI manager and stay null until OpenShell() has run. They
  // must not be used after the bars are closed.
  UINavigationBar* bar = nullptr;
  UIResourceBar* res = nullptr;
};

// ---------------------------------------------------------------- stack

TEST_F(ShellTest, AFullScreenHidesBothBarsAndItsExitBringsBackTheHomeLayoutWithTheNewPower) {
  OpenShell();
  // Entering saves the state of the bars on a stack, and ExitUI restores it. The layout is changed
  // even though the bar is hidden, so it is already right for whatever shows it next.
  Nav()->EnterNewFullUI();
  EXPECT_FALSE(Nav()->NavigationIsShow());
  EXPECT_FALSE(Nav()->ResourceIsShow());
  EXPECT_EQ(res->nowLayout, EResourceBarLayout::Default) << "the layout is set while hidden";
  EXPECT_EQ(Nav()->Depth(), 1);
  // A false text is planted while the bar is hidden. Only a real rewrite on the way back can turn
  // it into the current power.
  res->ItemAt(UIResourceBar::Power)->SetValue("stale");
  Nav()->ExitUI();
  EXPECT_TRUE(Nav()->NavigationIsShow());
  EXPECT_TRUE(Nav()->ResourceIsShow());
  EXPECT_EQ(res->nowLayout, EResourceBarLayout::ShowPower);
  EXPECT_EQ(Value(UIResourceBar::Power), PowerText()) << "written afresh";
  EXPECT_EQ(Nav()->Depth(), 0);
  EXPECT_TRUE(UI()->AllPopUI.empty()) << "the bars never count as pop-ups";
}

TEST_F(ShellTest, ATowerScreenShowsTheTicketsAndItsExitBringsBackTheTabs) {
  OpenShell();
  Nav()->EnterNewUIWithHideNavigationBar(EResourceBarLayout::ShowTower);
  EXPECT_FALSE(Nav()->NavigationIsShow());
  ASSERT_TRUE(Nav()->ResourceIsShow());
  // Tickets and eggs share this one slot. The layout chooses its icon, its value and whether the
  // plus sign is shown, and the home layout hides it altogether.
  ResourceItem* slot = res->ItemAt(UIResourceBar::Slot);
  EXPECT_TRUE(Shown(slot));
  EXPECT_FALSE(Shown(res->ItemAt(UIResourceBar::Energy)));
  EXPECT_EQ(slot->IconImage->sprite(), engine::SpriteLibrary::Get("Icon_reward_38"));
  EXPECT_TRUE(slot->AddIcon->activeSelf());
  EXPECT_EQ(Value(UIResourceBar::Slot), "10");
  Nav()->ExitUI();
  EXPECT_TRUE(Nav()->NavigationIsShow());
  EXPECT_EQ(res->nowLayout, EResourceBarLayout::ShowPower);
  EXPECT_FALSE(Shown(slot));
}

TEST_F(ShellTest, NestedEntriesComeBackInReverseOrder) {
  OpenShell();
  // The first entry hides only the tabs, the second hides both bars. Each exit has to restore the
  // state saved by its own entry, not the home state, so one exit brings back the resource bar
  // alone.
  Nav()->EnterNewUIWithHideNavigationBar(EResourceBarLayout::Default);  // the black market
  Nav()->EnterNewFullUI();                                              // a full screen opened from it
  EXPECT_FALSE(Nav()->ResourceIsShow());
  Nav()->ExitUI();
  EXPECT_TRUE(Nav()->ResourceIsShow());
  EXPECT_EQ(res->nowLayout, EResourceBarLayout::Default);
  EXPECT_FALSE(Nav()->NavigationIsShow()) << "the outer screen still hides the tabs";
  Nav()->ExitUI();
  EXPECT_TRUE(Nav()->NavigationIsShow());
  EXPECT_EQ(res->nowLayout, EResourceBarLayout::ShowPower);
}

TEST_F(ShellTest, TheTabBarComingBackBringsTheResourceBarAlongEvenWhenItWasHidden) {
  OpenShell();
  UI()->HideUI<UIResourceBar>();
  Nav()->EnterNewUIWithHideNavigationBar(EResourceBarLayout::ShowPet);
  // This kind of entry hides the tabs and sets a layout, but it does not open a resource bar that
  // was already hidden.
  EXPECT_FALSE(Nav()->ResourceIsShow());
  Nav()->ExitUI();
  EXPECT_TRUE(Nav()->NavigationIsShow());
  EXPECT_TRUE(Nav()->ResourceIsShow()) << "the tab bar's show opens a hidden resource bar";
  EXPECT_EQ(res->nowLayout, EResourceBarLayout::ShowPower) << "shown again, so the saved layout came back too";
}

TEST_F(ShellTest, ExitWithNothingEnteredChangesNothing) {
  OpenShell();
  // With depth 0 there is no saved state to restore, so the extra exit must leave the bars as they
  // are.
  Nav()->ExitUI();
  EXPECT_TRUE(Nav()->NavigationIsShow());
  EXPECT_TRUE(Nav()->ResourceIsShow());
  EXPECT_EQ(res->nowLayout, EResourceBarLayout::ShowPower);
  // Without any bar at all, entries and exits are harmless too.
  UI()->CloseAllUI();
  // A frame is stepped so that the closing is complete before the stack is used without bars.
  StepFrames(1);
  Nav()->EnterNewFullUI();
  Nav()->ExitUI();
  // One exit more than there were entries, so the empty stack is also tried with the bars gone.
  Nav()->ExitUI();
  EXPECT_FALSE(UI()->GetUI<UINavigationBar>()) << "a bar that is gone is not made anew";
}

TEST_F(ShellTest, ChangeLayoutToALockedTabShowsItsTipAndKeepsTheTab) {
  OpenShell();
  // The request goes through the same lock as a tap. A refusal must change neither the selected
  // index nor the open screen.
  Nav()->ChangeLayout(ENavigationBar::Equipment);
  EXPECT_EQ(Toast(), Loc("获得一件新装备后解锁"));
  EXPECT_EQ(bar->nowSelectIndex, NavigationBarManager::HomeLayout);
  EXPECT_FALSE(UI()->GetUI<FakeEquip>());
  Nav()->ChangeLayout(42);  // no such tab: nothing
  EXPECT_EQ(bar->nowSelectIndex, NavigationBarManager::HomeLayout);
}

// ---------------------------------------------------------------- tab bar

TEST_F(ShellTest, AFreshPlayerHasEveryTabButHomeLockedAndHomeSelected) {
  OpenShell();
  // A tab has three looks: the lock sprite, iconSprites[0] when idle and iconSprites[1] when
  // selected. Only home is open for a new player, so here no tab uses the idle one.
  for (int i = 0; i < kNavigationTabCount; ++i) {
    SCOPED_TRACE(i);
    NavigationBarItem* item = bar->barItems[i];
    const bool home = i == NavigationBarManager::HomeLayout;
    EXPECT_EQ(item->IsLock(), !home);
    EXPECT_EQ(item->IsSelectState(), home);
    EXPECT_EQ(item->Icon->sprite(), home ? item->iconSprites[1] : item->lockSprite);
    const engine::Vec2 size = item->transform()->sizeDelta();
    EXPECT_EQ(size, home ? NavigationBarItem::kSelectedSize : NavigationBarItem::kIdleSize);
  }
  EXPECT_TRUE(Active(UI()->GetUI<FakeHome>()));
  EXPECT_EQ(res->nowLayout, EResourceBarLayout::ShowPower);
  EXPECT_TRUE(Shown(res->ItemAt(UIResourceBar::Power)));
  EXPECT_FALSE(res->Topbar->enabled()) << "the home layout has no bar behind the items";
}

TEST_F(ShellTest, LockedTabsAnswerATapWithTheirTipOrWithNothing) {
  OpenShell();
  // The toast is seeded with a known text, because an unanswered tap leaves the previous one
  // standing.
  GameEntry::Tips()->ShowTips("before");
  bar->Item(ENavigationBar::Talent)->Invoke();
  EXPECT_EQ(Toast(), "before") << "the talent tab has no tip";
  bar->Item(ENavigationBar::Shop)->Invoke();
  EXPECT_EQ(Toast(), Loc("第一章存活25天后解锁"));
  bar->Item(ENavigationBar::Chests)->Invoke();
  EXPECT_EQ(Toast(), Loc("通关第三章解锁"));
  EXPECT_EQ(bar->nowSelectIndex, NavigationBarManager::HomeLayout);
}

TEST_F(ShellTest, TheShopOpensOnceTheFirstDayIsBehindThePlayerOrItsGuideRan) {
  OpenShell();
  ASSERT_TRUE(Tab(ENavigationBar::Shop)->IsLock());
  // Level 1 with a best day of 1 is enough to open the tab, but the lock is worked out only when
  // the bar is refreshed.
  GameEntry::Level()->SetLevelMaxDay(1, 1);
  Nav()->RefreshNavigationBar();
  EXPECT_FALSE(Tab(ENavigationBar::Shop)->IsLock());
  EXPECT_EQ(Tab(ENavigationBar::Shop)->Icon->sprite(), Tab(ENavigationBar::Shop)->iconSprites[0]);

  // Taking the progress away locks the tab again, which shows that a refresh works in both
  // directions. The guide flag is then the only condition left that can open it.
  GameEntry::GameData()->DeleteKey("LevelMaxDay_1");
  Nav()->RefreshNavigationBar();
  ASSERT_TRUE(Tab(ENavigationBar::Shop)->IsLock());
  GameEntry::GameData()->SetBool("GuideIDShopSystem", true);
  Nav()->RefreshNavigationBar();
  EXPECT_FALSE(Tab(ENavigationBar::Shop)->IsLock()) << "the guide ran";
}

TEST_F(ShellTest, SwitchingTabsSwapsTheScreensAndTheirLooks) {
  OpenShell();
  // Unlocking includes its own wait, so the sizes measured below belong to the switch and not to
  // the refresh.
  Unlock(GameSystemID::装备);
  NavigationBarItem* equip = Tab(ENavigationBar::Equipment);
  NavigationBarItem* home = Tab(ENavigationBar::Home);
  equip->Invoke();
  EXPECT_FALSE(Active(UI()->GetUI<FakeHome>())) << "hidden";
  // The old tab's screen is kept and only deactivated, so coming back to it does not need a new
  // one.
  EXPECT_NE(UI()->GetUI<FakeHome>(), nullptr) << "not closed";
  EXPECT_TRUE(Active(UI()->GetUI<FakeEquip>()));
  EXPECT_EQ(res->nowLayout, EResourceBarLayout::Default);
  EXPECT_EQ(bar->nowSelectIndex, NavigationBarManager::EquipmentLayout);

  // A tenth of a second falls inside the animation, so the width must lie strictly between idle
  // and selected. The selected index has already changed by now, while the item's own state
  // changes only at the end.
  StepSeconds(0.1);
  const engine::Vec2 growing = equip->transform()->sizeDelta();
  EXPECT_GT(growing.x, NavigationBarItem::kIdleSize.x);
  EXPECT_LT(growing.x, NavigationBarItem::kSelectedSize.x);
  EXPECT_FALSE(equip->IsSelectState()) << "not settled while it animates";
  EXPECT_LT(home->transform()->sizeDelta().x, NavigationBarItem::kSelectedSize.x);

  // Long enough for both animations to finish: the new tab has grown and shows its name, and the
  // old one has shrunk and faded its name out.
  StepSeconds(1.5);
  EXPECT_EQ(equip->transform()->sizeDelta(), NavigationBarItem::kSelectedSize);
  EXPECT_FLOAT_EQ(equip->Icon->transform()->anchoredPosition().y, NavigationBarItem::kSelectedIconY);
  EXPECT_EQ(equip->Icon->transform()->localScale(), engine::Vec3::One());
  EXPECT_FLOAT_EQ(equip->ItemName->color().a, 1);
  EXPECT_TRUE(equip->IsSelectState());
  EXPECT_EQ(home->transform()->sizeDelta(), NavigationBarItem::kIdleSize);
  EXPECT_FLOAT_EQ(home->ItemName->color().a, 0);
  EXPECT_FALSE(home->IsSelectState());

  equip->Invoke();  // the selected tab again: nothing
  EXPECT_TRUE(equip->IsSelectState());
}

TEST_F(ShellTest, ARefreshInTheMiddleOfASwitchLeavesOneSelectedTab) {
  OpenShell();
  Unlock(GameSystemID::装备);
  Tab(ENavigationBar::Equipment)->Invoke();
  // The refresh lands while one tab grows and the other shrinks. It must not leave either at a
  // size in between or bring the home tab's selection back.
  StepSeconds(0.1);
  Nav()->RefreshNavigationBar();
  StepSeconds(1.5);
  EXPECT_TRUE(Tab(ENavigationBar::Equipment)->IsSelectState());
  EXPECT_EQ(Tab(ENavigationBar::Equipment)->transform()->sizeDelta(), NavigationBarItem::kSelectedSize);
  EXPECT_FALSE(Tab(ENavigationBar::Home)->IsSelectState());
  EXPECT_EQ(Tab(ENavigationBar::Home)->transform()->sizeDelta(), NavigationBarItem::kIdleSize);
}

TEST_F(ShellTest, CheckRedPointRedrawsTheDotsAndNothingElse) {
  OpenShell();
  ASSERT_FALSE(Tab(ENavigationBar::Talent)->RedPoint->activeSelf());
  // The next talent can be paid for once the system is open, which the tab does not know before its refresh.
  SetUnlocked(GameSystemID::天赋);
  Data().SetCoin(1e9);
  // TabRedPoint works from the data alone, while the dot on the tab is a drawn copy. The two may
  // differ until CheckRedPoint is sent.
  ASSERT_TRUE(UINavigationBar::TabRedPoint(ENavigationBar::Talent));
  EXPECT_FALSE(Tab(ENavigationBar::Talent)->RedPoint->activeSelf()) << "read only when told";
  EventManager::Send(EventID::CheckRedPoint);
  EXPECT_TRUE(Tab(ENavigationBar::Talent)->RedPoint->activeSelf())
      << "a locked tab shows its dot until the next refresh";
  // The event has to bring every dot into line with the data, not just the one that changed.
  for (int i = 0; i < kNavigationTabCount; ++i)
    EXPECT_EQ(bar->barItems[i]->RedPoint->activeSelf(), UINavigationBar::TabRedPoint(static_cast<ENavigationBar>(i)))
        << "tab " << i;
  EXPECT_TRUE(Tab(ENavigationBar::Talent)->IsLock());
  EXPECT_TRUE(Tab(ENavigationBar::Home)->IsSelectState());
  // Without coins the talent cannot be paid for, so the same event must also be able to clear a
  // dot.
  Data().SetCoin(0);
  EventManager::Send(EventID::CheckRedPoint);
  EXPECT_FALSE(Tab(ENavigationBar::Talent)->RedPoint->activeSelf());
}

TEST_F(ShellTest, ALockedTabNeverReportsItselfSelected) {
  OpenShell();
  NavigationBarItem* talent = Tab(ENavigationBar::Talent);
  // The overload with an argument sets the flag, the one without reads it. For a locked tab the
  // reading stays false, even after the selection animation has run to its end.
  talent->IsSelectState(true);
  EXPECT_FALSE(talent->IsSelectState());
  talent->DoSelected();
  StepSeconds(1.5);
  EXPECT_FALSE(talent->IsSelectState());
  EXPECT_EQ(talent->Icon->sprite(), talent->iconSprites[1]) << "the animation itself still plays";
}

// ---------------------------------------------------------------- resource bar

struct LayoutCase {
  const char* name;
  EResourceBarLayout layout;
  float spacing;
  int topInset;
  // The first three flags say which items are visible. The plus flag counts only when the slot is
  // shown, and the back flag is for the image behind the items.
  bool energy, power, slot, plus, back;
};

// GoogleTest finds this function by argument lookup and uses it in its output; without it the
// struct would be printed as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class ResourceLayoutTest : public ShellTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ResourceLayoutTest, EachLayoutShowsItsItemsWithItsSpacing) {
  OpenShell();
  const LayoutCase& c = GetParam();
  // From another layout, so that every item has to move.
  res->ChangeActions()[c.layout == EResourceBarLayout::ShowTower ? 3 : 2]();
  // The actions are indexed by the numeric value of the layout, so the enum and the table have to
  // keep the same order.
  res->ChangeActions()[static_cast<int>(c.layout)]();
  EXPECT_EQ(res->nowLayout, c.layout);
  EXPECT_FLOAT_EQ(res->TopbarLayout->spacing(), c.spacing);
  EXPECT_EQ(res->TopbarLayout->padding().top, c.topInset);
  EXPECT_EQ(Shown(res->ItemAt(UIResourceBar::Energy)), c.energy);
  EXPECT_EQ(Shown(res->ItemAt(UIResourceBar::Power)), c.power);
  EXPECT_EQ(Shown(res->ItemAt(UIResourceBar::Slot)), c.slot);
  // The plus sign belongs to the slot, so its state says nothing while the slot is hidden.
  if (c.slot) {
    EXPECT_EQ(res->ItemAt(UIResourceBar::Slot)->AddIcon->activeSelf(), c.plus);
  }
  EXPECT_EQ(res->Topbar->enabled(), c.back);
  // Coins and diamonds are visible in all four layouts, so they have no column in the table.
  EXPECT_TRUE(Shown(res->ItemAt(UIResourceBar::Coin)));
  EXPECT_TRUE(Shown(res->ItemAt(UIResourceBar::Diamond)));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ResourceLayoutTest,
    ::testing::Values(LayoutCase{"Default", EResourceBarLayout::Default, 66, 0, true, false, false, false, true},
                      LayoutCase{"ShowPower", EResourceBarLayout::ShowPower, 42, 45, true, true, false, false, false},
                      LayoutCase{"ShowTower", EResourceBarLayout::ShowTower, 66, 0, false, false, true, true, true},
                      LayoutCase{"ShowPet", EResourceBarLayout::ShowPet, 66, 0, false, false, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellTest, TheTicketIconSellsTicketsInTheTowerLayoutOnly) {
  OpenShell();
  ResourceItem* slot = res->ItemAt(UIResourceBar::Slot);
  // The step after closing lets the pop-up go, so that the next lookup finds only one opened by a
  // later press.
  auto closeBuy = [this] {
    UI()->CloseUI<UIBuyReward>();
    StepFrames(1);
  };
  res->ChangeActions()[static_cast<int>(EResourceBarLayout::ShowTower)]();
  slot->ResourceIcon->Press();
  UIBuyReward* buy = UI()->GetUI<UIBuyReward>();
  ASSERT_NE(buy, nullptr);
  EXPECT_EQ(buy->Data()->RewardID, RewardID::挑战之塔券);
  EXPECT_EQ(buy->Data()->Price, 20);
  closeBuy();
  // The tower layout is set once more on purpose. If each change added a listener, one press would
  // open the pop-up twice and the second opening would log an error.
  res->ChangeActions()[static_cast<int>(EResourceBarLayout::ShowTower)]();
  {
    engine::log::Capture logs;
    slot->ResourceIcon->Press();
    EXPECT_NE(UI()->GetUI<UIBuyReward>(), nullptr);
    EXPECT_EQ(logs.Count(engine::log::Level::Error), 0) << "one listener, however often the layout is set";
  }
  closeBuy();
  // Moving to the pet layout has to take the ticket shortcut off the shared slot, or pressing the
  // egg would offer tickets for sale.
  res->ChangeActions()[static_cast<int>(EResourceBarLayout::ShowPet)]();
  EXPECT_EQ(Value(UIResourceBar::Slot), "3");
  EXPECT_EQ(slot->IconImage->sprite(), engine::SpriteLibrary::Get("Icon_reward_26"));
  slot->ResourceIcon->Press();
  EXPECT_EQ(UI()->GetUI<UIBuyReward>(), nullptr) << "the egg has no shortcut";
}

TEST_F(ShellTest, TheTicketCountdownStopsAtOnceForPetsAndByItselfForTheDefaultLayout) {
  OpenShell();
  // One ticket fewer than the ten from SetUp, so that there is something to recover and the
  // countdown has a reason to run.
  Data().SetChallengeTowerTicket(9);
  res->ChangeActions()[static_cast<int>(EResourceBarLayout::ShowTower)]();
  EXPECT_TRUE(res->txtRecoveryChallengeCd->gameObject()->activeSelf()) << "nine tickets: counting";
  res->ChangeActions()[static_cast<int>(EResourceBarLayout::ShowPet)]();
  EXPECT_FALSE(res->txtRecoveryChallengeCd->gameObject()->activeSelf());
  // The routines are counted as well as the label, because a hidden label alone would not prove
  // that the countdown behind it has stopped.
  EXPECT_EQ(engine::RunningRoutineCount(res), 1) << "only the energy countdown";

  res->ChangeActions()[static_cast<int>(EResourceBarLayout::ShowTower)]();
  EXPECT_EQ(engine::RunningRoutineCount(res), 2);
  // This layout hides the slot but leaves the ticket routine running. The routine notices at its
  // next tick, so the count may drop only after the wait.
  res->ChangeToDefaultLayout();
  EXPECT_FALSE(Shown(res->ItemAt(UIResourceBar::Slot)));
  StepSeconds(1.1);
  EXPECT_EQ(engine::RunningRoutineCount(res), 1) << "ended by itself one tick later";
}

TEST_F(ShellTest, AWalletChangeWhileHiddenIsDrawnAtTheNextShow) {
  OpenShell();
  EXPECT_EQ(Value(UIResourceBar::Coin), "1500");
  Data().SetCoin(2500);
  // Setting the coins does not touch the label; the event makes a visible bar read the wallet
  // again.
  EventManager::Send(EventID::RefreshDataUI);
  EXPECT_EQ(Value(UIResourceBar::Coin), "2500");
  Nav()->EnterNewFullUI();
  // Coins and energy both change while the bar is hidden, so showing it must redraw the whole
  // wallet, not just one item.
  Data().SetCoin(3500);
  Data().SetCurEnergy(12);
  EventManager::Send(EventID::RefreshDataUI);
  EXPECT_EQ(Value(UIResourceBar::Coin), "2500") << "a hidden bar drops the event";
  Nav()->ExitUI();
  EXPECT_EQ(Value(UIResourceBar::Coin), "3500");
  EXPECT_EQ(Value(UIResourceBar::Energy), Energy(12));
}

TEST_F(ShellTest, TheTravelerTakesTheEnergyPlaceUntilTheNextDefaultOrHomeLayout) {
  OpenShell();
  res->EnterTraveler();
  // The traveler display and the energy item are switched separately. The default layout brings
  // the energy back but leaves the traveler display on, and only ExitTraveler() removes it.
  EXPECT_TRUE(res->Travel->activeSelf());
  EXPECT_FALSE(Shown(res->ItemAt(UIResourceBar::Energy)));
  res->btnTravelInfo->Press();
  EXPECT_NE(UI()->GetUI<FakeRoleRule>(), nullptr) << "the hero rules";
  res->ChangeToDefaultLayout();
  EXPECT_TRUE(Shown(res->ItemAt(UIResourceBar::Energy)));
  EXPECT_TRUE(res->Travel->activeSelf());
  res->ExitTraveler();
  EXPECT_FALSE(res->Travel->activeSelf());
}

TEST_F(ShellTest, TheCoinShortcutOpensTheBlackMarketOnceItIsUnlocked) {
  OpenShell();
  ResourceItem* coin = res->ItemAt(UIResourceBar::Coin);
  coin->ResourceIcon->Press();
  EXPECT_EQ(Toast(), Loc("黑市未解锁"));
  EXPECT_FALSE(UI()->GetUI<FakeBlackMarket>());
  // No refresh is needed here: the shortcut reads the gate at the moment it is pressed.
  SetUnlocked(GameSystemID::黑市);
  coin->ResourceIcon->Press();
  ASSERT_NE(UI()->GetUI<FakeBlackMarket>(), nullptr);
  coin->ResourceIcon->Press();  // open already: no second opening (which would log)
  // The market counts as a pop-up, so one entry shows that the second press added nothing.
  EXPECT_EQ(UI()->GetAllPopUICount(), 1);
  res->ItemAt(UIResourceBar::Energy)->ResourceIcon->Press();
  EXPECT_NE(UI()->GetUI<FakeEnergy>(), nullptr) << "the energy pop-up";
}

TEST_F(ShellTest, TheDiamondShortcutClosesThePopUpsAndGoesToTheShopsSecondPage) {
  OpenShell();
  SetUnlocked(GameSystemID::黑市);
  res->ItemAt(UIResourceBar::Coin)->ResourceIcon->Press();
  res->ItemAt(UIResourceBar::Energy)->ResourceIcon->Press();
  // Two pop-ups are open, so the next press has to clear the whole list and not just the top one.
  ASSERT_EQ(UI()->GetAllPopUICount(), 2);

  res->ItemAt(UIResourceBar::Diamond)->ResourceIcon->Press();
  // The pop-ups are closed even though the locked shop tab then refuses the switch. The page is
  // requested only after a successful switch, so none is recorded here.
  EXPECT_EQ(UI()->GetAllPopUICount(), 0);
  EXPECT_FALSE(UI()->GetUI<FakeBlackMarket>());
  EXPECT_EQ(Toast(), Loc("第一章存活25天后解锁")) << "the shop tab is still locked";
  EXPECT_TRUE(StandIn<PanelID::UIShop>::Pages().empty());

  GameEntry::Level()->SetLevelMaxDay(1, 1);
  Nav()->RefreshNavigationBar();
  res->ItemAt(UIResourceBar::Diamond)->ResourceIcon->Press();
  EXPECT_EQ(bar->nowSelectIndex, NavigationBarManager::ShopLayout);
  EXPECT_TRUE(Active(UI()->GetUI<FakeShop>()));
  // Pages are counted from zero, so 1 is the second page, and the single element shows that it was
  // asked for once.
  EXPECT_EQ(StandIn<PanelID::UIShop>::Pages(), std::vector<int>{1});
}

// ---------------------------------------------------------------- back

TEST_F(ShellTest, BackClosesTheTopPopUpThenLeavesTheEntryThenDoesNothing) {
  OpenShell();
  SetUnlocked(GameSystemID::黑市);
  res->ItemAt(UIResourceBar::Coin)->ResourceIcon->Press();
  // An entry is placed between two pop-ups, giving Back three things to undo: the energy pop-up,
  // the market and the entry. Open pop-ups go first, whatever the order in which they and the
  // entry came.
  Nav()->EnterNewUIWithHideNavigationBar(EResourceBarLayout::Default);
  res->ItemAt(UIResourceBar::Energy)->ResourceIcon->Press();
  EXPECT_TRUE(Nav()->Back());
  EXPECT_FALSE(UI()->GetUI<FakeEnergy>()) << "the top one first";
  EXPECT_NE(UI()->GetUI<FakeBlackMarket>(), nullptr);
  EXPECT_TRUE(Nav()->Back());
  EXPECT_FALSE(UI()->GetUI<FakeBlackMarket>());
  EXPECT_FALSE(Nav()->NavigationIsShow()) << "the fake market did not leave its entry";
  EXPECT_TRUE(Nav()->Back());
  EXPECT_TRUE(Nav()->NavigationIsShow()) << "with no pop-up, the entry is left";
  // With no pop-up and no entry left, Back returns false to say that it did nothing. The bars
  // themselves are never closed by it.
  EXPECT_FALSE(Nav()->Back());
  EXPECT_TRUE(Nav()->NavigationIsShow());
  EXPECT_NE(UI()->GetUI<UINavigationBar>(), nullptr);
}

TEST_F(ShellTest, APopUpThatPlaysThroughIsNotClosedByBack) {
  OpenShell();
  UI()->OpenUI<StubbornPopup>(UILevel::PopUI);
  Nav()->EnterNewFullUI();
  // A pop-up that refuses also stops Back from going on to the entry. Otherwise the bars would
  // return underneath a pop-up that is still playing.
  EXPECT_FALSE(Nav()->Back());
  EXPECT_NE(UI()->GetUI<StubbornPopup>(), nullptr);
  EXPECT_EQ(Nav()->Depth(), 1) << "nor is the entry below it left";
}

TEST_F(ShellTest, AnUnregisteredScreenIsOnlyAWarning) {
  // The registrations go before the shell opens, so the tab bar asks for a home screen that nobody
  // provides. It must still come up itself, with no home screen behind it.
  screens.reset();
  OpenShell();
  EXPECT_FALSE(UI()->GetUI<FakeHome>());
  EXPECT_TRUE(Nav()->NavigationIsShow());
}

}  // namespace
