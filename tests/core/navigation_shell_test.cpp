// The shell on its own: the stack of entries with its bar states and
// layouts, the tab bar's locks, tips, looks and red dots, the resource bar's
// layouts and shortcuts, and the back button. The layers above are stood in
// for by hooks the test sets and by empty screens under the names the bars
// open.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/format/util_extension.h"
#include "data/shell/guide_manager.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "data/shell/navigation_bar_manager.h"
#include "data/shell/shell_hooks.h"
#include "data/shell/ui_navigation_bar.h"
#include "data/shell/ui_resource_bar.h"
#include "core/tips/tips_manager.h"
#include "core/ui/panel_registry.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/my_text.h"
#include "engine/assets/sprite_library.h"
#include "engine/routine/routine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "support/registry_fixture.h"

using namespace Ostrel;

namespace {

// What the bars read, as the test sets it.
struct FakeShell : ShellHooks {
  // Starting values that the tests quote back as text, for example coin 1500 as "1500", tickets 10
  // as "10" and eggs 3 as "3". Changing one here means changing those expectations too.
  double coin = 1500, diamond = 100, eggs = 3;
  int energy = 30, limit = 30, tickets = 10;
  float power = 2216;
  int maxDay = 0;
  // Empty at first, so each system counts as locked until a test adds its id.
  std::set<GameSystemID> unlocked;
  // Indexed by the tab's enum value cast to int, the same order the bar's items are walked in.
  std::array<bool, kNavigationTabCount> dots{};
  // The two calls that would lead to layers above are only recorded here, in call order, so a test
  // can check how often they came and with which arguments.
  std::vector<std::pair<RewardID, int>> buys;
  std::vector<int> shopButtons;

  double Coin() override { return coin; }
  double Diamond() override { return diamond; }
  int CurEnergy() override { return energy; }
  int EnergyLimit() override { return limit; }
  float Power() override { return power; }
  int ChallengeTowerTicket() override { return tickets; }
  double PetEgg() override { return eggs; }
  bool IsSystemUnlocked(GameSystemID id) override { return unlocked.count(id) > 0; }
  // Only level 1 has a day to report; other levels answer 0. Raising maxDay from 0 to 1 is what
  // unlocks the shop tab.
  int LevelMaxDay(int level) override { return level == 1 ? maxDay : 0; }
  bool TabRedPoint(ENavigationBar tab) override { return dots[static_cast<int>(tab)]; }
  void OpenBuyReward(RewardID id, int price) override { buys.emplace_back(id, price); }
  void InvokeShopTopButton(int index) override { shopButtons.push_back(index); }
};

// Empty screens under the names the bars open.
constexpr std::string_view kScreenNames[] = {"UIShop",           "UIEquip",     "UIHome",        "UITalent",
                                             "UITreasureChests", "UIBuyEnergy", "UIBlackMarket", "UIRoleRule"};

// One class template gives eight distinct types, so GetUI can tell the screens apart by type while
// their bodies stay the same. The index picks the name: FakeScreen<5> is "UIBuyEnergy" and
// FakeScreen<7> is "UIRoleRule". Reordering kScreenNames would silently change which screen each
// alias and index stands for.
template <int I>
class FakeScreen : public UIBase {
 public:
  // Registration passes nothing but the type, so the name and the builder have to be static
  // members of it.
  static constexpr std::string_view Name = kScreenNames[I];
  static engine::GameObject* BuildTemplate(engine::GameObject* parent) {
    auto root = Build(parent, std::string(Name)).Stretch();
    // The component sits on the root object itself, the one that is returned and that Active()
    // later asks for its active flag.
    root.Add<FakeScreen>();
    return root.go();
  }
};
using FakeShop = FakeScreen<0>;
using FakeEquip = FakeScreen<1>;
using FakeHome = FakeScreen<2>;
using FakeBlackMarket = FakeScreen<6>;

// A pop-up that the back button may not close.
class StubbornPopup : public UIBase {
 public:
  // Not among the screens registered in SetUp: the test opens it by its type, and it brings its
  // own name and template.
  static constexpr std::string_view Name = "StubbornPopup";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent) {
    auto root = Build(parent, std::string(Name)).Stretch();
    root.Add<StubbornPopup>();
    return root.go();
  }
  // This answer makes Back() return false and stop there, instead of closing the pop-up or going
  // on to the entry stack.
  bool ClosesOnBack() const override { return false; }
};

