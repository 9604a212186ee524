// Unlocking systems and the queue of their announcements.
#include <string>
#include <string_view>
#include <vector>

#include "core/kernel/event_manager.h"
#include "core/sdk/iap_manager.h"
#include "data/shell/navigation_bar_manager.h"
#include "data/shell/ui_navigation_bar.h"
#include "data/game_system_data.h"
#include "data/managers/equipment_manager.h"
#include "data/tables/equipment_tables.h"
#include "engine/core/log.h"
#include "flow_fixture.h"

namespace flowtest {
namespace {

// Unlocks systems in the booted game and watches what follows: the row's flag, the tab locks, the
// queue of pending systems, the announcement panel and the guide it may start. UnlockSystem
// changes flag and tabs within the call, while announcements open on later frames, so the tests
// step the game between acting and checking. The usual cycle is NextAnnouncement to get a panel
// open, PlayThrough to let it end, then CompleteGuide if a guide started, since a running guide
// holds back the next announcement.
class UnlockTest : public FlowFixture {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
  }

  GameSystemData* Row(GameSystemID id) { return GameEntry::Data()->GetGameSystemData(id); }
  GuideManager* Guide() { return GameEntry::Guide(); }
  // The guide that runs now, as the queue's head.
  bool Running(GuideID want) {
    GuideID id{};
    // RunningGuide fills id, so it has to come before the comparison. The size check also rejects
    // a second guide queued behind the wanted one.
    return Guide()->RunningGuide(id) && id == want && Guide()->Queue().size() == 1;
  }
  // Both halves are needed: a guide that is queued but not yet started counts as a guide too.
  bool NoGuide() { return !Guide()->IsInGuide && Guide()->Queue().empty(); }
  bool TabLocked(ENavigationBar tab) { return GameEntry::NavigationBar()->NavigationBar()->Item(tab)->IsLock(); }
  // The system the open announcement shows, or None.
  GameSystemID Announced() {
    UINewSystem* p = Panel<UINewSystem>();
    return p && p->Data()->GameSystemData ? p->Data()->GameSystemData->GameSystemID() : GameSystemID::None;
  }
  // Steps until the next announcement opens; records it.
  bool NextAnnouncement(std::vector<GameSystemID>& seen, int maxFrames) {
    // A panel that is still open satisfies this too, so let the previous announcement end or close
    // it first, or its system can be recorded twice. On a timeout, seen stays as it was.
    const bool opened = RunUntil([this] { return Announced() != GameSystemID::None; }, maxFrames);
    if (opened) seen.push_back(Announced());
    return opened;
  }
  // One announcement plays through (with no guide left running).
  void PlayThrough() {
    // The limit is one second more than the panel's own duration. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    ASSERT_TRUE(
        RunUntil([this] { return !Panel<UINewSystem>(); }, static_cast<int>((UINewSystem::kDuration + 1) * kFps)));
  }
};

TEST_F(UnlockTest, TwoSystemsUnlockedTogetherAreAnnouncedOneAfterTheOther) {
  ASSERT_TRUE(TabLocked(ENavigationBar::Equipment));
  GM()->UnlockSystem(GameSystemID::装备);
  GM()->UnlockSystem(GameSystemID::天赋);
  EXPECT_TRUE(Row(GameSystemID::装备)->IsUnlock());
  EXPECT_TRUE(Row(GameSystemID::天赋)->IsUnlock());
  EXPECT_FALSE(TabLocked(ENavigationBar::Equipment)) << "the tabs unlock at once";
  EXPECT_FALSE(TabLocked(ENavigationBar::Talent));
  EXPECT_FALSE(Panel<UINewSystem>()) << "the routine waits a frame first";

  std::vector<GameSystemID> seen;
  ASSERT_TRUE(NextAnnouncement(seen, 5));
  // Two were queued and the open one has already been taken off, which leaves one.
  EXPECT_EQ(GM()->PendingSystems().size(), 1u);
  // While the first plays, the second never shows.
  for (int i = 0; i < 3 * kFps; ++i) {
    // One frame at a time, so that even a single frame showing the second system fails the test.
    // None passes as well, so it does not matter if the first panel closes meanwhile.
    StepFrames(1);
    ASSERT_NE(Announced(), GameSystemID::天赋) << "frame " << i;
  }
  // The first one's guide is running: the second waits for it.
  PlayThrough();
  EXPECT_TRUE(Running(GuideID::EquipmentSystem));
  // Three idle seconds show that the queue waits for the guide itself and not for a fixed delay;
  // once the guide completes, ten frames are enough.
  StepSeconds(3);
  EXPECT_FALSE(Panel<UINewSystem>()) << "waits while the guide runs";
  Guide()->CompleteGuide(GuideID::EquipmentSystem);
  ASSERT_TRUE(NextAnnouncement(seen, 10));
  PlayThrough();
  EXPECT_EQ(seen, (std::vector<GameSystemID>{GameSystemID::装备, GameSystemID::天赋}));
  EXPECT_TRUE(Running(GuideID::TalentSystem));
  Guide()->CompleteGuide(GuideID::TalentSystem);
  StepFrames(3);
  EXPECT_FALSE(GM()->IsAnnouncing()) << "the queue went idle";
}

