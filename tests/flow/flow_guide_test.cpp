// The unlock announcement and the tutorial guide that follows it: the mask,
// the finger at its named object, the tap acting for it, and guides that go
// wrong ending without leaving the player's input dead.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/shell/guide_manager.h"
#include "data/shell/guide_tasks.h"
#include "data/shell/ui_guide_panels.h"
#include "data/shell/navigation_bar_manager.h"
#include "core/ui/open_panel.h"
#include "core/widgets/my_button.h"
#include "data/shell/ui_navigation_bar.h"
#include "data/game_system_data.h"
#include "data/managers/level_manager.h"
#include "engine/app/app.h"
#include "engine/bt/behaviour_tree.h"
#include "engine/core/log.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_rect.h"
#include "flow_fixture.h"
#include "run/settlement/ui_settlement.h"
#include "screens/companions/pets/ui_pet.h"
#include "screens/hero/equipment/ui_equip.h"
#include "screens/hero/talents/ui_talent.h"
#include "shop/chests/ui_shop.h"
#include "support/test_support.h"

namespace flowtest {
namespace {

// Follows tutorial guides from the moment a system is unlocked, or a guide is asked for directly,
// to the stored flag that marks them done. The guide manager queues guides and runs the behaviour
// tree of the one at the head; the tree puts up a mask and a finger, and a tap on the finger acts
// for the object it points at. Tests poll frame by frame until the finger stands on its target,
// then click it by the path below. Some replace the trees with inline ones to reach failures and
// special fingers, and the fixture undoes that afterwards.
constexpr const char* kFinger = "UIRoot/CanvasPanel/UIFinger/btnFinger";

// Starts each test at home with the equipment and talent tabs open and at rest, and offers polling
// helpers that answer false, without failing, while a panel is not there yet.
class GuideTest : public FlowFixture {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
    // The tabs the guides point at take taps only when their systems are open.
    for (GameSystemID id : {GameSystemID::装备, GameSystemID::天赋})
      GameEntry::Data()->GetGameSystemData(id)->SetIsUnlock(true);
    // The flags above were set straight on the data, so the bar has to be refreshed before its
    // tabs take them up.
    GameEntry::NavigationBar()->RefreshNavigationBar();
    // The tab bar's select motion moves the tabs; a guide points at where they rest.
    StepSeconds(1);
  }
  void TearDown() override {
    // The tree source and the time scale are global and would carry over into the next test, so
    // both are put back before the game is torn down.
    GuideManager::SetTreeSource(nullptr);
    engine::Time::set_timeScale(1);
    FlowFixture::TearDown();
  }

  GuideManager* Guide() { return GameEntry::Guide(); }
  bool Running(GuideID want) {
    GuideID id{};
    // The id is only meaningful when RunningGuide returns true, hence the order of the two
    // conditions.
    return Guide()->RunningGuide(id) && id == want;
  }
  // The finger is up, pointing at the named object.
  bool FingerAt(std::string_view target) {
    UIFinger* finger = Panel<UIFinger>();
    engine::GameObject* go = engine::Scene::Get().FindActive(target);
    // Anything missing or closed is a plain no, so RunUntil can call this while the guide is still
    // starting.
    if (!finger || finger->IsClosed() || !go || !finger->btnFinger) return false;
    // The finger is placed beside its target by its offset; taking the offset away gives the point
    // it indicates.
    const engine::Vec3 at = finger->btnFinger->transform()->position() - finger->Data()->Offset;
    const auto corners = go->transform()->GetWorldCorners();
    // Corners 0 and 2 lie opposite each other, so their midpoint is the centre whatever the pivot.
    // Corners at (100, 0) and (180, 60) give (140, 30), and the finger may be less than one unit
    // off on each axis.
    const engine::Vec3 want = (corners[0] + corners[2]) * 0.5f;
    return std::abs(at.x - want.x) < 1 && std::abs(at.y - want.y) < 1;
  }
  bool MaskUp() { return Panel<UIGuideMask>() && !Panel<UIGuideMask>()->IsClosed(); }
  template <class Screen>
  bool Shown() {
    Screen* s = Panel<Screen>();
    return s && s->IsShow();
  }