// Fixture for the shell tests. SetUp prepares hooks and screens but opens nothing, so a test can
// still change them first; OpenShell then opens the bars and fills the two bar pointers. Helpers
// that use bar or res are valid only after that.
class ShellTest : public testsupport::RegistryFixture {
 protected:
  // The base fixture comes first because the rest builds on the environment it sets up. The hooks
  // and the screens are in place before a test opens the tab bar, which reads the first and opens
  // one of the second straight away.
  void SetUp() override {
    RegistryFixture::SetUp();
    engine::ui::Canvas::SetScreenSize({1080, 1920});
    shell = std::make_shared<FakeShell>();
    // The fixture keeps its own reference to the installed object, so a later change such as
    // shell->coin = 2500 is what the bars see at their next read.
    ShellHooks::Install(shell);
    // One registration for each entry of kScreenNames, 0 to 7. A name added there needs its line
    // here as well, or opening it ends in the unregistered case tested at the end.
    PanelRegistry::Register<FakeScreen<0>>();
    PanelRegistry::Register<FakeScreen<1>>();
    PanelRegistry::Register<FakeScreen<2>>();
    PanelRegistry::Register<FakeScreen<3>>();
    PanelRegistry::Register<FakeScreen<4>>();
    PanelRegistry::Register<FakeScreen<5>>();
    PanelRegistry::Register<FakeScreen<6>>();
    PanelRegistry::Register<FakeScreen<7>>();
  }
  // Undoes SetUp in reverse: the hooks and the registry are reached through static calls and do
  // not belong to this fixture object, so they are emptied before the base goes down.
  void TearDown() override {
    ShellHooks::Install(nullptr);
    PanelRegistry::Clear();
    RegistryFixture::TearDown();
  }

  // The shell as the loading screen opens it, its first bounce played.
  void OpenShell() {
    // Only the tab bar is opened by hand. It opens the resource bar itself, which is why that one
    // is looked up afterwards and not opened.
    bar = UI()->OpenUI<UINavigationBar>(UILevel::CanvasPanel);
    res = UI()->GetUI<UIResourceBar>();
    ASSERT_NE(res, nullptr) << "the tab bar opens the resource bar";
    // Long enough for the opening animation to settle. Tests compare tab sizes exactly with
    // kIdleSize and kSelectedSize, which would fail halfway through the bounce.
    StepSeconds(1.5);
  }

  static UIManager* UI() { return GameEntry::UI(); }
  static NavigationBarManager* Nav() { return GameEntry::NavigationBar(); }
  NavigationBarItem* Tab(ENavigationBar t) const { return bar->Item(t); }
  // Asks for the item's own flag, not whether it can be seen on screen: an item that its layout
  // shows still counts as shown while the whole bar is hidden.
  bool Shown(ResourceItem* item) const { return item->gameObject()->activeSelf(); }
  std::string Value(UIResourceBar::Item i) const { return res->ItemAt(i)->ResourceValue->text(); }
  // The text of the latest tip, which stays readable until another replaces it. To prove that no
  // tip came, a test first shows a marker text and checks that it is still there.
  const std::string& Toast() const { return GameEntry::Tips()->_txtMsg->text(); }
  // Expected tips go through the same localization as the shell's own, so the comparison does not
  // depend on the language in use.
  static std::string Loc(std::string_view key) { return UtilExtension::AsLocalization(key); }
  // False both for a closed screen, where the pointer is null, and for a hidden one. Where the
  // difference matters, the tests also check GetUI against null.
  static bool Active(const UIBase* p) { return p && p->gameObject()->activeSelf(); }
  // Adding the id alone does not change a tab: the lock is worked out again in
  // RefreshNavigationBar. The wait lets any animation the refresh starts come to rest before sizes
  // are compared.
  void Unlock(GameSystemID id) {
    shell->unlocked.insert(id);
    Nav()->RefreshNavigationBar();
    StepSeconds(1.5);
  }