TEST_F(UnlockTest, AnAlreadyUnlockedOrSilentSystemIsNotAnnounced) {
  // Writing the flag directly skips the refresh of the tabs, so the row is open while its tab is
  // still locked. That mismatch would reveal any refresh made by the next call.
  Row(GameSystemID::装备)->SetIsUnlock(true);
  GM()->UnlockSystem(GameSystemID::装备);
  EXPECT_TRUE(TabLocked(ENavigationBar::Equipment)) << "nothing happens at all, not even a refresh of the tabs";
  // A row without a target unlocks (and refreshes the tabs) silently.
  Row(GameSystemID::倍速战斗)->TargetName.clear();
  GM()->UnlockSystem(GameSystemID::倍速战斗);
  EXPECT_TRUE(Row(GameSystemID::倍速战斗)->IsUnlock());
  EXPECT_FALSE(TabLocked(ENavigationBar::Equipment)) << "the refresh re-read every lock";
  // Announcements open on a later frame, so a check right after the call would prove nothing.
  StepSeconds(1);
  EXPECT_FALSE(Panel<UINewSystem>());
  EXPECT_FALSE(GM()->IsAnnouncing());
}

TEST_F(UnlockTest, AnnouncementWithoutItsTargetObjectStillEndsAndTheNextRuns) {
  engine::log::Capture logs;
  // Nothing on screen is called "BtnGiftPack": home's gift pack is claimed out.
  ASSERT_EQ(Row(GameSystemID::新手礼包)->TargetName, "BtnGiftPack");
  GameEntry::IAP()->SetGiftPackTimes(4);
  // Sent before the unlock, so that home can drop the button before the announcement looks for it.
  EventManager::Send(EventID::RefreshDataUI);
  GM()->UnlockSystem(GameSystemID::新手礼包);
  GM()->UnlockSystem(GameSystemID::天赋);
  std::vector<GameSystemID> seen;
  ASSERT_TRUE(NextAnnouncement(seen, 5));
  EXPECT_FALSE(Panel<UINewSystem>()->Data()->TargetPos);
  // Exactly one line of each level: a search that logged again on every frame would fail here.
  EXPECT_EQ(logs.Count(engine::log::Level::Info, "引导点击:BtnGiftPack"), 1);
  EXPECT_EQ(logs.Count(engine::log::Level::Warning, "BtnGiftPack"), 1);
  PlayThrough();
  ASSERT_TRUE(NextAnnouncement(seen, 10));
  EXPECT_TRUE(Panel<UINewSystem>()->Data()->TargetPos) << "NavTalent is on the navigation bar";
  EXPECT_EQ(seen, (std::vector<GameSystemID>{GameSystemID::新手礼包, GameSystemID::天赋}));
}

TEST_F(UnlockTest, AnnouncementClosedFromOutsideStillLetsTheNextRun) {
  GM()->UnlockSystem(GameSystemID::装备);
  GM()->UnlockSystem(GameSystemID::天赋);
  std::vector<GameSystemID> seen;
  ASSERT_TRUE(NextAnnouncement(seen, 5));
  // Ends the panel before its duration is over, so the queue has to notice that it is gone.
  UI()->CloseAllPopUI();
  ASSERT_TRUE(NextAnnouncement(seen, 10));
  EXPECT_EQ(seen.back(), GameSystemID::天赋);
  EXPECT_TRUE(NoGuide()) << "an announcement cut short starts no guide";
}

TEST_F(UnlockTest, WaitsForSplashesAndDrawScreens) {
  UI()->OpenUI<UIShopDraw>(UILevel::PopUI);
  GM()->UnlockSystem(GameSystemID::天赋);
  StepSeconds(2);
  EXPECT_FALSE(Panel<UINewSystem>());
  UI()->CloseUI<UIShopDraw>();
  // No frame is stepped between closing the draw screen and showing the splash, so there is never
  // a frame with neither in the way.
  ShowSplash({});
  StepFrames(5);
  EXPECT_FALSE(Panel<UINewSystem>()) << "a splash is still playing";
  std::vector<GameSystemID> seen;
  EXPECT_TRUE(NextAnnouncement(seen, 2 * kFps));
  EXPECT_FALSE(Panel<UISplash>());
}