  // Guides from inline trees; a name without one has no tree at all.
  void UseTrees(std::vector<std::pair<std::string, std::string>> trees) {
    // The lambda holds its own copy of the trees, because the manager goes on calling it after
    // this function has returned.
    GuideManager::SetTreeSource([trees](std::string_view name) -> std::shared_ptr<const engine::bt::TreeAsset> {
      for (const auto& [n, text] : trees)
        if (n == name) {
          std::string error;
          auto asset = engine::bt::TreeAsset::Parse(text, n, &error);
          // A mistake in an inline tree is reported as a test failure with the parser's message,
          // so it is not confused with a guide that is meant to have no tree.
          EXPECT_TRUE(asset) << error;
          return asset;
        }
      return nullptr;
    });
  }
};

std::string FingerTree(std::string_view guide, std::string_view target, std::string_view cls, std::string_view api,
                       int clickTimes = 1, int maskType = 1) {
  // Builds start, finger and completion as one sequence, so the guide completes only after the
  // finger's step has succeeded. Doubled braces come out as single JSON braces, and {0} puts the
  // same guide name into the first and last task.
  return fmt::format(R"({{"root": {{"type": "sequence", "children": [
      {{"task": "GuideStart", "params": {{"GuideID": "{0}"}}}},
      {{"task": "ShowUIFinger", "params": {{"targetName": "{1}", "className": "{2}", "apiName": "{3}",
                                           "clickTimes": {4}, "maskType": {5}}}}},
      {{"task": "CompleteGuide", "params": {{"GuideID": "{0}"}}}}]}}}})",
                     guide, target, cls, api, clickTimes, maskType);
}

TEST_F(GuideTest, UnlockingTheShopAnnouncesItThenTheFingerLeadsToIt) {
  GM()->UnlockSystem(GameSystemID::商店);
  ASSERT_TRUE(RunUntil([this] { return Panel<UINewSystem>() != nullptr; }, 5));
  // Taken in game time when the panel is first seen; polling goes by frames, so the length below
  // is allowed two frames of error.
  const double opened = engine::Time::time();
  ASSERT_TRUE(RunUntil([this] { return !Panel<UINewSystem>(); }, 5 * kFps));
  EXPECT_NEAR(engine::Time::time() - opened, UINewSystem::kDuration, 2.0 / kFps);

  ASSERT_TRUE(RunUntil([this] { return FingerAt("NavShop"); }, 10));
  EXPECT_TRUE(Running(GuideID::ShopSystem));
  EXPECT_TRUE(MaskUp());
  // Passes if the click does not get through or if the equipment screen stays closed; only both
  // together would mean the mask let the tap by.
  EXPECT_FALSE(Click("UIRoot/CanvasPanel/UINavigationBar/Bar/NavEquip") && Shown<UIEquip>())
      << "the mask keeps taps from the screens below";

  ASSERT_TRUE(Click(kFinger));
  // Waits for both effects of the tap, the shop opening and the guide ending, before looking at
  // the stored flag and the leftovers.
  ASSERT_TRUE(RunUntil([this] { return Panel<UIShop>() && !Running(GuideID::ShopSystem); }, kFps));
  EXPECT_TRUE(Store()->GetBool("GuideIDShopSystem"));
  EXPECT_TRUE(Guide()->IsGuideClear(GuideID::ShopSystem));
  EXPECT_FALSE(Guide()->IsInGuide);
  EXPECT_FALSE(MaskUp());
  EXPECT_FALSE(Panel<UIFinger>());
  // Scrolled to the bottom of the chest page's own list.
  UIShop* shop = Panel<UIShop>();
  ASSERT_NE(shop->Content, nullptr);
  ASSERT_NE(shop->GearScrollView, nullptr);
  EXPECT_EQ(shop->GearScrollView->content(), shop->Content);
  // The furthest scroll is the content's height less the viewport's: 1500 in a viewport of 900
  // gives 600. Content shorter than the viewport gives 0 instead of a negative offset.
  const float bottom = std::max(0.0f, shop->Content->rect().height - shop->GearScrollView->viewport()->rect().height);
  EXPECT_FLOAT_EQ(shop->Content->anchoredPosition().y, bottom) << "scrolled to its bottom rows";
}