  std::shared_ptr<FakeShell> shell;
  // Both pointers are borrowed from the UI manager and set in OpenShell; they are null before
  // that.
  UINavigationBar* bar = nullptr;
  UIResourceBar* res = nullptr;
};

// ---------------------------------------------------------------- stack

TEST_F(ShellTest, AFullScreenHidesBothBarsAndItsExitBringsBackTheHomeLayoutWithTheNewPower) {
  OpenShell();
  // Entering pushes one entry, so the depth goes from 0 to 1, and the exit below takes it back to
  // 0.
  Nav()->EnterNewFullUI();
  EXPECT_FALSE(Nav()->NavigationIsShow());
  EXPECT_FALSE(Nav()->ResourceIsShow());
  EXPECT_EQ(res->nowLayout, EResourceBarLayout::Default) << "the layout is set while hidden";
  EXPECT_EQ(Nav()->Depth(), 1);
  // Changed while the bar is hidden and without any event, so the new number can only appear if
  // the bar reads the power again on being shown.
  shell->power = 4321;
  Nav()->ExitUI();
  EXPECT_TRUE(Nav()->NavigationIsShow());
  EXPECT_TRUE(Nav()->ResourceIsShow());
  EXPECT_EQ(res->nowLayout, EResourceBarLayout::ShowPower);
  EXPECT_EQ(Value(UIResourceBar::Power), "4321");
  EXPECT_EQ(Nav()->Depth(), 0);
  EXPECT_TRUE(UI()->AllPopUI.empty()) << "the bars never count as pop-ups";
}

TEST_F(ShellTest, ATowerScreenShowsTheTicketsAndItsExitBringsBackTheTabs) {
  OpenShell();
  // Unlike a full screen, this entry hides only the tabs; the resource bar stays and switches to
  // the layout passed in.
  Nav()->EnterNewUIWithHideNavigationBar(EResourceBarLayout::ShowTower);
  EXPECT_FALSE(Nav()->NavigationIsShow());
  ASSERT_TRUE(Nav()->ResourceIsShow());
  // Tickets and pet eggs share this one slot. The layout decides its icon, its value and whether
  // it has a plus, so all three are checked together.
  ResourceItem* slot = res->ItemAt(UIResourceBar::Slot);
  EXPECT_TRUE(Shown(slot));
  EXPECT_FALSE(Shown(res->ItemAt(UIResourceBar::Energy)));
  EXPECT_EQ(slot->IconImage->sprite(), engine::SpriteLibrary::Get("Icon_reward_38"));
  EXPECT_TRUE(slot->AddIcon->activeSelf());
  EXPECT_EQ(Value(UIResourceBar::Slot), "10");
  Nav()->ExitUI();
  EXPECT_TRUE(Nav()->NavigationIsShow());
  EXPECT_EQ(res->nowLayout, EResourceBarLayout::ShowPower);
  // The slot belongs to the tower and pet layouts only, so going back to the home layout has to
  // hide it again.
  EXPECT_FALSE(Shown(slot));
}

TEST_F(ShellTest, NestedEntriesComeBackInReverseOrder) {
  OpenShell();
  Nav()->EnterNewUIWithHideNavigationBar(EResourceBarLayout::Default);  // the black market
  Nav()->EnterNewFullUI();                                              // a full screen opened from it
  EXPECT_FALSE(Nav()->ResourceIsShow());
  // Pops only the inner entry, which restores what was there when it was entered: resource bar
  // shown, tabs hidden. The second exit goes back to the home state with both bars.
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
  // The entry asks for the pet layout while the resource bar is hidden. Entering must not open the
  // bar; only the return of the tabs does.
  Nav()->EnterNewUIWithHideNavigationBar(EResourceBarLayout::ShowPet);
  EXPECT_FALSE(Nav()->ResourceIsShow());
  Nav()->ExitUI();
  EXPECT_TRUE(Nav()->NavigationIsShow());
  EXPECT_TRUE(Nav()->ResourceIsShow()) << "the tab bar's show opens a hidden resource bar";
  EXPECT_EQ(res->nowLayout, EResourceBarLayout::ShowPower) << "shown again, so the saved layout came back too";
}