TEST_F(UnlockTest, ShopWaitsForTheHomeScreenToBeShown) {
  UI()->HideUI<UIHome>();
  GM()->UnlockSystem(GameSystemID::商店);
  // Runs past the limit on purpose: it applies to a home screen that does not exist, not to a
  // hidden one.
  StepSeconds(GameManager::kHomeWaitLimit + 5);
  EXPECT_FALSE(Panel<UINewSystem>()) << "a hidden home screen is waited for";
  UI()->OpenUI<UIHome>(UILevel::Common);
  std::vector<GameSystemID> seen;
  ASSERT_TRUE(NextAnnouncement(seen, 5));
  PlayThrough();
  EXPECT_TRUE(Running(GuideID::ShopSystem));
}

TEST_F(UnlockTest, MissingHomeScreenIsNotWaitedForForever) {
  UI()->CloseUI<UIHome>();
  StepFrames(1);
  engine::log::Capture logs;
  GM()->UnlockSystem(GameSystemID::宠物);
  // Stops a second short of the limit; the next wait allows three seconds, so the panel must open
  // between limit - 1 and limit + 2.
  StepSeconds(GameManager::kHomeWaitLimit - 1);
  EXPECT_FALSE(Panel<UINewSystem>());
  std::vector<GameSystemID> seen;
  ASSERT_TRUE(NextAnnouncement(seen, 3 * kFps));
  EXPECT_EQ(logs.Count(engine::log::Level::Warning, "主界面不存在"), 1);
}

TEST_F(UnlockTest, TravelStartsTheIdleClockWhenItsAnnouncementEnds) {
  Store()->SetDouble("IdleRewardData", engine::Clock::Now().AddDays(-3).ToOADate());
  GM()->UnlockSystem(GameSystemID::游历);
  std::vector<GameSystemID> seen;
  ASSERT_TRUE(NextAnnouncement(seen, 5));
  // Moves the clock between the panel's opening and its end, so a time stored at the opening would
  // not match.
  engine::Clock::Advance(60);
  PlayThrough();
  EXPECT_DOUBLE_EQ(GM()->IdleRewardData(), engine::Clock::Now().ToOADate());
  EXPECT_TRUE(NoGuide());
}

TEST_F(UnlockTest, UnlockWhenBackHomeWaitsForTheHomeScreenAndNoSplash) {
  UI()->HideUI<UIHome>();
  GM()->UnlockSystemWhenBackHome(GameSystemID::冒险者);
  StepSeconds(2);
  // Unlike UnlockSystem, this call delays the unlock itself and not just its announcement.
  EXPECT_FALSE(Row(GameSystemID::冒险者)->IsUnlock());
  ShowSplash({});
  UI()->OpenUI<UIHome>(UILevel::Common);
  StepFrames(3);
  EXPECT_FALSE(Row(GameSystemID::冒险者)->IsUnlock()) << "the splash is still on";
  ASSERT_TRUE(RunUntil([this] { return Row(GameSystemID::冒险者)->IsUnlock(); }, 2 * kFps));
  std::vector<GameSystemID> seen;
  ASSERT_TRUE(NextAnnouncement(seen, 5));
  PlayThrough();
  EXPECT_TRUE(Running(GuideID::TravelerSystem));
}

TEST_F(UnlockTest, TheStarterWeaponLeavesTheEquipmentLockedAndTheNextItemUnlocksItOnce) {
  EquipmentManager& equipment = *GameEntry::Equipment();
  auto own = [&](std::string_view row) { equipment.GetNewEquipment(*GameEntry::Data()->GetEquipmentData(row), 0); };
  ASSERT_EQ(equipment.CurPlayerEquipments().size(), 1u);
  EXPECT_EQ(equipment.CurPlayerEquipments()[0]->GetEquipmentID(), EquipmentID::树杈);
  EXPECT_TRUE(equipment.CurPlayerEquipments()[0]->IsEquipped());
  EXPECT_FALSE(Row(GameSystemID::装备)->IsUnlock());
  EXPECT_TRUE(GM()->PendingSystems().empty());

  own("银鳞胸甲");
  EXPECT_TRUE(Row(GameSystemID::装备)->IsUnlock());
  // No frame passes between the two counts, so the queue cannot shrink and hide a second entry.
  const std::size_t pending = GM()->PendingSystems().size();
  own("术法之戒");
  EXPECT_EQ(GM()->PendingSystems().size(), pending) << "announced once";
}

}  // namespace
}  // namespace flowtest