TEST_F(GuideTest, TheAnnouncementRunsInGameTime) {
  for (float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    engine::Time::set_timeScale(scale);
    // Each pass unlocks a different system, because the first one is already open by the second
    // pass.
    GM()->UnlockSystem(scale == 1 ? GameSystemID::商店 : GameSystemID::藏品宝箱);
    ASSERT_TRUE(RunUntil([this] { return Panel<UINewSystem>() != nullptr; }, 5));
    const double real = engine::Time::unscaledTime();
    ASSERT_TRUE(RunUntil([this] { return !Panel<UINewSystem>(); }, 5 * kFps));
    // Measured in real time, so at scale 2 the announcement has to be gone after half its
    // duration.
    EXPECT_NEAR(engine::Time::unscaledTime() - real, UINewSystem::kDuration / scale, 2.0 / kFps);
    ASSERT_TRUE(RunUntil([this] { return Panel<UIFinger>() != nullptr; }, 5));
    ASSERT_TRUE(Click(kFinger));
    // Each pass plays its guide to the end, so the next announcement does not start behind a
    // running guide.
    ASSERT_TRUE(RunUntil([this] { return !Guide()->IsInGuide; }, kFps));
  }
}

TEST_F(GuideTest, AGuideAskedForMeanwhileStartsWhenTheFirstCompletes) {
  Guide()->DoGuide(GuideID::EquipmentSystem);
  Guide()->DoGuide(GuideID::TalentSystem);
  ASSERT_TRUE(RunUntil([this] { return FingerAt("NavEquip"); }, 10));
  // The running guide keeps its place at the head of the queue, so one running and one waiting
  // make two.
  EXPECT_EQ(Guide()->Queue().size(), 2u) << "the second only waits";
  // Leaves time for the second guide to push in wrongly before checking that the first is still
  // running.
  StepSeconds(2);
  EXPECT_TRUE(Running(GuideID::EquipmentSystem));
  ASSERT_TRUE(Click(kFinger));
  EXPECT_TRUE(RunUntil([this] { return Shown<UIEquip>(); }, kFps)) << "the tap acted for the tab";
  // No further request is made: completing the first guide is what starts the one behind it.
  ASSERT_TRUE(RunUntil([this] { return FingerAt("NavTalent"); }, kFps));
  EXPECT_TRUE(Running(GuideID::TalentSystem));
  EXPECT_TRUE(MaskUp());
  ASSERT_TRUE(Click(kFinger));
  ASSERT_TRUE(RunUntil([this] { return !Guide()->IsInGuide; }, kFps));
  EXPECT_TRUE(Guide()->Queue().empty());
  EXPECT_TRUE(Guide()->IsGuideClear(GuideID::EquipmentSystem));
  EXPECT_TRUE(Guide()->IsGuideClear(GuideID::TalentSystem));
}

TEST_F(GuideTest, CompletingAGuideThatIsNotQueuedOnlyStoresItsFlag) {
  // Nothing was asked for, so there is no queue entry to remove and no next guide to start; only
  // the flag changes.
  Guide()->CompleteGuide(GuideID::PetSystem);
  EXPECT_TRUE(Guide()->IsGuideClear(GuideID::PetSystem));
  EXPECT_FALSE(Guide()->IsInGuide);
  StepFrames(3);
  EXPECT_FALSE(Panel<UIGuideMask>());
}

TEST_F(GuideTest, JustCompletingLeavesTheGuideAtTheHeadToRunAgain) {
  // The first task leaves a visible trace in the store, which shows whether the tree really ran.
  const std::string tree = R"({"root": {"type": "sequence", "children": [
      {"task": "SetTrue", "params": {"Key": "SeenPet"}},
      {"task": "JustCompleteGuide", "params": {"GuideID": "PetSystem"}}]}})";
  UseTrees({{"PetSystem", tree}});
  Guide()->DoGuide(GuideID::PetSystem);
  ASSERT_TRUE(RunUntil([this] { return !Guide()->IsInGuide; }, 10));
  EXPECT_TRUE(Store()->GetBool("SeenPet"));
  EXPECT_TRUE(Guide()->IsGuideClear(GuideID::PetSystem));
  // Unlike CompleteGuide, this task sets the flag and ends the run but leaves the entry in the
  // queue.
  ASSERT_EQ(Guide()->Queue().size(), 1u);
  // Clears the trace so that seeing it again proves a second run. The guide's own done flag stays
  // set and does not prevent it.
  Store()->SetBool("SeenPet", false);
  Guide()->DoGuide();
  ASSERT_TRUE(RunUntil([this] { return Store()->GetBool("SeenPet"); }, 10)) << "the same guide ran again";
}