TEST_F(ShellTest, ExitWithNothingEnteredChangesNothing) {
  OpenShell();
  // The stack is empty here, so this exit has no saved state to restore and must leave the bars
  // and the layout as they are.
  Nav()->ExitUI();
  EXPECT_TRUE(Nav()->NavigationIsShow());
  EXPECT_TRUE(Nav()->ResourceIsShow());
  EXPECT_EQ(res->nowLayout, EResourceBarLayout::ShowPower);
  // Without any bar at all, entries and exits are harmless too.
  UI()->CloseAllUI();
  // One frame lets the closing of the bars finish before the stack is used without them.
  StepFrames(1);
  // One entry against two exits: the first exit pops it with no bar to restore, the second meets
  // an empty stack.
  Nav()->EnterNewFullUI();
  Nav()->ExitUI();
  Nav()->ExitUI();
  EXPECT_FALSE(UI()->GetUI<UINavigationBar>()) << "a bar that is gone is not made anew";
}

TEST_F(ShellTest, ChangeLayoutToALockedTabShowsItsTipAndKeepsTheTab) {
  OpenShell();
  // Nothing is unlocked in a fresh FakeShell, so the request is refused: the tip appears, the
  // selected index stays at home and the equipment screen is not even created.
  Nav()->ChangeLayout(ENavigationBar::Equipment);
  EXPECT_EQ(Toast(), Loc("获得一件新装备后解锁"));
  EXPECT_EQ(bar->nowSelectIndex, NavigationBarManager::HomeLayout);
  EXPECT_FALSE(UI()->GetUI<FakeEquip>());
  // The plain index form takes any number, so it has to cope with one that lies outside the tab
  // range.
  Nav()->ChangeLayout(42);  // no such tab: nothing
  EXPECT_EQ(bar->nowSelectIndex, NavigationBarManager::HomeLayout);
}

// ---------------------------------------------------------------- tab bar

