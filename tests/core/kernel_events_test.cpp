/*
 * Tests the event bus and the components that listen to it. A send calls its subscribers at once,
 * in the order they subscribed, and the test listeners write each delivery to a shared log, so
 * comparing the log checks both who received an event and when. The cases cover the id table, the
 * payload container, automatic subscription of components, and changes to the subscriber list made
 * from inside a handler. A parameterised suite runs those changes through one script: five
 * listeners, with the second one acting during delivery.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <span>
#include <string>
#include <vector>

#include "core/kernel/behaviour_ex.h"
#include "ids/event_id.h"
#include "core/kernel/event_manager.h"
#include "engine/assets/asset_loader.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "support/registry_fixture.h"
#include "support/test_support.h"

using namespace Ostrel;

namespace {

// A global, so that components and the free handler can reach the log of the running test. It is
// null outside EventsTest, which is why writers check it first.
std::vector<std::string>* g_log = nullptr;

// The events the test listeners handle.
constexpr auto kHandled = EventList<EventID::ChangePower, EventID::RefreshDataUI, EventID::RefreshPet,
                                    EventID::RefreshTalent, EventID::GameOver, EventID::NextDay>;

// An event-aware component that records what it receives and can run an
// action from inside its handler.
class Listener : public BehaviourEx {
 public:
  std::string tag;
  // Runs after the delivery has been counted and logged, so whatever it sends appears in the log
  // behind the entry that caused it.
  std::function<void(Listener&, int)> onEvent;
  int received = 0;

  // The span only views the list. kHandled has static lifetime, so the view stays valid after the
  // return.
  std::span<const EventID> HandledEvents() const override { return kHandled; }

 protected:
  void DoEvent(int eventID, const EventArgs&) override {
    ++received;
    if (g_log) g_log->push_back(tag + ":" + std::string(EventIDName(static_cast<EventID>(eventID))));
    if (onEvent) onEvent(*this, eventID);
  }
};

class QuietListener : public Listener {
 public:
  // Still declares the same list as its base but must end up with no subscription. The flag is set
  // in the constructor so that it is already false when the component would register.
  QuietListener() { NeedRegisterEvent = false; }
};

class EventsTest : public testsupport::RegistryFixture {
 protected:
  bool BootOnSetUp() const override { return false; }
  void SetUp() override {
    RegistryFixture::SetUp();
    g_log = &log_;
  }
  void TearDown() override {
    // Cleared before the base teardown, so a listener that still receives something while the
    // scene closes writes nowhere.
    g_log = nullptr;
    RegistryFixture::TearDown();
  }
  Listener* Make(const std::string& tag) {
    // The component subscribes as it is added, so the order of Make calls is the order of
    // delivery.
    auto* l = engine::GameObject::Create(tag)->AddComponent<Listener>();
    l->tag = tag;
    return l;
  }
  std::vector<std::string> log_;
};

TEST(EventIDTest, HasEightyValuesInTheirFixedPlaces) {
  // The count and the places are fixed numbers: inserting an id in the middle would shift those
  // behind it and fail the table below.
  EXPECT_EQ(kEventIDCount, 80);
  struct Case {
    int value;
    const char* name;
  };
  for (const Case& c : {Case{0, "None"}, Case{3, "RefreshDataUI"}, Case{14, "IAPResultBeform"},
                        Case{20, "RecycleLv2SkillLifeCycle"}, Case{37, "AddSkillIcon2UI"}, Case{39, "ChangePower"},
                        Case{49, "CheckRedPoint"}, Case{61, "ReflushCarnivalProgress"}, Case{73, "GachaCheckBox"},
                        Case{75, "RefreshTravel"}, Case{79, "AddLuckyDraw"}}) {
    EXPECT_EQ(EventIDName(static_cast<EventID>(c.value)), c.name);
    EXPECT_EQ(ParseEventID(c.name), static_cast<EventID>(c.value));
  }
  // Goes through all the values both ways, so a duplicate or missing name anywhere in the table is
  // found, not just among the sampled ones.
  for (int i = 0; i < kEventIDCount; ++i)
    EXPECT_EQ(ParseEventID(EventIDName(static_cast<EventID>(i))), static_cast<EventID>(i)) << i;
  // One past the last id: the name comes back empty instead of failing. Parsing is case-sensitive
  // and reports no match as an empty optional.
  EXPECT_EQ(EventIDName(static_cast<EventID>(80)), "");
  EXPECT_FALSE(ParseEventID("changepower").has_value());
}

// Payloads keep up to four values in place and longer ones on the heap; both
// kinds copy, move and read back the same.
TEST(EventArgsTest, ValuesReadBackInOrderWhateverTheLengthAndAfterCopiesAndMoves) {
  // Lengths 0 to 7 cover both storage forms and the step from four values to five. Even places
  // hold ints and odd places strings, so n = 3 gives 0, forty times b, and 20.
  for (int n = 0; n <= 7; ++n) {
    SCOPED_TRACE(n);
    EventArgs args;
    for (int i = 0; i < n; ++i) {
      // Forty characters, so that the string normally has heap memory of its own and a shallow
      // copy or double release would show.
      if (i % 2) args.emplace_back(std::string(40, static_cast<char>('a' + i)));
      else args.emplace_back(i * 10);
    }
    auto check = [n](const EventArgs& a) {
      ASSERT_EQ(a.size(), static_cast<std::size_t>(n));
      EXPECT_EQ(a.empty(), n == 0);
      for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (i % 2) {
          ASSERT_NE(EventArg<std::string>(a, k), nullptr);
          EXPECT_EQ(*EventArg<std::string>(a, k), std::string(40, static_cast<char>('a' + i)));
        } else {
          ASSERT_NE(EventArg<int>(a, k), nullptr);
          EXPECT_EQ(*EventArg<int>(a, k), i * 10);
        }
      }
      EXPECT_EQ(std::distance(a.begin(), a.end()), n);
      // Index n is one past the end: the typed reader answers null there, while at() throws.
      EXPECT_EQ(EventArg<int>(a, static_cast<std::size_t>(n)), nullptr);
      EXPECT_THROW((void)a.at(static_cast<std::size_t>(n)), std::out_of_range);
    };
    check(args);
    EventArgs copy(args);
    check(copy);
    // The source is checked again to show that copying did not disturb it.
    check(args);
    EventArgs moved(std::move(copy));
    check(moved);
    // A moved-from payload must be empty, a stronger promise than the valid but unspecified state
    // of many standard types.
    EXPECT_TRUE(copy.empty());
    // Five values put the target in its heap form first, so the assignments below must replace
    // heap storage with payloads of every tested length and then with a single value.
    EventArgs assigned = MakeEventArgs(1.5f, 2.5f, 3.5f, 4.5f, 5.5f);
    assigned = args;
    check(assigned);
    assigned = MakeEventArgs(7);
    ASSERT_EQ(assigned.size(), 1u);
    EXPECT_EQ(*EventArg<int>(assigned, 0), 7);
    args.clear();
    EXPECT_TRUE(args.empty());
    // A cleared payload must be usable again, starting from index 0.
    args.emplace_back(3);
    EXPECT_EQ(*EventArg<int>(args, 0), 3);
  }
}

TEST_F(EventsTest, SendIsSynchronousAndReentrant) {
  Listener* a = Make("a");
  Make("b");
  a->onEvent = [](Listener&, int id) {
    // The id check matters: a handles RefreshDataUI as well, so an unconditional send would
    // recurse without end.
    if (id == static_cast<int>(EventID::ChangePower)) EventManager::Send(EventID::RefreshDataUI);
  };
  EventManager::Send(EventID::ChangePower, MakeEventArgs(1.0f, 2.0f));
  // The inner send finishes before the outer one goes on. That is why b sees RefreshDataUI first
  // and ChangePower, which was sent earlier, last.
  EXPECT_EQ(log_, (std::vector<std::string>{"a:ChangePower", "a:RefreshDataUI", "b:RefreshDataUI", "b:ChangePower"}));
}

TEST_F(EventsTest, PayloadReachesHandlersAndEmptyEventsShareOneArray) {
  std::vector<float> seen;
  const EventArgs* emptySeen = nullptr;
  // The returned subscription is ignored, and the handler must still be called: dropping the value
  // does not unsubscribe.
  EventManager::Register(EventID::ChangePower, [&](int, const EventArgs& args) {
    if (const float* o = EventArg<float>(args, 0)) seen.push_back(*o);
    if (const float* n = EventArg<float>(args, 1)) seen.push_back(*n);
    EXPECT_EQ(EventArg<int>(args, 0), nullptr) << "another type reads as nothing";
    EXPECT_EQ(EventArg<float>(args, 2), nullptr);
  });
  EventManager::Register(EventID::CheckRedPoint, [&](int, const EventArgs& args) { emptySeen = &args; });
  EventManager::Send(EventID::ChangePower, MakeEventArgs(10.0f, 12.5f));
  EventManager::Send(EventID::CheckRedPoint);
  EXPECT_EQ(seen, (std::vector<float>{10.0f, 12.5f}));
  // Compares addresses, not contents: a send without a payload hands out the shared empty one
  // instead of building a new one.
  EXPECT_EQ(emptySeen, &EventManager::Empty());
}

TEST_F(EventsTest, InactiveComponentReceivesNothingAndDoesNotCatchUp) {
  Listener* l = Make("l");
  l->gameObject()->SetActive(false);
  EventManager::Send(EventID::RefreshPet);
  EventManager::Send(EventID::RefreshTalent);
  EXPECT_EQ(l->received, 0);
  l->gameObject()->SetActive(true);
  // Leaves room for a late delivery, which would count here if the events sent while inactive had
  // been kept.
  engine::App::Get().StepFrames(2);
  EXPECT_EQ(l->received, 0) << "nothing is queued";
  EventManager::Send(EventID::RefreshTalent);
  EXPECT_EQ(log_, (std::vector<std::string>{"l:RefreshTalent"}));

  // Inactive through a parent counts the same.
  auto* parent = engine::GameObject::Create("parent");
  l->gameObject()->SetParent(parent);
  parent->SetActive(false);
  EventManager::Send(EventID::RefreshTalent);
  // Still 1 from the send before the parent was hidden.
  EXPECT_EQ(l->received, 1);
}

TEST_F(EventsTest, ComponentSubscribesToExactlyWhatItHandlesAndLeavesOnDestroy) {
  // Other loaders may already be alive, so later counts are compared with this base and not with
  // zero.
  const std::size_t liveLoaders = engine::AssetLoader::LiveCount();
  Listener* l = Make("l");
  EXPECT_EQ(l->events(), std::vector<EventID>(kHandled.begin(), kHandled.end()));
  ASSERT_NE(l->resLoader(), nullptr);
  EXPECT_EQ(engine::AssetLoader::LiveCount(), liveLoaders + 1);
  // Rebuilds the handler the component registered. Handlers compare by method and object, so this
  // new value finds the existing subscription.
  const EventHandler handler = EventHandler::Of<&BehaviourEx::HandleEvent>(static_cast<BehaviourEx*>(l));
  for (int i = 0; i < kEventIDCount; ++i) {
    const auto id = static_cast<EventID>(i);
    const bool handled = std::find(kHandled.begin(), kHandled.end(), id) != kHandled.end();
    EXPECT_EQ(EventManager::IsSubscribed(id, handler), handled) << EventIDName(id);
    // The exact count also proves that nothing else is listening at this point, which the zero
    // checks after the destroy rely on.
    EXPECT_EQ(EventManager::SubscriberCount(id), handled ? 1u : 0u) << EventIDName(id);
  }
  EventManager::Send(EventID::CheckRedPoint);  // not one of its events
  EXPECT_EQ(l->received, 0);

  auto* quiet = engine::GameObject::Create("q")->AddComponent<QuietListener>();
  EventManager::Send(EventID::GameOver);
  EXPECT_EQ(quiet->received, 0);
  EXPECT_TRUE(quiet->events().empty());
  // Only l is counted; the quiet component added nothing.
  EXPECT_EQ(EventManager::SubscriberCount(EventID::GameOver), 1u);

  engine::Scene::Destroy(l->gameObject());
  // Destroy is deferred, so a frame has to pass before the component and its loader are gone.
  engine::App::Get().StepFrames(1);
  for (int i = 0; i < kEventIDCount; ++i) EXPECT_EQ(EventManager::SubscriberCount(static_cast<EventID>(i)), 0u) << i;
  EXPECT_EQ(engine::AssetLoader::LiveCount(), liveLoaders + 1) << "the quiet one still holds its loader";
  // A send with no subscriber left has to pass without effect.
  EventManager::Send(EventID::GameOver);
}

// A component that declares nothing takes part in no event; a list with
// repeats and an id out of range subscribes each valid id once.
class Silent : public BehaviourEx {
 public:
  // Raised for anything that arrives, whatever the id, so zero means no delivery at all.
  int received = 0;

 protected:
  void DoEvent(int, const EventArgs&) override { ++received; }
};

class Sloppy : public Silent {
 public:
  std::span<const EventID> HandledEvents() const override {
    // Static, because the returned span would otherwise point into a finished call. It holds
    // BgMove twice and an id one past the last valid value.
    static constexpr EventID ids[] = {EventID::BgMove, static_cast<EventID>(kEventIDCount), EventID::BgMove,
                                      EventID::GameOver};
    return ids;
  }
};

TEST_F(EventsTest, DeclaredListsAreTakenOnceEachAndAnEmptyOneSubscribesNothing) {
  auto* silent = engine::GameObject::Create("silent")->AddComponent<Silent>();
  EXPECT_TRUE(silent->events().empty());
  // Opened before the component is created, since the warning is logged while it subscribes.
  engine::log::Capture logs;
  auto* sloppy = engine::GameObject::Create("sloppy")->AddComponent<Sloppy>();
  EXPECT_EQ(sloppy->events(), (std::vector<EventID>{EventID::BgMove, EventID::GameOver}));
  EXPECT_EQ(logs.Count(engine::log::Level::Warning, "无效的事件注册"), 1);
  for (int i = 0; i < kEventIDCount; ++i) EventManager::Send(static_cast<EventID>(i));
  EXPECT_EQ(silent->received, 0);
  // One delivery each for BgMove and GameOver out of a send of every id. Had the repeated BgMove
  // been taken twice, this would be 3.
  EXPECT_EQ(sloppy->received, 2);
  EXPECT_EQ(EventManager::SubscriberCount(EventID::BgMove), 1u);
}

// What the second of five subscribers does from inside its handler, and who
// must receive the event then. Everyone present at the start gets it once,
// except those removed before they were reached.
struct DeliveryCase {
  const char* what;
  // Receives the five listeners in delivery order and runs inside the handler of index 1. Indexes
  // 0 and 1 have the event by then; 2 to 4 are still waiting.
  std::function<void(std::vector<Listener*>&)> action;
  std::vector<std::string> expected;
};

class DuringDeliveryTest : public EventsTest, public ::testing::WithParamInterface<int> {};

// Built on first use, because the suite instantiation below asks for its size during static
// initialisation, when a plain global might not be ready.
const std::vector<DeliveryCase>& DeliveryCases() {
  static const std::vector<DeliveryCase> cases = {
      {"unsubscribes one not yet reached",
       [](std::vector<Listener*>& ls) {
         // s3 is still waiting, so it drops out of this delivery, while s4 behind it must not be
         // skipped.
         EventManager::UnRegister(EventID::RefreshPet,
                                  EventHandler::Of<&BehaviourEx::HandleEvent>(static_cast<BehaviourEx*>(ls[3])));
       },
       {"s0", "s1", "s2", "s4"}},
      {"unsubscribes one already reached",
       [](std::vector<Listener*>& ls) {
         // s0 has had the event already. Removing an entry in front of the current one must not
         // shift the walk so that a later subscriber is missed.
         EventManager::UnRegister(EventID::RefreshPet,
                                  EventHandler::Of<&BehaviourEx::HandleEvent>(static_cast<BehaviourEx*>(ls[0])));
       },
       {"s0", "s1", "s2", "s3", "s4"}},
      {"unsubscribes itself",
       [](std::vector<Listener*>& ls) {
         // s1 is in the middle of its own call, so its removal changes nothing for this send and
         // must not upset the walk to s2.
         EventManager::UnRegister(EventID::RefreshPet,
                                  EventHandler::Of<&BehaviourEx::HandleEvent>(static_cast<BehaviourEx*>(ls[1])));
       },
       {"s0", "s1", "s2", "s3", "s4"}},
      {"destroys one not yet reached at once",
       [](std::vector<Listener*>& ls) { engine::Scene::DestroyImmediate(ls[2]->gameObject()); },
       {"s0", "s1", "s3", "s4"}},
      {"destroys one not yet reached at the end of the frame",
       [](std::vector<Listener*>& ls) { engine::Scene::Destroy(ls[2]->gameObject()); },
       {"s0", "s1", "s3", "s4"}},
      {"hides one not yet reached",
       [](std::vector<Listener*>& ls) { ls[4]->gameObject()->SetActive(false); },
       {"s0", "s1", "s2", "s3"}},
      {"creates a new subscriber",
       [](std::vector<Listener*>&) {
         // Subscribes while the event is going round. It is too late for this send and is expected
         // only in the second one.
         auto* n = engine::GameObject::Create("new")->AddComponent<Listener>();
         n->tag = "new";
       },
       {"s0", "s1", "s2", "s3", "s4"}},
      {"removes every subscription",
       [](std::vector<Listener*>&) { EventManager::UnRegister(EventID::RefreshPet); },
       {"s0", "s1"}},
  };
  return cases;
}

TEST_P(DuringDeliveryTest, OthersGetTheEventExactlyOnceOrNotAtAllWhenRemovedFirst) {
  const DeliveryCase& c = DeliveryCases()[static_cast<std::size_t>(GetParam())];
  SCOPED_TRACE(c.what);
  std::vector<Listener*> ls;
  for (int i = 0; i < 5; ++i) ls.push_back(Make("s" + std::to_string(i)));
  // Limits the action to the first send. On the second one it could use listeners that no longer
  // exist, or add another new subscriber.
  bool done = false;
  ls[1]->onEvent = [&](Listener&, int) {
    if (!done) {
      done = true;
      c.action(ls);
    }
  };
  auto receivers = [this] {
    std::vector<std::string> tags;
    // Cuts s2:RefreshPet down to s2. The log is emptied as well, so each call reports just the
    // deliveries since the last one.
    for (const std::string& entry : log_) tags.push_back(entry.substr(0, entry.find(':')));
    log_.clear();
    return tags;
  };
  EventManager::Send(EventID::RefreshPet);
  EXPECT_EQ(receivers(), c.expected);

  // The bus is sound afterwards: a second send reaches whoever is left, once.
  engine::App::Get().StepFrames(1);
  EventManager::Send(EventID::RefreshPet);
  const std::vector<std::string> second = receivers();
  // Checks for repeats but not for who is missing, since the survivors differ from case to case.
  for (const std::string& tag : second) EXPECT_EQ(std::count(second.begin(), second.end(), tag), 1) << tag;
  if (std::string(c.what) == "creates a new subscriber") {
    EXPECT_NE(std::find(second.begin(), second.end(), "new"), second.end());
  }
}

// The parameter is an index into the list, so a case added there is picked up here without a
// change, and its description becomes the test name.
INSTANTIATE_TEST_SUITE_P(Cases, DuringDeliveryTest, ::testing::Range(0, static_cast<int>(DeliveryCases().size())),
                         [](const auto& info) {
                           return testsupport::CaseName(DeliveryCases()[static_cast<std::size_t>(info.param)].what);
                         });

TEST_F(EventsTest, HandlersMaySubscribeAndUnsubscribeCallbacksDuringTheirOwnCall) {
  std::vector<std::string> got;
  EventSubscription self;
  // The lambda captures self by reference and reads it only when it runs, by which time the
  // assignment is done. The variable has to outlive the sends below.
  self = EventManager::Register(EventID::BgMove, [&](int, const EventArgs&) {
    got.push_back("once");
    EventManager::UnRegister(self);  // the callable being run is kept alive
    EventManager::Register(EventID::BgMove, [&](int, const EventArgs&) { got.push_back("later"); });
  });
  EventManager::Send(EventID::BgMove);
  EXPECT_EQ(got, (std::vector<std::string>{"once"}));
  EventManager::Send(EventID::BgMove);
  // The first send runs only the original handler, although a new one joined during it. The second
  // runs only the new one, as the original had removed itself.
  EXPECT_EQ(got, (std::vector<std::string>{"once", "later"}));
}

void FreeHandler(int, const EventArgs&) {
  if (g_log) g_log->push_back("free");
}

TEST_F(EventsTest, AHandlerIsOneSubscriberHoweverOftenItRegisters) {
  // The same value is registered twice. Handlers that compare equal share one subscription, so
  // both calls return the same serial.
  const EventHandler h = EventHandler::Of(&FreeHandler);
  EventSubscription s1 = EventManager::Register(EventID::GameOver, h);
  EventSubscription s2 = EventManager::Register(EventID::GameOver, h);
  EXPECT_EQ(s1.serial, s2.serial);
  EventManager::Send(EventID::GameOver);
  EXPECT_EQ(log_, (std::vector<std::string>{"free"}));

  EventManager::UnRegister(EventID::RefreshPet, h);  // never subscribed there
  EventManager::Send(EventID::AddAdsTimes);          // nobody listens
  EventManager::UnRegister(EventID::GameOver, h);
  // A repeated removal has to be harmless. The send after it adds nothing, so the log still holds
  // the single entry from above.
  EventManager::UnRegister(EventID::GameOver, h);
  EventManager::Send(EventID::GameOver);
  EXPECT_EQ(log_.size(), 1u);
}

// The throwing handler is registered first, so the second one is reached only if the bus contains
// the exception. It must leave exactly one error that names the event.
TEST_F(EventsTest, AFailingHandlerIsReportedAndTheOthersStillReceive) {
  int after = 0;
  EventManager::Register(EventID::RefreshArtifact, [](int, const EventArgs& args) {
    (void)std::any_cast<int>(args.at(0));  // the payload has no element 0
  });
  EventManager::Register(EventID::RefreshArtifact, [&](int, const EventArgs&) { ++after; });
  // The error is part of the case, so it is declared as expected before the send that causes it.
  testsupport::ExpectErrors allow;
  engine::log::Capture logs;
  EventManager::Send(EventID::RefreshArtifact);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(logs.Count(engine::log::Level::Error, "RefreshArtifact"), 1);
}

TEST_F(EventsTest, StringChannelDeliversByName) {
  std::vector<std::string> got;
  // Subscribed by text instead of by id. Another name does not reach it, nor does its own name
  // once the subscription has been removed.
  EventSubscription s = EventManager::Register("Custom", [&](int, const EventArgs& args) {
    if (const std::string* t = EventArg<std::string>(args, 0)) got.push_back(*t);
  });
  EventManager::Send("Custom", MakeEventArgs(std::string("hi")));
  EventManager::Send("Other", MakeEventArgs(std::string("no")));
  EventManager::UnRegister(s);
  EventManager::Send("Custom", MakeEventArgs(std::string("gone")));
  EXPECT_EQ(got, (std::vector<std::string>{"hi"}));
}

TEST_F(EventsTest, ManySubscribersLeavingInABurstStayCorrect) {
  std::vector<Listener*> ls;
  for (int i = 0; i < 300; ++i) ls.push_back(Make("m" + std::to_string(i)));
  // Destroys the even-numbered half immediately, so 150 subscriptions end with no send or frame in
  // between, and the count below must already be right.
  for (int i = 0; i < 300; i += 2) engine::Scene::DestroyImmediate(ls[static_cast<std::size_t>(i)]->gameObject());
  EXPECT_EQ(EventManager::SubscriberCount(EventID::NextDay), 150u);
  log_.clear();
  EventManager::Send(EventID::NextDay, MakeEventArgs(3));
  ASSERT_EQ(log_.size(), 150u);
  // The odd ones remain, still in the order they were made: m1 first and m299 last. Any tidying of
  // the list must keep that order.
  EXPECT_EQ(log_.front(), "m1:NextDay");
  EXPECT_EQ(log_.back(), "m299:NextDay");
}

}  // namespace