// One way for a guide to go wrong, with the log text that has to report it.
struct BrokenGuide {
  const char* name;
  std::string tree;  // empty: no tree at all
  const char* logged;
};

// Puts a broken pet guide ahead of a sound equipment guide, so every case also shows that the
// queue recovers.
class BrokenGuideTest : public GuideTest, public ::testing::WithParamInterface<BrokenGuide> {};

TEST_P(BrokenGuideTest, EndsCleanlyAndLetsTheQueueAndInputGoOn) {
  const BrokenGuide& c = GetParam();
  // A case without a tree leaves the pet guide out of the source altogether. The equipment guide
  // is listed both times, since the inline source replaces the usual trees.
  if (c.tree.empty())
    UseTrees({{"EquipmentSystem", FingerTree("EquipmentSystem", "NavEquip", "NavigationBarItem", "Invoke")}});
  else
    UseTrees({{"PetSystem", c.tree},
              {"EquipmentSystem", FingerTree("EquipmentSystem", "NavEquip", "NavigationBarItem", "Invoke")}});
  // Begins before the guides are asked for, so that messages from the very start are counted.
  engine::log::Capture logs;
  {
    // Errors are expected only inside this block, while the broken guide gives way to the next
    // one.
    testsupport::ExpectErrors errors;
    Guide()->DoGuide(GuideID::PetSystem);
    Guide()->DoGuide(GuideID::EquipmentSystem);
    ASSERT_TRUE(RunUntil([this] { return Running(GuideID::EquipmentSystem); }, 10));
  }
  // The report may be an error or a warning depending on the case, so both levels are added up and
  // one hit is enough.
  EXPECT_GE(logs.Count(engine::log::Level::Error, c.logged) + logs.Count(engine::log::Level::Warning, c.logged), 1)
      << c.logged;
  EXPECT_FALSE(Guide()->IsGuideClear(GuideID::PetSystem)) << "a guide that never ran is not marked done";
  ASSERT_TRUE(RunUntil([this] { return FingerAt("NavEquip"); }, 10)) << "the next guide runs";
  ASSERT_TRUE(Click(kFinger));
  ASSERT_TRUE(RunUntil([this] { return !Guide()->IsInGuide; }, kFps));
  EXPECT_FALSE(MaskUp());
  EXPECT_FALSE(Panel<UIFinger>());
  // Input reaches the screens again.
  ASSERT_TRUE(Click("UIRoot/CanvasPanel/UINavigationBar/Bar/NavTalent"));
  EXPECT_TRUE(RunUntil([this] { return Shown<UITalent>(); }, kFps));
}