TEST_F(ShellTest, AFreshPlayerHasEveryTabButHomeLockedAndHomeSelected) {
  OpenShell();
  for (int i = 0; i < kNavigationTabCount; ++i) {
    // Adds the tab's index to each failure message inside the loop, since the expectations look
    // alike for every tab.
    SCOPED_TRACE(i);
    NavigationBarItem* item = bar->barItems[i];
    const bool home = i == NavigationBarManager::HomeLayout;
    EXPECT_EQ(item->IsLock(), !home);
    EXPECT_EQ(item->IsSelectState(), home);
    // A tab has three looks: lockSprite while locked, iconSprites[0] when open but not selected,
    // and iconSprites[1] when selected. A fresh bar shows only the first and the last.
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
  // A marker text. If the talent tab showed a tip of its own, this would be overwritten and the
  // next check would fail.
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
  // One day on level 1 is enough. The hook is read at the refresh, so without the next call the
  // tab would stay locked.
  shell->maxDay = 1;
  Nav()->RefreshNavigationBar();
  EXPECT_FALSE(Tab(ENavigationBar::Shop)->IsLock());
  EXPECT_EQ(Tab(ENavigationBar::Shop)->Icon->sprite(), Tab(ENavigationBar::Shop)->iconSprites[0]);

  // Going back to 0 locks the tab again: the state is worked out anew at each refresh and does not
  // stick once open. It also makes sure that only the guide flag can open the tab in the last
  // step.
  shell->maxDay = 0;
  Nav()->RefreshNavigationBar();
  ASSERT_TRUE(Tab(ENavigationBar::Shop)->IsLock());
  GameEntry::GameData()->SetBool("GuideIDShopSystem", true);
  Nav()->RefreshNavigationBar();
  EXPECT_FALSE(Tab(ENavigationBar::Shop)->IsLock()) << "the guide ran";
}

TEST_F(ShellTest, SwitchingTabsSwapsTheScreensAndTheirLooks) {
  OpenShell();
  // Equipment has to be unlocked first, otherwise the tap would only show a tip and the home tab
  // would stay selected.
  Unlock(GameSystemID::装备);
  NavigationBarItem* equip = Tab(ENavigationBar::Equipment);
  NavigationBarItem* home = Tab(ENavigationBar::Home);
  // Screens, layout and selected index change at once with the tap; only the look of the two tabs
  // takes time. That is why those checks come before any time has passed.
  equip->Invoke();
  EXPECT_FALSE(Active(UI()->GetUI<FakeHome>())) << "hidden";
  EXPECT_NE(UI()->GetUI<FakeHome>(), nullptr) << "not closed";
  EXPECT_TRUE(Active(UI()->GetUI<FakeEquip>()));
  EXPECT_EQ(res->nowLayout, EResourceBarLayout::Default);
  EXPECT_EQ(bar->nowSelectIndex, NavigationBarManager::EquipmentLayout);

  // Stops in the middle of the animation on purpose: the width has to lie strictly between idle
  // and selected, which a jump to the final size would not satisfy.
  StepSeconds(0.1);
  const engine::Vec2 growing = equip->transform()->sizeDelta();
  EXPECT_GT(growing.x, NavigationBarItem::kIdleSize.x);
  EXPECT_LT(growing.x, NavigationBarItem::kSelectedSize.x);
  EXPECT_FALSE(equip->IsSelectState()) << "not settled while it animates";
  EXPECT_LT(home->transform()->sizeDelta().x, NavigationBarItem::kSelectedSize.x);

  // Past the end of the animation, where sizes, icon height, icon scale and label alpha must have
  // reached their exact end values, for the tab that grew and for the one that shrank.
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
  StepSeconds(0.1);
  // The refresh sets up the looks again while both tabs are still animating. The tab chosen last
  // has to win, and the old one must not be left half grown or still marked as selected.
  Nav()->RefreshNavigationBar();
  StepSeconds(1.5);
  EXPECT_TRUE(Tab(ENavigationBar::Equipment)->IsSelectState());
  EXPECT_EQ(Tab(ENavigationBar::Equipment)->transform()->sizeDelta(), NavigationBarItem::kSelectedSize);
  EXPECT_FALSE(Tab(ENavigationBar::Home)->IsSelectState());
  EXPECT_EQ(Tab(ENavigationBar::Home)->transform()->sizeDelta(), NavigationBarItem::kIdleSize);
}

TEST_F(ShellTest, CheckRedPointRedrawsTheDotsAndNothingElse) {
  OpenShell();
  // Home is an open tab and talent a locked one, so the two cases are covered by a single event.
  // The shop's dot stays false as the counterexample.
  shell->dots[static_cast<int>(ENavigationBar::Home)] = true;
  shell->dots[static_cast<int>(ENavigationBar::Talent)] = true;
  EXPECT_FALSE(Tab(ENavigationBar::Home)->RedPoint->activeSelf()) << "read only when told";
  // The bar does not poll the hook; this event makes it ask again for each tab's dot.
  EventManager::Send(EventID::CheckRedPoint);
  EXPECT_TRUE(Tab(ENavigationBar::Home)->RedPoint->activeSelf());
  EXPECT_TRUE(Tab(ENavigationBar::Talent)->RedPoint->activeSelf())
      << "a locked tab shows its dot until the next refresh";
  EXPECT_FALSE(Tab(ENavigationBar::Shop)->RedPoint->activeSelf());
  // Locks and selection are the business of a refresh, so the event must leave both untouched.
  EXPECT_TRUE(Tab(ENavigationBar::Talent)->IsLock());
  EXPECT_TRUE(Tab(ENavigationBar::Home)->IsSelectState());
  shell->dots.fill(false);
  EventManager::Send(EventID::CheckRedPoint);
  EXPECT_FALSE(Tab(ENavigationBar::Home)->RedPoint->activeSelf());
}

TEST_F(ShellTest, ALockedTabNeverReportsItselfSelected) {
  OpenShell();
  NavigationBarItem* talent = Tab(ENavigationBar::Talent);
  // The setter shares its name with the getter. For a locked tab the request is accepted without
  // effect, and the getter goes on answering false.
  talent->IsSelectState(true);
  EXPECT_FALSE(talent->IsSelectState());
  // Runs the selection animation directly, past the tap's lock check. The icon ends on the
  // selected sprite, yet the lock still decides what IsSelectState reports.
  talent->DoSelected();
  StepSeconds(1.5);
  EXPECT_FALSE(talent->IsSelectState());
  EXPECT_EQ(talent->Icon->sprite(), talent->iconSprites[1]) << "the animation itself still plays";
}

// ---------------------------------------------------------------- resource bar

struct LayoutCase {
  // One row of the layout table: the spacing and top inset of the item row, then which parts are
  // shown. The flag plus is only compared when slot is true, because the plus icon belongs to the
  // slot; back is the image behind the items.
  const char* name;
  EResourceBarLayout layout;
  float spacing;
  int topInset;
  bool energy, power, slot, plus, back;
};

// GoogleTest finds this by argument type when it prints a parameter. Without it the struct would
// be shown as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

// Takes the shell fixture and the parameter together, so each row gets a newly opened shell.
class ResourceLayoutTest : public ShellTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ResourceLayoutTest, EachLayoutShowsItsItemsWithItsSpacing) {
  OpenShell();
  const LayoutCase& c = GetParam();
  // From another layout, so that every item has to move.
  res->ChangeActions()[c.layout == EResourceBarLayout::ShowTower ? 3 : 2]();
  // The layout's enum value is its index in the action list, so the order of the two has to stay
  // the same.
  res->ChangeActions()[static_cast<int>(c.layout)]();
  EXPECT_EQ(res->nowLayout, c.layout);
  EXPECT_FLOAT_EQ(res->TopbarLayout->spacing(), c.spacing);
  EXPECT_EQ(res->TopbarLayout->padding().top, c.topInset);
  EXPECT_EQ(Shown(res->ItemAt(UIResourceBar::Energy)), c.energy);
  EXPECT_EQ(Shown(res->ItemAt(UIResourceBar::Power)), c.power);
  EXPECT_EQ(Shown(res->ItemAt(UIResourceBar::Slot)), c.slot);
  if (c.slot) {
    EXPECT_EQ(res->ItemAt(UIResourceBar::Slot)->AddIcon->activeSelf(), c.plus);
  }
  EXPECT_EQ(res->Topbar->enabled(), c.back);
  // Coin and diamond have no flag in the table because each of the four layouts shows them.
  EXPECT_TRUE(Shown(res->ItemAt(UIResourceBar::Coin)));
  EXPECT_TRUE(Shown(res->ItemAt(UIResourceBar::Diamond)));
}

