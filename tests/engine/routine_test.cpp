/*
 * Exercises coroutine routines and tasks on the application's frame loop: starting, waiting,
 * awaiting one another, stopping and failing. Routines append to a shared log, whose order shows
 * in which frame and in what sequence they resumed. Tests start a routine, which runs at once to
 * its first wait, then step frames and compare the log. The fixture counts live coroutine frames
 * around each test, so a routine that is stopped but not freed fails it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene.h"
#include "support/test_support.h"

using namespace engine;

namespace {

// Global because the coroutines are free functions; SetUp clears it, and tests clear it midway to
// look at one stretch of frames.
std::vector<std::string> g_routineLog;

class Host : public RoutineHost {};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App::Get().Reset();
    g_routineLog.clear();
    // A frame left over from an earlier test would falsify the counts in this one.
    ASSERT_EQ(routine_debug::LiveFrames(), 0);
  }
  void TearDown() override {
    // Must run before the count, since it destroys routines still waiting when a test ends.
    App::Get().Reset();
    EXPECT_EQ(routine_debug::LiveFrames(), 0) << "coroutine frames leaked";
    g_routineLog.clear();
  }
  Host* MakeHost(const std::string& name = "host", GameObject* parent = nullptr) {
    return GameObject::Create(name, parent)->AddComponent<Host>();
  }
};

// Logs tag0 on start, one entry per frame after that, and the end entry one frame after the last
// number. With three steps that is a0 at start, then a1, a2 and aend. Zero steps end without any
// wait. The tag is taken by value because the coroutine outlives the caller's temporary.
Routine Ticker(std::string tag, int steps) {
  for (int i = 0; i < steps; ++i) {
    g_routineLog.push_back(tag + std::to_string(i));
    co_await NextFrame();
  }
  g_routineLog.push_back(tag + "end");
}

TEST_F(RoutineTest, RunsSynchronouslyToFirstWaitThenInStartOrder) {
  Host* h = MakeHost();
  StartRoutine(h, Ticker("a", 3));
  StartRoutine(h, Ticker("b", 3));
  StartTask(Ticker("c", 3));
  EXPECT_EQ(g_routineLog, (std::vector<std::string>{"a0", "b0", "c0"}));
  g_routineLog.clear();
  App::Get().StepFrames(1);
  // Hosted routines and tasks share one order of resumption, that of their start.
  EXPECT_EQ(g_routineLog, (std::vector<std::string>{"a1", "b1", "c1"}));
  g_routineLog.clear();
  App::Get().StepFrames(2);
  EXPECT_EQ(g_routineLog, (std::vector<std::string>{"a2", "b2", "c2", "aend", "bend", "cend"}));
  EXPECT_EQ(RunningRoutineCount(h), 0);
}

// A routine started during a frame's update resumes no earlier than the next frame.
class StarterOnUpdate : public RoutineHost {
 public:
  bool done = false;

 protected:
  void Update() override {
    // Without this guard each frame would start another routine and blur which entry belongs to
    // which start.
    if (done) return;
    done = true;
    StartRoutine(Ticker("u", 2));
  }
};

TEST_F(RoutineTest, StartedInUpdateResumesNextFrame) {
  GameObject::Create("s")->AddComponent<StarterOnUpdate>();
  App::Get().StepFrames(1);
  EXPECT_EQ(g_routineLog, (std::vector<std::string>{"u0"}));
  App::Get().StepFrames(1);
  EXPECT_EQ(g_routineLog, (std::vector<std::string>{"u0", "u1"}));
}

// Every way a host can go away stops its routines: never resumed, frame freed.
struct HostLoss {
  const char* name;
  // Gets all three objects so that one signature fits every case; the lambdas capture nothing and
  // so convert to plain function pointers.
  void (*lose)(GameObject* go, GameObject* parent, Host* h);
};

// The names become part of the test names, so they hold only letters.
const HostLoss kHostLosses[] = {
    {"Destroy", [](GameObject* go, GameObject*, Host*) { Scene::Destroy(go); }},
    {"DestroyImmediate", [](GameObject* go, GameObject*, Host*) { Scene::DestroyImmediate(go); }},
    {"DestroyComponent", [](GameObject*, GameObject*, Host* h) { Scene::Destroy(h); }},
    {"DeactivateSelf", [](GameObject* go, GameObject*, Host*) { go->SetActive(false); }},
    {"DeactivateParent", [](GameObject*, GameObject* parent, Host*) { parent->SetActive(false); }},
    {"DisableComponent", [](GameObject*, GameObject*, Host* h) { h->set_enabled(false); }},
    {"DeactivateAndReactivate",
     [](GameObject* go, GameObject*, Host*) {
       go->SetActive(false);
       // Coming back to life must not revive the old routine, so this case expects the same result
       // as plain deactivation.
       go->SetActive(true);
     }},
};

class HostLossTest : public RoutineTest, public ::testing::WithParamInterface<HostLoss> {};

TEST_P(HostLossTest, StopsWithoutResumeOrLeak) {
  GameObject* parent = GameObject::Create("parent");
  Host* h = MakeHost("child", parent);
  RoutineHandle r = StartRoutine(h, Ticker("t", 100));
  App::Get().StepFrames(2);
  // t0 at the start plus t1 and t2 from two frames.
  ASSERT_EQ(g_routineLog.size(), 3u);
  int frames = routine_debug::LiveFrames();
  EXPECT_GT(frames, 0);
  GetParam().lose(h->gameObject(), parent, h);
  // Asked before another frame runs: the handle has to report the loss at once, even where
  // destruction is requested through Destroy.
  EXPECT_FALSE(r.IsRunning());
  App::Get().StepFrames(3);
  EXPECT_EQ(g_routineLog.size(), 3u) << "resumed after its host went away";
  EXPECT_EQ(routine_debug::LiveFrames(), 0);
}

INSTANTIATE_TEST_SUITE_P(All, HostLossTest, ::testing::ValuesIn(kHostLosses),
                         [](const auto& info) { return std::string(info.param.name); });

// The continuation that would touch the destroyed host never runs.
Routine TouchesHostLater(Host* self, int* touched) {
  co_await WaitSeconds(0.1);
  ++*touched;
  self->gameObject()->set_name("touched");
}

TEST_F(RoutineTest, DestroyedHostIsNeverTouched) {
  int touched = 0;
  Host* h = MakeHost();
  StartRoutine(h, TouchesHostLater(h, &touched));
  Scene::Destroy(h->gameObject());
  App::Get().StepSeconds(0.5);
  EXPECT_EQ(touched, 0);
}

class Labelled : public RoutineHost {
 public:
  std::string label = "host";
};

// A frame's locals are destroyed while the host still exists, so their
// destructors may still read it.
struct ReadsHostOnExit {
  // Raw pointers: both the host and the output string must still exist when the coroutine frame is
  // destroyed.
  Labelled* host;
  std::string* out;
  ~ReadsHostOnExit() { *out = host->label + (host->isActiveAndEnabled() ? " live" : " gone"); }
};

Routine GuardedWait(Labelled* host, std::string* out) {
  // Lives across the wait, so its destructor runs only when the frame is destroyed or the wait
  // ends.
  ReadsHostOnExit guard{host, out};
  co_await WaitSeconds(10);
}

TEST_F(RoutineTest, FrameLocalsDieWhileTheHostStillExists) {
  const struct {
    const char* name;
    void (*lose)(Labelled*);
  } cases[] = {
      {"DestroyImmediate", [](Labelled* h) { Scene::DestroyImmediate(h->gameObject()); }},
      {"Destroy",
       [](Labelled* h) {
         Scene::Destroy(h->gameObject());
         // Lets the requested destruction complete before the result is read.
         App::Get().StepFrames(1);
       }},
      {"Deactivate", [](Labelled* h) { h->gameObject()->SetActive(false); }},
  };
  for (const auto& c : cases) {
    // Declared before the routine starts because the guard writes here while its frame is being
    // freed, which has to happen within this pass of the loop.
    std::string seen;
    auto* h = GameObject::Create("h")->AddComponent<Labelled>();
    StartRoutine(h, GuardedWait(h, &seen));
    App::Get().StepFrames(1);
    c.lose(h);
    // The label can still be read, which shows the object exists, while the host already counts as
    // inactive.
    EXPECT_EQ(seen, "host gone") << c.name;
    EXPECT_EQ(routine_debug::LiveFrames(), 0) << c.name;
  }
}

TEST_F(RoutineTest, InactiveHostRefusesToStart) {
  Host* h = MakeHost();
  h->gameObject()->SetActive(false);
  log::Capture cap;
  RoutineHandle r = StartRoutine(h, Ticker("x", 2));
  // An empty handle, an empty log and no live frame together show that the body never began and
  // its frame was freed.
  EXPECT_FALSE(r);
  EXPECT_TRUE(g_routineLog.empty());
  EXPECT_EQ(cap.Count(log::Level::Warning, "not active"), 1);
  EXPECT_EQ(routine_debug::LiveFrames(), 0);
}

TEST_F(RoutineTest, StopByHandleNameAndAll) {
  Host* h = MakeHost();
  RoutineHandle a = StartRoutine(h, Ticker("a", 100));
  StartRoutine(h, "Reset", Ticker("b", 100));
  StartRoutine(h, "Reset", Ticker("c", 100));
  StartRoutine(h, Ticker("d", 100));
  EXPECT_EQ(RunningRoutineCount(h), 4);
  a.Stop();
  EXPECT_FALSE(a.IsRunning());
  EXPECT_TRUE(static_cast<bool>(a)) << "a stopped handle still refers to its routine";
  // Stops both routines of that name: of the four, "a" was stopped by its handle and two go here,
  // leaving "d".
  h->StopRoutine("Reset");
  EXPECT_EQ(RunningRoutineCount(h), 1);
  g_routineLog.clear();
  App::Get().StepFrames(1);
  // "d0" was logged at the start and then cleared, so one frame gives "d1".
  EXPECT_EQ(g_routineLog, (std::vector<std::string>{"d1"}));
  h->StopAllRoutines();
  App::Get().StepFrames(1);
  EXPECT_EQ(g_routineLog, (std::vector<std::string>{"d1"}));
  EXPECT_EQ(routine_debug::LiveFrames(), 0);
}

// Takes the handle by pointer because the first step runs inside StartRoutine, before the caller
// has a handle to assign. The wait before Stop gives that assignment time to happen.
Routine StopsItself(RoutineHandle* self) {
  g_routineLog.push_back("before");
  co_await NextFrame();
  self->Stop();
  g_routineLog.push_back("after stop, same step");  // runs on to the next wait
  co_await NextFrame();
  g_routineLog.push_back("never");
}

TEST_F(RoutineTest, StopFromInsideRunsToNextWait) {
  Host* h = MakeHost();
  RoutineHandle self;
  self = StartRoutine(h, StopsItself(&self));
  App::Get().StepFrames(3);
  EXPECT_EQ(g_routineLog, (std::vector<std::string>{"before", "after stop, same step"}));
  // The frame cannot be freed while it is executing, so it goes once the routine reaches its next
  // wait.
  EXPECT_EQ(routine_debug::LiveFrames(), 0);
}

Routine Cooperative() {
  while (!StopRequested()) co_await NextFrame();
  g_routineLog.push_back("cleaned up");
}

TEST_F(RoutineTest, GracefulStopLetsTheRoutineFinishItself) {
  Host* h = MakeHost();
  RoutineHandle r = StartRoutine(h, Cooperative());
  // Runs the same body without a request, to show that StopRequested answers for the routine now
  // running and not for all of them.
  RoutineHandle other = StartRoutine(h, Cooperative());
  App::Get().StepFrames(3);
  r.RequestStop();
  EXPECT_TRUE(r.IsRunning()) << "a request is not a kill";
  App::Get().StepFrames(1);
  EXPECT_EQ(g_routineLog, (std::vector<std::string>{"cleaned up"}));
  EXPECT_FALSE(r.IsRunning());
  EXPECT_TRUE(other.IsRunning());
  EXPECT_FALSE(StopRequested()) << "outside any routine";
}

TEST_F(RoutineTest, HandleTextIsNameOrNumber) {
  Host* h = MakeHost();
  RoutineHandle named = StartRoutine(h, Ticker("a", 1).Named("ReduceDotDMG"));
  RoutineHandle plain = StartRoutine(h, Ticker("b", 1));
  EXPECT_EQ(named.ToString(), "ReduceDotDMG");
  // rfind from position 0 returns 0 only when the text starts with the prefix; the number itself
  // is not fixed.
  EXPECT_EQ(plain.ToString().rfind("Routine#", 0), 0u);
  EXPECT_EQ(RoutineHandle().ToString(), "");
}

// ---- awaiting routines and tasks

Task<int> Add(int a, int b) {
  co_await NextFrame();
  co_return a + b;
}

Task<int> Immediate(int v) { co_return v; }

// Covers an awaited task that waits, one that finishes at once, and an awaited routine. -1 marks
// that the last of them has ended.
Routine Parent(std::vector<int>* out) {
  int x = co_await Add(2, 3);
  out->push_back(x);
  int y = co_await Immediate(7);  // no wait inside: continues in the same step
  out->push_back(y);
  co_await Ticker("child", 2);
  out->push_back(-1);
}

TEST_F(RoutineTest, AwaitsTasksAndRoutines) {
  std::vector<int> out;
  Host* h = MakeHost();
  StartRoutine(h, Parent(&out));
  EXPECT_TRUE(out.empty());
  App::Get().StepFrames(1);
  // One frame does it all: Add resumes and returns 5, the parent carries on in the same step,
  // Immediate gives 7, and the child runs to its first wait.
  EXPECT_EQ(out, (std::vector<int>{5, 7}));
  EXPECT_EQ(g_routineLog, (std::vector<std::string>{"child0"}));
  App::Get().StepFrames(2);
  EXPECT_EQ(out, (std::vector<int>{5, 7, -1}));
  EXPECT_EQ(g_routineLog, (std::vector<std::string>{"child0", "child1", "childend"}));
}

TEST_F(RoutineTest, StoppingParentFreesAwaitedChildren) {
  std::vector<int> out;
  Host* h = MakeHost();
  RoutineHandle r = StartRoutine(h, Parent(&out));
  App::Get().StepFrames(1);  // parent now inside the child routine
  // At least the parent and the child it awaits.
  EXPECT_GE(routine_debug::LiveFrames(), 2);
  r.Stop();
  // Checked without stepping: stopping the parent frees the whole chain at once.
  EXPECT_EQ(routine_debug::LiveFrames(), 0);
  App::Get().StepFrames(3);
  EXPECT_EQ(out, (std::vector<int>{5, 7}));
}

// Queued routines run one after the other, started later and awaited.
Routine Drain(std::vector<Routine>* queue) {
  while (!queue->empty()) {
    co_await NextFrame();
    // Moved out before the erase, because the routine must be owned here while it is awaited; the
    // await then takes it over.
    Routine next = std::move(queue->front());
    queue->erase(queue->begin());
    g_routineLog.push_back("run " + next.name());
    co_await std::move(next);
  }
  g_routineLog.push_back("drained");
}

TEST_F(RoutineTest, QueueOfLazyRoutines) {
  std::vector<Routine> queue;
  queue.push_back(Ticker("a", 1).Named("A"));
  queue.push_back(Ticker("b", 0).Named("B"));
  EXPECT_TRUE(g_routineLog.empty()) << "building a routine must not run it";
  Host* h = MakeHost();
  StartRoutine(h, Drain(&queue));
  // Three frames are enough: the first runs A to a0, the second ends it and waits again, and the
  // third runs B, which has no wait, and finds the queue empty.
  App::Get().StepFrames(5);
  EXPECT_EQ(g_routineLog, (std::vector<std::string>{"run A", "a0", "aend", "run B", "bend", "drained"}));
}

Task<int> Throws() {
  co_await NextFrame();
  throw std::runtime_error("boom");
}

Routine Catches(std::string* seen) {
  try {
    // The exception leaves the task through this await, so an ordinary try block around it is
    // enough.
    co_await Throws();
  } catch (const std::exception& e) {
    *seen = e.what();
  }
}

Routine FailsThenMore() {
  g_routineLog.push_back("step1");
  co_await NextFrame();
  throw std::runtime_error("kaput");
  g_routineLog.push_back("step2");
}

TEST_F(RoutineTest, ExceptionsPropagateToAwaiterOrAreLogged) {
  std::string seen;
  StartTask(Catches(&seen));
  App::Get().StepFrames(2);
  EXPECT_EQ(seen, "boom");

  testsupport::ExpectErrors allow;
  log::Capture cap;
  StartTask(FailsThenMore().Named("Launcher"));
  App::Get().StepFrames(3);
  EXPECT_EQ(g_routineLog, (std::vector<std::string>{"step1"}));
  // With no awaiter to receive it, the exception is logged as an error carrying both the routine's
  // name and the message.
  EXPECT_EQ(cap.Count(log::Level::Error, "Launcher"), 1);
  EXPECT_EQ(cap.Count(log::Level::Error, "kaput"), 1);
}

TEST_F(RoutineTest, DetachedTaskOutlivesTheObjectThatStartedIt) {
  Host* h = MakeHost();
  // A task is given no host, so destroying the object beside it has no effect on it.
  StartTask(Ticker("t", 3));
  Scene::Destroy(h->gameObject());
  App::Get().StepFrames(4);
  EXPECT_EQ(g_routineLog.back(), "tend");
}

Routine AwaitHandle(RoutineHandle other) {
  // Waits on a routine that runs elsewhere; this one does not own it, and several could hold the
  // same handle.
  co_await other;
  g_routineLog.push_back("other done");
}

TEST_F(RoutineTest, AwaitingAHandleWaitsForItsEnd) {
  Host* h = MakeHost();
  RoutineHandle t = StartRoutine(h, Ticker("t", 2));
  StartRoutine(h, AwaitHandle(t));
  App::Get().StepFrames(1);
  EXPECT_EQ(g_routineLog, (std::vector<std::string>{"t0", "t1"}));
  // The awaiter was started later, so it sees the end in the same pass.
  App::Get().StepFrames(1);
  EXPECT_EQ(g_routineLog, (std::vector<std::string>{"t0", "t1", "tend", "other done"}));
  // An ended routine is awaited without a wait.
  g_routineLog.clear();
  StartRoutine(h, AwaitHandle(t));
  EXPECT_EQ(g_routineLog, (std::vector<std::string>{"other done"}));
}

// ---- clocks

Routine Waiter(std::string tag, double seconds, bool real) {
  if (real) co_await WaitRealSeconds(seconds);
  else co_await WaitSeconds(seconds);
  g_routineLog.push_back(tag);
}

TEST_F(RoutineTest, ScaledAndRealSeconds) {
  StartTask(Waiter("scaled", 0.5, false));
  StartTask(Waiter("real", 0.5, true));
  // Frames default to 1/60 s, so 0.5 s takes 30 of them and nothing may resume after 29.
  App::Get().StepFrames(29);
  EXPECT_TRUE(g_routineLog.empty());
  App::Get().StepFrames(1);
  EXPECT_EQ(g_routineLog, (std::vector<std::string>{"scaled", "real"}));

  g_routineLog.clear();
  Time::set_timeScale(0);
  StartTask(Waiter("scaled", 0.5, false));
  StartTask(Waiter("real", 0.5, true));
  App::Get().StepSeconds(2);
  EXPECT_EQ(g_routineLog, (std::vector<std::string>{"real"})) << "time scale 0 freezes scaled waits only";
  Time::set_timeScale(2);
  // At scale 2, 15 frames of 1/60 s give 0.5 s of scaled time, all of which was still outstanding.
  App::Get().StepFrames(15);
  EXPECT_EQ(g_routineLog, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(RoutineTest, ZeroSecondsStillWaitsAFrame) {
  StartTask(Waiter("z", 0, false));
  EXPECT_TRUE(g_routineLog.empty());
  // A zero wait is not skipped: the routine resumes on the next frame, as with NextFrame.
  App::Get().StepFrames(1);
  EXPECT_EQ(g_routineLog, (std::vector<std::string>{"z"}));
}

class PhaseProbe : public Component {
 protected:
  // Marks the late update of each frame, so the log shows on which side of it a routine resumed.
  void LateUpdate() override { g_routineLog.push_back("late"); }
};

Routine EndOfFrameTwice() {
  co_await EndOfFrame();
  g_routineLog.push_back(App::Get().CurrentPhase() == Phase::EndOfFrame ? "eof" : "wrong phase");
  // Asked for during the end-of-frame phase, so it must wait for that of the next frame and not
  // resume twice in one.
  co_await EndOfFrame();
  g_routineLog.push_back("eof2");
}

class StartsEofInUpdate : public Component {
 public:
  bool done = false;

 protected:
  void Update() override {
    // Starting during Update puts the first wait before this frame's end, which is why "eof"
    // belongs to the same frame.
    if (!done) StartTask(EndOfFrameTwice());
    done = true;
  }
};

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateSameFrameThenNext) {
  auto* go = GameObject::Create("p");
  go->AddComponent<StartsEofInUpdate>();
  go->AddComponent<PhaseProbe>();
  App::Get().StepFrames(1);
  EXPECT_EQ(g_routineLog, (std::vector<std::string>{"late", "eof"}));
  App::Get().StepFrames(1);
  EXPECT_EQ(g_routineLog, (std::vector<std::string>{"late", "eof", "late", "eof2"}));
}

Routine UntilFlag(const bool* flag, double timeout, bool* result) {
  *result = co_await WaitUntil([flag] { return *flag; }, timeout);
  g_routineLog.push_back("until");
}

Routine WhileFlag(const bool* flag) {
  co_await WaitWhile([flag] { return *flag; });
  g_routineLog.push_back("while");
}

TEST_F(RoutineTest, WaitUntilWhileAndTimeout) {
  bool flag = false, busy = true;
  // Each starts at the opposite of its expected value, so a result that is never written fails the
  // test.
  bool result = false, timedResult = true;
  // A negative timeout means no limit: this wait is still pending after the 0.25 s one has
  // expired.
  StartTask(UntilFlag(&flag, -1, &result));
  StartTask(WhileFlag(&busy));
  StartTask(UntilFlag(&flag, 0.25, &timedResult));
  App::Get().StepFrames(10);
  EXPECT_TRUE(g_routineLog.empty());
  App::Get().StepFrames(5);  // 0.25 s
  EXPECT_EQ(g_routineLog, (std::vector<std::string>{"until"}));
  EXPECT_FALSE(timedResult);
  flag = true;
  busy = false;
  App::Get().StepFrames(1);
  // The first entry is from the timed wait; the other two resume in start order once their
  // conditions change.
  EXPECT_EQ(g_routineLog, (std::vector<std::string>{"until", "until", "while"}));
  EXPECT_TRUE(result);
}

Routine Group(bool any, int* winner) {
  // The result is the position of the argument that ended first, so "fast" gives 1. The tests
  // preset -2, which is no valid position.
  if (any) *winner = co_await WhenAny(Ticker("slow", 5), Ticker("fast", 2));
  else co_await WhenAll(Ticker("slow", 5), Ticker("fast", 2));
  g_routineLog.push_back("group");
}

TEST_F(RoutineTest, WhenAllWaitsForEveryOne) {
  int winner = -2;
  StartRoutine(MakeHost(), Group(false, &winner));
  App::Get().StepFrames(10);
  ASSERT_FALSE(g_routineLog.empty());
  EXPECT_EQ(g_routineLog.back(), "group");
  // A missing entry gives the log's size, which is never below the position of "group", so the
  // comparisons also fail for a child that did not finish.
  auto pos = [](const char* s) {
    return std::find(g_routineLog.begin(), g_routineLog.end(), s) - g_routineLog.begin();
  };
  EXPECT_LT(pos("slowend"), pos("group"));
  EXPECT_LT(pos("fastend"), pos("group"));
}

TEST_F(RoutineTest, WhenAnyStopsTheOthers) {
  int winner = -2;
  StartRoutine(MakeHost(), Group(true, &winner));
  App::Get().StepFrames(10);
  EXPECT_EQ(winner, 1);
  // "slow" would have logged this on the fifth frame had it not been stopped when "fast" ended on
  // the second.
  EXPECT_EQ(std::count(g_routineLog.begin(), g_routineLog.end(), "slowend"), 0);
  EXPECT_EQ(g_routineLog.back(), "group");
  EXPECT_EQ(routine_debug::LiveFrames(), 0);
}

TEST_F(RoutineTest, GroupDiesWithItsHost) {
  int winner = -2;
  Host* h = MakeHost();
  StartRoutine(h, Group(false, &winner));
  App::Get().StepFrames(1);
  // The members run inside a group awaited by the host's routine, so losing the host must end them
  // as well as the routine.
  h->gameObject()->SetActive(false);
  App::Get().StepFrames(10);
  EXPECT_EQ(std::count(g_routineLog.begin(), g_routineLog.end(), "group"), 0);
  EXPECT_EQ(std::count(g_routineLog.begin(), g_routineLog.end(), "slowend"), 0);
  EXPECT_EQ(routine_debug::LiveFrames(), 0);
}

Routine TimeoutCase(double limit, bool* inTime) {
  *inTime = co_await Timeout(Ticker("w", 10), limit);
  g_routineLog.push_back("timeout done");
}

TEST_F(RoutineTest, TimeoutReportsWhetherItEndedInTime) {
  struct Case {
    double limit;
    bool inTime;
  };
  // The ticker needs ten frames, about 0.17 s: well within 1.0 s but past 0.05 s, which is three
  // frames.
  for (Case c : {Case{1.0, true}, Case{0.05, false}}) {
    g_routineLog.clear();
    bool inTime = !c.inTime;
    StartTask(TimeoutCase(c.limit, &inTime));
    // 70 frames exceed one second, so the longer limit has also passed and must not alter a result
    // already given.
    App::Get().StepFrames(70);
    EXPECT_EQ(inTime, c.inTime) << c.limit;
    EXPECT_EQ(g_routineLog.back(), "timeout done");
    EXPECT_EQ(std::count(g_routineLog.begin(), g_routineLog.end(), "wend"), c.inTime ? 1 : 0);
  }
}

TEST_F(RoutineTest, ResetDestroysPendingFrames) {
  StartTask(Ticker("a", 1000));
  std::vector<int> out;
  // Adds a hosted routine with an awaited child beside the hostless task, so the reset has to
  // clear both kinds and nested frames.
  StartRoutine(MakeHost(), Parent(&out).Named("p"));
  EXPECT_GT(routine_debug::LiveFrames(), 0);
  App::Get().Reset();
  EXPECT_EQ(routine_debug::LiveFrames(), 0);
  EXPECT_EQ(routine_debug::RunnerCount(), 0);
}

}  // namespace