// Four cases fail at the finger's step: no such object, a class or a method not open to guides, or
// an object without the component. The other two have no tree, or one that ends without completing
// the guide. Their names become test names, so they must be unique and use only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Guides, BrokenGuideTest,
    ::testing::Values(
        BrokenGuide{"MissingTarget", FingerTree("PetSystem", "NoSuchButton", "NavigationBarItem", "Invoke"),
                    "找不到名为:NoSuchButton的对象"},
        BrokenGuide{"UnknownClass", FingerTree("PetSystem", "NavEquip", "UIShop", "Invoke"), "不存在名为:UIShop的类"},
        BrokenGuide{"MethodNotOnTheList", FingerTree("PetSystem", "NavEquip", "NavigationBarItem", "IsLock"),
                    "NavigationBarItem中不存在名为:IsLock的接口"},
        BrokenGuide{"NoSuchComponent", FingerTree("PetSystem", "UINavigationBar", "MyButton", "Press"),
                    "不存在包含MyButton的对象"},
        BrokenGuide{"MissingTree", "", "引导没有可运行的行为树: PetSystem"},
        BrokenGuide{"TreeEndsWithoutCompleting",
                    R"({"root": {"task": "GuideStart", "params": {"GuideID": "PetSystem"}}})", "引导没有完成"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuideTest, AFingerOfThreeTapsActsThreeTimesAndLiftsItsTarget) {
  UseTrees({{"TalentSystem", FingerTree("TalentSystem", "NavTalent", "NavigationBarItem", "Invoke", 3,
                                        static_cast<int>(UIFingerType::UIItem))}});
  Guide()->DoGuide(GuideID::TalentSystem);
  ASSERT_TRUE(RunUntil([this] { return FingerAt("NavTalent"); }, 10));
  engine::GameObject* tab = engine::Scene::Get().FindActive("NavTalent");
  // This kind of finger raises its target by giving it a canvas with a sorting order of its own,
  // so the tab shows above the mask.
  auto* lifted = tab->GetComponent<engine::ui::Canvas>();
  ASSERT_NE(lifted, nullptr);
  EXPECT_TRUE(lifted->overrideSorting());
  EXPECT_EQ(lifted->sortingOrder(), kLiftedSortingOrder);
  EXPECT_FALSE(Panel<UIFinger>()->Fouce->gameObject()->activeSelf()) << "a lifted target has no focus ring";
  // The first two taps must leave the finger up; the third uses up the count and lets the tree go
  // on to completion.
  for (int tap = 1; tap <= 2; ++tap) {
    ASSERT_TRUE(Click(kFinger));
    StepFrames(2);
    EXPECT_TRUE(Panel<UIFinger>()) << "after tap " << tap;
  }
  ASSERT_TRUE(Click(kFinger));
  ASSERT_TRUE(RunUntil([this] { return !Guide()->IsInGuide; }, kFps));
  StepFrames(2);
  // A canvas left behind would keep the tab sorted above other screens after the guide.
  EXPECT_EQ(tab->GetComponent<engine::ui::Canvas>(), nullptr) << "the added canvas went with the finger";
}

TEST_F(GuideTest, FingerRunsItsActionOnEveryTapUntilItsCountIsUsed) {
  int taps = 0;
  auto record = std::make_shared<UIFingerData>();
  // Captures a local by reference, so the finger must be gone before the test returns; the last
  // check confirms that.
  record->OnClick = [&taps] { ++taps; };
  record->ClickTimes = 3;
  record->MaskType = UIFingerType::None;
  // Opened without any guide, so the counting is shown to belong to the finger itself.
  UIFinger* finger = UI()->OpenUI<UIFinger>(UILevel::CanvasPanel, record);
  ASSERT_NE(finger, nullptr);
  EXPECT_FALSE(finger->Mask->gameObject()->activeSelf());
  // No frames pass between the clicks, so each tap has to be counted at once.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Click(kFinger)) << i;
  EXPECT_EQ(taps, 3);
  StepFrames(1);
  EXPECT_FALSE(Panel<UIFinger>());
}

// Trees name their actions as text, and this lookup limits what the text can reach. A known class
// with an unlisted method is refused just like a class that is not listed at all.
TEST(GuideActions, OnlyListedPairsCanBeInvoked) {
  EXPECT_NE(FindGuideAction("NavigationBarItem", "Invoke"), nullptr);
  EXPECT_NE(FindGuideAction("MyButton", "Press"), nullptr);
  EXPECT_EQ(FindGuideAction("NavigationBarItem", "OnDestroy"), nullptr);
  EXPECT_EQ(FindGuideAction("GameDataManager", "DeleteAll"), nullptr);
  EXPECT_FALSE(IsGuideClass("GameDataManager"));
}

}  // namespace
}  // namespace flowtest