// ShowPower is the odd one out: tighter spacing of 42, an inset of 45 and no image behind. The
// other three share 66 and 0 and differ only in their items. The lambda turns the row's name into
// the test's suffix, so names must be unique and made of letters, digits or underscores.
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
  res->ChangeActions()[static_cast<int>(EResourceBarLayout::ShowTower)]();
  // Pressing the icon in the tower layout asks for tickets at a price of 20, which the fake
  // records instead of opening a purchase screen.
  slot->ResourceIcon->Press();
  ASSERT_EQ(shell->buys.size(), 1u);
  EXPECT_EQ(shell->buys[0], std::make_pair(RewardID::挑战之塔券, 20));
  // The same layout is set a second time on purpose. If each change added a listener without
  // removing the old one, the next press would record two purchases and the total would be 3, not
  // 2.
  res->ChangeActions()[static_cast<int>(EResourceBarLayout::ShowTower)]();
  slot->ResourceIcon->Press();
  EXPECT_EQ(shell->buys.size(), 2u) << "one listener, however often the layout is set";
  // Switching to pets has to take the ticket listener off the shared slot, otherwise a press on
  // the egg would sell tickets.
  res->ChangeActions()[static_cast<int>(EResourceBarLayout::ShowPet)]();
  EXPECT_EQ(Value(UIResourceBar::Slot), "3");
  EXPECT_EQ(slot->IconImage->sprite(), engine::SpriteLibrary::Get("Icon_reward_26"));
  slot->ResourceIcon->Press();
  EXPECT_EQ(shell->buys.size(), 2u) << "the egg has no shortcut";
}

