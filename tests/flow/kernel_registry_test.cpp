/*
 * Boots the game's manager registry on demand and checks the order its slots fill in, what a reset
 * clears, when the launch happens and who listens on the event bus. The fixture does not boot by
 * itself, so each test decides what to set up before Boot. The expected order stands in one table,
 * which is compared with snapshots taken by an observer as each manager initialises. The registry,
 * the bus and the recording pointers are global state, so tests clear the pointers they set. The
 * last tests use two small singletons of their own and need no booted game.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "flow/game_flow.h"
#include "data/shell/guide_manager.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/singleton.h"
#include "core/ui/ui_base.h"
#include "core/widgets/ui_power_toast.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "support/game_fixture.h"
#include "support/managers.h"
#include "support/test_support.h"

using namespace Ostrel;

namespace {

// A snapshot taken while one manager initialises: its class name and the slots already filled at
// that moment.
struct InitRecord {
  std::string className;
  std::vector<std::string_view> filledSlots;
};
// Points at a test's local list while recording and is null otherwise. The observer is a plain
// function and cannot capture the list, hence the global.
std::vector<InitRecord>* g_inits = nullptr;

void RecordInit(std::string_view className) {
  if (g_inits) g_inits->push_back({std::string(className), GameEntry::FilledSlots()});
}

// Manager class and its slot, in the binding creation order.
struct Step {
  const char* className;
  const char* slot;
};
// The position of a row is itself the expectation: a new manager needs its row at the place where
// it is created. Util has to stay first, because the init check below starts at index 1.
const Step kOrder[] = {
    {"Util", "Util"},
    {"ConfigManager", "Config"},
    {"GameDataManager", "GameData"},
    {"GameManager", "GM"},
    {"EventManager", "Event"},
    {"LocalizationManager", "Localization"},
    {"UIManager", "UI"},
    {"PoolManager", "Pool"},
    {"AudioManager", "Audio"},
    {"DataManager", "Data"},
    {"SDKManager", "SDK"},
    {"GuideManager", "Guide"},
    {"TipsManager", "Tips"},
    {"AtlasManager", "Atlas"},
    {"SkillManager", "Skill"},
    {"PlayerDataManager", "PlayerData"},
    {"BuffManager", "Buff"},
    {"LevelManager", "Level"},
    {"RewardManager", "Reward"},
    {"TalentManager", "Talent"},
    {"EquipmentManager", "Equipment"},
    {"ShopManager", "Shop"},
    {"CollectionManager", "Collection"},
    {"NavigationBarManager", "NavigationBar"},
    {"TaskManager", "Task"},
    {"TreasureChestsManager", "TreasureChests"},
    {"RedPointManager", "RedPoint"},
    {"MiningManager", "Mining"},
    {"PetManager", "Pet"},
    {"BlackMarketManager", "BlackMarket"},
    {"AdsManager", "Ads"},
    {"IAPManager", "IAP"},
    {"GradientManager", "Gradient"},
    {"ArtifactManager", "Artifact"},
    {"CarnivalManager", "Carnival"},
    {"DungeonManager", "Dungeon"},
    {"GachaManager", "Gacha"},
};
constexpr std::size_t kSlotCount = std::size(kOrder);

class RegistryTest : public testsupport::GameFixture {
 protected:
  // Keeps the fixture from booting, so that tests can look at the empty registry and install
  // observers first.
  bool BootOnSetUp() const override { return false; }
  // What the managers' own init hooks report about the data set is checked
  // by their own tests; here only the registry is under test.
  GameEntry* Boot() {
    // The allowance for logged errors ends with this function, so it covers the boot and not the
    // rest of the test.
    testsupport::ExpectErrors allow;
    return GameFixture::Boot();
  }
};

TEST_F(RegistryTest, SlotsFillInOrderAndEachInitHookSeesOnlyEarlierSlots) {
  std::vector<InitRecord> inits;
  g_inits = &inits;
  // Must be installed before Boot, or the first managers would go unrecorded. Both it and the
  // pointer are cleared before the local list goes out of scope.
  detail::SetSingletonInitObserver(&RecordInit);
  Boot();
  detail::SetSingletonInitObserver(nullptr);
  g_inits = nullptr;

  std::vector<std::string_view> expectedSlots;
  for (const Step& s : kOrder) expectedSlots.emplace_back(s.slot);
  EXPECT_EQ(GameEntry::SlotCreationOrder(), expectedSlots);
  EXPECT_EQ(GameEntry::FilledSlots(), expectedSlots);

  // Util is a plain object without an init hook; every other manager runs
  // its hook with exactly the slots before its own filled.
  ASSERT_EQ(inits.size(), kSlotCount - 1);
  // The records lag the table by one because Util leaves none. For i = 1 the record is inits[0],
  // which must be ConfigManager with only "Util" filled; for i = 2 it is GameDataManager with
  // "Util" and "Config".
  for (std::size_t i = 1; i < kSlotCount; ++i) {
    const InitRecord& r = inits[i - 1];
    EXPECT_EQ(r.className, kOrder[i].className) << "init #" << i;
    // The end of the range is exclusive, so a manager's own slot must still be empty while its
    // hook runs.
    std::vector<std::string_view> before(expectedSlots.begin(), expectedSlots.begin() + static_cast<long>(i));
    EXPECT_EQ(r.filledSlots, before) << "while " << r.className << " initialised";
  }
}

TEST_F(RegistryTest, SlotsAreEmptyBeforeBootAndAfterReset) {
  EXPECT_TRUE(GameEntry::FilledSlots().empty());
  EXPECT_EQ(GameEntry::GM(), nullptr);
  Boot();
  EXPECT_EQ(GameEntry::FilledSlots().size(), kSlotCount);
  // A reset has to clear more than the slots: the flow's instance and the bus's subscriptions go
  // too, or they would carry over into the next boot.
  GameEntry::ResetForTests();
  EXPECT_TRUE(GameEntry::FilledSlots().empty());
  EXPECT_FALSE(GameFlow::HasInstance());
  EXPECT_EQ(EventManager::SubscriberCount(EventID::ChangePower), 0u);
}

TEST_F(RegistryTest, BootIsOnceAndAResetBootsAFreshGame) {
  GameEntry* first = Boot();
  // A second boot without a reset hands back the existing entry instead of building another.
  EXPECT_EQ(Boot(), first);
  GameManager* gm = GameEntry::GM();
  EXPECT_EQ(testsupport::Manager<GameManager>(), gm);
  StepFrames(1);
  EXPECT_EQ(gm->LaunchCount(), 1);

  GameEntry::ResetForTests();
  Boot();
  ASSERT_NE(GameEntry::GM(), nullptr);
  // Asks the registry again, since the old pointer is stale after the reset. The count tells the
  // games apart: the old one had launched once, while the new one has not yet had a frame.
  // Comparing addresses would prove little, as memory can be reused.
  EXPECT_EQ(GameEntry::GM()->LaunchCount(), 0);
  EXPECT_EQ(GameEntry::FilledSlots().size(), kSlotCount);
}

TEST_F(RegistryTest, CreationSetsFrameRateAndStartLaunchesOnceAfterEveryManager) {
  // Starts from a value other than 60, so the check below shows that booting set the rate.
  engine::Time::set_targetFrameRate(30);
  Boot();
  EXPECT_EQ(engine::Time::targetFrameRate(), 60);
  GameManager* gm = GameEntry::GM();
  EXPECT_EQ(gm->LaunchCount(), 0) << "the launch waits for the start hook";

  engine::log::Capture logs;
  // Three frames rather than one, so that a launch repeated on every frame would show up as a
  // count of 3.
  StepFrames(3);
  EXPECT_EQ(gm->LaunchCount(), 1);
  EXPECT_EQ(logs.Count(engine::log::Level::Info, "游戏开始"), 1);
}

TEST_F(RegistryTest, GameManagerNeverSubscribesAndEveryOtherComponentOnlyToWhatItHandles) {
  Boot();
  GameManager* gm = GameEntry::GM();
  EXPECT_EQ(gm->EventLength, kEventIDCount);
  EXPECT_TRUE(gm->events().empty());
  // A handler is identified by object and method together, so it is built from the same base
  // pointer and method for every component here and in the loop below.
  const EventHandler gmHandler = EventHandler::Of<&BehaviourEx::HandleEvent>(static_cast<BehaviourEx*>(gm));
  for (int i = 0; i < kEventIDCount; ++i)
    EXPECT_FALSE(EventManager::IsSubscribed(static_cast<EventID>(i), gmHandler)) << i;

  // Every event-aware component of the booted game, managers included: on
  // the bus for its declared ids exactly, and the bus holds no one else's.
  std::vector<BehaviourEx*> aware;
  for (engine::GameObject* root : engine::Scene::Get().roots())
    for (BehaviourEx* b : root->GetComponentsInChildren<BehaviourEx>(true)) aware.push_back(b);
  // Guards the loop below: if the search found no components, its expectations would pass without
  // checking anything.
  ASSERT_NE(std::find(aware.begin(), aware.end(), static_cast<BehaviourEx*>(GameEntry::Guide())), aware.end());
  // Tallies the expected subscriptions per event id, for comparison with the bus's own counts at
  // the end.
  std::vector<std::size_t> declared(kEventIDCount, 0);
  for (BehaviourEx* b : aware) {
    const EventHandler h = EventHandler::Of<&BehaviourEx::HandleEvent>(b);
    const auto handled = b->HandledEvents();
    for (int i = 0; i < kEventIDCount; ++i) {
      const auto id = static_cast<EventID>(i);
      // The game manager is left out whatever it says it handles, because it must not be on the
      // bus at all.
      const bool wants = b != gm && std::find(handled.begin(), handled.end(), id) != handled.end();
      EXPECT_EQ(EventManager::IsSubscribed(id, h), wants) << b->gameObject()->name() << " " << EventIDName(id);
      if (wants) ++declared[static_cast<std::size_t>(i)];
    }
  }
  for (engine::GameObject* root : engine::Scene::Get().roots()) {
    // Panels subscribe through their own list of events, so they add to the tally apart from the
    // components above.
    for (UIBase* panel : root->GetComponentsInChildren<UIBase>(true))
      for (EventID id : panel->events()) ++declared[static_cast<std::size_t>(id)];
    // The UI root's power toast listens to the power on its own subscription.
    for ([[maybe_unused]] UIPowerToast* toast : root->GetComponentsInChildren<UIPowerToast>(true))
      ++declared[static_cast<std::size_t>(EventID::ChangePower)];
  }
  EXPECT_EQ(declared[static_cast<std::size_t>(EventID::ChangePower)], 1u) << "the toast alone";
  // Localized texts follow the language on their own subscription.
  for (int i = 0; i < kEventIDCount; ++i) {
    const auto id = static_cast<EventID>(i);
    if (id == EventID::LanguageChanged) continue;
    // Equal totals rule out strangers: a subscriber that belongs to none of the groups tallied
    // above would make the bus's count the larger one.
    EXPECT_EQ(EventManager::SubscriberCount(id), declared[static_cast<std::size_t>(i)]) << EventIDName(id);
  }
}

TEST_F(RegistryTest, GameManagerDoesNotReactToChangePower) {
  Boot();
  int delivered = 0;
  // A control listener: its count of 1 proves that the event went out, so the empty log below
  // means the game manager stayed quiet and not that nothing was sent.
  EventManager::Register(EventID::ChangePower, [&](int, const EventArgs&) { ++delivered; });
  engine::log::Capture logs;
  EventManager::Send(EventID::ChangePower, MakeEventArgs(100.0f, 120.0f));
  EXPECT_EQ(delivered, 1);
  EXPECT_TRUE(GameEntry::GM()->events().empty());
  EXPECT_TRUE(logs.Entries().empty());
}

// ------------------------------------------------------------ singletons

std::vector<std::string>* g_steps = nullptr;

// Writes down the order of its hooks. They use g_steps without a null check, so a test must set it
// before creating an instance.
class ProbeManager : public Singleton<ProbeManager> {
 protected:
  void Awake() override { g_steps->push_back("Awake"); }
  void OnSingletonInit() override { g_steps->push_back("Init"); }
};

class SelfAskingManager : public Singleton<SelfAskingManager> {
 public:
  // Starts as a non-null pointer, so finding null later proves that Awake ran and that the nested
  // request returned null.
  SelfAskingManager* seenDuringAwake = this;

 protected:
  // Asks for the instance while the outer CreateInstance is still at work, which is the re-entrant
  // case under test.
  void Awake() override { seenDuringAwake = CreateInstance(); }
};

TEST_F(RegistryTest, SingletonCreatesItsOwnObjectRunsHooksOnceBeforeReturning) {
  std::vector<std::string> steps;
  g_steps = &steps;
  ProbeManager* p = ProbeManager::CreateInstance();
  EXPECT_EQ(steps, (std::vector<std::string>{"Awake", "Init"}));
  EXPECT_EQ(ProbeManager::CreateInstance(), p);
  // Still two entries: asking for an existing instance runs no hook again.
  EXPECT_EQ(steps.size(), 2u);
  ASSERT_NE(p->gameObject(), nullptr);
  EXPECT_EQ(p->gameObject()->name(), "ProbeManager");
  EXPECT_EQ(p->gameObject()->parent(), nullptr);

  GameEntry::ResetForTests();
  EXPECT_FALSE(ProbeManager::HasInstance());
  ProbeManager::CreateInstance();
  // The new instance runs both hooks once more, so the two steps become four.
  EXPECT_EQ(steps.size(), 4u) << "a reset forgets the instance";
  g_steps = nullptr;
}

TEST_F(RegistryTest, SingletonAskedForItselfDuringCreationIsReportedNotDoubled) {
  testsupport::ExpectErrors allow;
  engine::log::Capture logs;
  SelfAskingManager* m = SelfAskingManager::CreateInstance();
  EXPECT_EQ(m->seenDuringAwake, nullptr);
  // The outer creation still completes and its object stays the one instance; the nested request
  // costs a single logged error that names the class.
  EXPECT_EQ(SelfAskingManager::CreateInstance(), m);
  EXPECT_EQ(logs.Count(engine::log::Level::Error, "SelfAskingManager"), 1);
}

}  // namespace