namespace flowtest {
namespace {

// The pet, artifact and hero guides lead from the Equipment tab to their
// buttons on the equipment screen, whose tap opens their screen.
struct SideGuideCase {
  // Names the button as the finger looks it up in the scene, and the screen as PanelIdNamed
  // resolves it.
  const char* name;
  GameSystemID system;
  GuideID guide;
  const char* button;
  const char* screen;
};

const SideGuideCase kSideGuides[] = {
    {"Pet", GameSystemID::宠物, GuideID::PetSystem, "NavPet", "UIPet"},
    {"Artifact", GameSystemID::神器, GuideID::ArtifactSystem, "BtnArtifact", "UIArtifact"},
    {"Traveler", GameSystemID::冒险者, GuideID::TravelerSystem, "BtnTraveler", "UIRole"},
};

// Reuses the guide fixture, which has already opened the equipment tab that all these guides pass
// through.
class SideGuideTest : public GuideTest, public ::testing::WithParamInterface<SideGuideCase> {};

TEST_P(SideGuideTest, LeadsFromTheEquipmentTabToItsButton) {
  const SideGuideCase& c = GetParam();
  // Far enough for every side button to open.
  GameEntry::Level()->SetPassedLevel(10);
  GM()->UnlockSystem(c.system);
  // The limit is longer than in the tests that ask for a guide directly, because the unlock
  // announcement plays first.
  ASSERT_TRUE(RunUntil([this] { return FingerAt("NavEquip"); }, 6 * kFps));
  ASSERT_TRUE(Click(kFinger));
  ASSERT_TRUE(RunUntil([this] { return Shown<UIEquip>(); }, kFps));
  // One guide with two fingers: the second can only find its button once the first tap has opened
  // the equipment screen.
  ASSERT_TRUE(RunUntil([&] { return FingerAt(c.button); }, 2 * kFps)) << "the finger moves on to the button";
  ASSERT_TRUE(Click(kFinger));
  EXPECT_TRUE(RunUntil([&] { return FindPanel(PanelIdNamed(c.screen)) != nullptr; }, kFps)) << "the tap opened it";
  EXPECT_TRUE(RunUntil([this] { return !Guide()->IsInGuide; }, kFps));
  EXPECT_TRUE(Guide()->IsGuideClear(c.guide));
}

INSTANTIATE_TEST_SUITE_P(SideButtons, SideGuideTest, ::testing::ValuesIn(kSideGuides),
                         [](const auto& info) { return std::string(info.param.name); });

// A system unlocked during a run: its guide waits, with nothing blocking
// the run, until the tab bar it points at is back on screen at home, and
// then leads there. It is never dropped.
TEST_F(GuideTest, AGuideWhoseTargetIsHiddenByARunWaitsForHomeAndIsNotLost) {
  // Takes back what the fixture opened, so that the unlock during the run is a real change from
  // locked to open.
  GameEntry::Data()->GetGameSystemData(GameSystemID::装备)->SetIsUnlock(false);
  GameEntry::NavigationBar()->RefreshNavigationBar();
  ASSERT_TRUE(Click("UIRoot/Common/UIHome/Start"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIBattleScene>() && !Panel<UISplash>(); }, 3 * kFps));
  // Only active objects are found, so null means the guide's target is hidden and the finger has
  // nothing to point at.
  ASSERT_EQ(engine::Scene::Get().FindActive("NavEquip"), nullptr) << "the run hides the tab bar";
  GM()->UnlockSystem(GameSystemID::装备);
  ASSERT_TRUE(RunUntil([this] { return Running(GuideID::EquipmentSystem); }, 10 * kFps));
  StepSeconds(2);
  // The guide counts as running while it waits, yet it must not put up its mask before the target
  // can be found.
  EXPECT_TRUE(Running(GuideID::EquipmentSystem)) << "the guide waits";
  EXPECT_FALSE(MaskUp()) << "nothing blocks the run while it waits";
  EXPECT_FALSE(Panel<UIFinger>());

  ASSERT_TRUE(GiveUpRun());
  ASSERT_TRUE(RunUntil([&] { return Panel<UISettlement>() != nullptr; }, kFps));
  StepSeconds(4);
  ASSERT_TRUE(Click("UIRoot/PopUI/UISettlement/Win/btnClaim"));
  // No new request is made after the run; the same waiting guide finds its tab once home is back.
  ASSERT_TRUE(RunUntil([this] { return FingerAt("NavEquip"); }, 5 * kFps));
  EXPECT_TRUE(MaskUp());
  ASSERT_TRUE(Click(kFinger));
  EXPECT_TRUE(RunUntil([this] { return !Guide()->IsInGuide; }, kFps));
  EXPECT_TRUE(Guide()->IsGuideClear(GuideID::EquipmentSystem));
}

}  // namespace
}  // namespace flowtest