TEST_F(ShellTest, TheTicketCountdownStopsAtOnceForPetsAndByItselfForTheDefaultLayout) {
  OpenShell();
  // One fewer than the starting 10, set before the tower layout is chosen, so that the countdown
  // has a reason to run.
  shell->tickets = 9;
  res->ChangeActions()[static_cast<int>(EResourceBarLayout::ShowTower)]();
  EXPECT_TRUE(res->txtRecoveryChallengeCd->gameObject()->activeSelf()) << "nine tickets: counting";
  res->ChangeActions()[static_cast<int>(EResourceBarLayout::ShowPet)]();
  EXPECT_FALSE(res->txtRecoveryChallengeCd->gameObject()->activeSelf());
  EXPECT_EQ(engine::RunningRoutineCount(res), 1) << "only the energy countdown";

  res->ChangeActions()[static_cast<int>(EResourceBarLayout::ShowTower)]();
  // The energy countdown and the ticket countdown, both running on the resource bar. Coming back
  // to the tower layout must start the second one again.
  EXPECT_EQ(engine::RunningRoutineCount(res), 2);
  // Hides the slot at once but leaves the ticket routine running. That routine notices at its next
  // tick and ends, so 1.1 s later the count is back from 2 to 1.
  res->ChangeToDefaultLayout();
  EXPECT_FALSE(Shown(res->ItemAt(UIResourceBar::Slot)));
  StepSeconds(1.1);
  EXPECT_EQ(engine::RunningRoutineCount(res), 1) << "ended by itself one tick later";
}

TEST_F(ShellTest, AWalletChangeWhileHiddenIsDrawnAtTheNextShow) {
  OpenShell();
  EXPECT_EQ(Value(UIResourceBar::Coin), "1500");
  shell->coin = 2500;
  // While the bar is visible the event redraws it at once: 1500 becomes 2500.
  EventManager::Send(EventID::RefreshDataUI);
  EXPECT_EQ(Value(UIResourceBar::Coin), "2500");
  Nav()->EnterNewFullUI();
  // From here the wallet and the bar differ: the hook says 3500 while the hidden bar still shows
  // 2500. Being shown again makes it read everything, energy included, which gives "12/30".
  shell->coin = 3500;
  shell->energy = 12;
  EventManager::Send(EventID::RefreshDataUI);
  EXPECT_EQ(Value(UIResourceBar::Coin), "2500") << "a hidden bar drops the event";
  Nav()->ExitUI();
  EXPECT_EQ(Value(UIResourceBar::Coin), "3500");
  EXPECT_EQ(Value(UIResourceBar::Energy), "12/30");
}

TEST_F(ShellTest, TheTravelerTakesTheEnergyPlaceUntilTheNextDefaultOrHomeLayout) {
  OpenShell();
  res->EnterTraveler();
  EXPECT_TRUE(res->Travel->activeSelf());
  EXPECT_FALSE(Shown(res->ItemAt(UIResourceBar::Energy)));
  res->btnTravelInfo->Press();
  EXPECT_NE(UI()->GetUI<FakeScreen<7>>(), nullptr) << "the hero rules";
  // Brings the energy item back but does not end the traveler state: both are visible together
  // until ExitTraveler hides the traveler's part.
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
  // No refresh follows, as the shortcut asks for the lock at the moment it is pressed.
  shell->unlocked.insert(GameSystemID::黑市);
  coin->ResourceIcon->Press();
  ASSERT_NE(UI()->GetUI<FakeBlackMarket>(), nullptr);
  coin->ResourceIcon->Press();  // open already: no second opening (which would log)
  EXPECT_EQ(UI()->GetAllPopUICount(), 1);
  // The energy shortcut has no lock to pass, so it opens its pop-up on top of the market.
  res->ItemAt(UIResourceBar::Energy)->ResourceIcon->Press();
  EXPECT_NE(UI()->GetUI<FakeScreen<5>>(), nullptr) << "the energy pop-up";
}

TEST_F(ShellTest, TheDiamondShortcutClosesThePopUpsAndGoesToTheShopsSecondPage) {
  OpenShell();
  // Needed only to get a second pop-up: the coin shortcut opens the market just when this is
  // unlocked.
  shell->unlocked.insert(GameSystemID::黑市);
  res->ItemAt(UIResourceBar::Coin)->ResourceIcon->Press();
  res->ItemAt(UIResourceBar::Energy)->ResourceIcon->Press();
  ASSERT_EQ(UI()->GetAllPopUICount(), 2);

  res->ItemAt(UIResourceBar::Diamond)->ResourceIcon->Press();
  // The pop-ups are gone although the tab switch is refused, so closing them does not depend on
  // the shop being open.
  EXPECT_EQ(UI()->GetAllPopUICount(), 0);
  EXPECT_FALSE(UI()->GetUI<FakeBlackMarket>());
  EXPECT_EQ(Toast(), Loc("第一章存活25天后解锁")) << "the shop tab is still locked";
  // The shop's page button is pressed through the hook only after a successful switch; a refused
  // one must not reach it.
  EXPECT_TRUE(shell->shopButtons.empty());

  shell->maxDay = 1;
  Nav()->RefreshNavigationBar();
  res->ItemAt(UIResourceBar::Diamond)->ResourceIcon->Press();
  EXPECT_EQ(bar->nowSelectIndex, NavigationBarManager::ShopLayout);
  EXPECT_TRUE(Active(UI()->GetUI<FakeShop>()));
  // Exactly one press, with index 1 for the second page. An entry left by the refused attempt
  // would show up here as well.
  EXPECT_EQ(shell->shopButtons, std::vector<int>{1});
}

// ---------------------------------------------------------------- back

TEST_F(ShellTest, BackClosesTheTopPopUpThenLeavesTheEntryThenDoesNothing) {
  OpenShell();
  shell->unlocked.insert(GameSystemID::黑市);
  res->ItemAt(UIResourceBar::Coin)->ResourceIcon->Press();
  // The fake market has no code to push its own entry, so the test does it. There are now two
  // pop-ups and one entry to walk back through.
  Nav()->EnterNewUIWithHideNavigationBar(EResourceBarLayout::Default);
  res->ItemAt(UIResourceBar::Energy)->ResourceIcon->Press();
  // Each press undoes a single step and returns true: the energy pop-up, then the market, then the
  // entry.
  EXPECT_TRUE(Nav()->Back());
  EXPECT_FALSE(UI()->GetUI<FakeScreen<5>>()) << "the top one first";
  EXPECT_NE(UI()->GetUI<FakeBlackMarket>(), nullptr);
  EXPECT_TRUE(Nav()->Back());
  EXPECT_FALSE(UI()->GetUI<FakeBlackMarket>());
  EXPECT_FALSE(Nav()->NavigationIsShow()) << "the fake market did not leave its entry";
  EXPECT_TRUE(Nav()->Back());
  EXPECT_TRUE(Nav()->NavigationIsShow()) << "with no pop-up, the entry is left";
  // With nothing left to undo the answer is false, and the tab bar itself must not be closed as if
  // it were a pop-up.
  EXPECT_FALSE(Nav()->Back());
  EXPECT_TRUE(Nav()->NavigationIsShow());
  EXPECT_NE(UI()->GetUI<UINavigationBar>(), nullptr);
}

TEST_F(ShellTest, APopUpThatPlaysThroughIsNotClosedByBack) {
  OpenShell();
  UI()->OpenUI<StubbornPopup>(UILevel::PopUI);
  // Puts an entry on the stack so that the test can tell a blocked Back from one that skips the
  // pop-up and leaves the entry.
  Nav()->EnterNewFullUI();
  EXPECT_FALSE(Nav()->Back());
  EXPECT_NE(UI()->GetUI<StubbornPopup>(), nullptr);
  EXPECT_EQ(Nav()->Depth(), 1) << "nor is the entry below it left";
}

TEST_F(ShellTest, AnUnregisteredScreenIsOnlyAWarning) {
  // Has to come before OpenShell, because the tab bar opens the home screen while it is being
  // opened.
  PanelRegistry::Clear();
  OpenShell();
  EXPECT_FALSE(UI()->GetUI<FakeHome>());
  EXPECT_TRUE(Nav()->NavigationIsShow());
}

}  // namespace
