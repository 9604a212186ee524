/*
 * Runs coroutines as runners held in one scheduler list in start order. Starting one resumes it at
 * once up to its first suspension, where the await records a wait kind and the innermost frame;
 * ticks at Phase::Routines and Phase::EndOfFrame then resume runners whose wait is over. A root
 * frame is destroyed when it returns, throws, is stopped or loses its host. Destruction can
 * re-enter the scheduler, so dead runners stay in the list until the outermost guarded call
 * finishes. Groups and timeouts are built from extra runners that the waiting one polls.
 */
#include "engine/routine/routine.h"

#include <algorithm>
#include <unordered_map>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"

namespace engine {
namespace routine_detail {

namespace {
int g_liveFrames = 0;
// With a clock that has summed to 0.9999999, a wait until 1.0 counts as over instead of costing
// one more frame.
constexpr double kTimeEps = 1e-6;  // frame deltas are floats summed into a double clock
}  // namespace

PromiseBase::PromiseBase() { ++g_liveFrames; }
PromiseBase::~PromiseBase() { --g_liveFrames; }

// One started coroutine chain: the root frame and whatever it awaits.
struct Runner {
  std::uint64_t serial = 0;
  Weak<Component> host;
  // Still finds the count entry once the weak host reads null.
  const Component* hostRaw = nullptr;  // key of the host count; never dereferenced
  bool hosted = false;
  std::uint32_t generation = 0;
  std::coroutine_handle<> root;  // owned; null once destroyed
  std::coroutine_handle<> leaf;  // innermost suspended frame
  std::string name;

  WaitKind wait = WaitKind::None;
  std::int64_t frame = 0;  // frame of the suspension
  bool beforeEof = false;
  double until = 0;
  std::function<bool()> pred;
  double deadline = -1;
  bool deadlineReal = false;
  bool timedOut = false;

  bool running = false;
  bool ended = false;  // returned, failed or stopped: never resumed again
  bool stopRequested = false;
  bool gracefulStop = false;

  // hosted is tested first, because a null weak host alone can't tell a runner without a host from
  // one whose host has died. A changed generation fails too, so a host that is usable again
  // doesn't revive a runner started before the change.
  bool HostValid() const {
    if (!hosted) return true;
    const Component* c = host.Get();
    return c && !c->IsDestroying() && c->DisableGeneration() == generation;
  }
  std::string Label() const { return name.empty() ? fmt::format("Routine#{}", serial) : name; }
};

class Scheduler {
 public:
  static Scheduler& Get() {
    static Scheduler* s = new Scheduler();  // never destroyed: handles may outlive static teardown
    return *s;
  }

  // Only registers the frame. The promise gets the runner pointer so that awaits reached later can
  // find it.
  std::shared_ptr<Runner> Create(std::coroutine_handle<> root, PromiseBase& p, std::string name) {
    auto r = std::make_shared<Runner>();
    r->serial = nextSerial_++;
    r->root = root;
    r->leaf = root;
    r->name = std::move(name);
    p.runner = r.get();
    runners_.push_back(r);
    return r;
  }

  void Resume(Runner* r) {
    Guard g(*this);
    ClearWait(r);
    r->running = true;
    // Resumes nest when a routine starts another, so the outer runner is put back afterwards.
    Runner* outer = std::exchange(current_, r);
    r->leaf.resume();
    current_ = outer;
    r->running = false;
    // Only now is the frame suspended and may be destroyed; a stop asked for during the run was
    // merely flagged.
    if (r->ended || r->stopRequested || !r->HostValid()) {
      Destroy(r);
    } else if (r->wait == WaitKind::None) {
      // Suspended on a foreign awaitable: treat it as a one-frame wait.
      r->wait = WaitKind::NextFrame;
      r->frame = Time::frameCount();
    }
  }

  void Stop(Runner* r) {
    if (!r->root) return;
    if (r->running) {
      // A coroutine can't have its frame destroyed while it executes, so Resume does it at the
      // next suspension or return.
      r->stopRequested = true;
      return;
    }
    Destroy(r);
  }

  void Destroy(Runner* r) {
    Guard g(*this);
    if (!r->root) return;
    ClearWait(r);
    r->ended = true;
    dirty_ = true;
    if (r->hosted) {
      auto it = hostRunners_.find(r->hostRaw);
      if (it != hostRunners_.end() && --it->second <= 0) hostRunners_.erase(it);
    }
    // root is nulled before the destroy, so a nested Destroy of the same runner returns early and
    // handles already see it as finished.
    std::coroutine_handle<> h = std::exchange(r->root, {});
    h.destroy();  // may stop other runners through the destructors of its locals
  }

  void Tick(bool endOfFrame) {
    if (endOfFrame && eofWaiters_ == 0) return;
    Guard g(*this);
    const std::int64_t frame = Time::frameCount();
    // Walks by index because resumed routines may append runners and reallocate the vector; the
    // guard keeps entries from being erased meanwhile.
    for (size_t i = 0; i < runners_.size(); ++i) {
      Runner* r = runners_[i].get();
      if (!r->root || r->running) continue;
      if (r->stopRequested || !r->HostValid()) {
        Destroy(r);
        continue;
      }
      bool ready;
      if (endOfFrame) {
        if (r->wait != WaitKind::EndOfFrame) continue;
        // A wait made in frame 7 before the EndOfFrame phase resumes at the end of frame 7; one
        // made during that phase resumes at the end of frame 8.
        ready = r->frame < frame || (r->frame == frame && r->beforeEof);
      } else {
        // A wait made in frame 7 is looked at in frame 8 at the earliest, even for zero seconds.
        // This also skips runners appended during this very loop.
        if (r->wait == WaitKind::EndOfFrame || r->frame >= frame) continue;
        ready = Ready(r);
      }
      if (ready) Resume(r);
    }
  }

  bool Suspend(Runner* r, std::coroutine_handle<> leaf, WaitSpec&& spec) {
    r->leaf = leaf;
    r->wait = spec.kind;
    r->frame = Time::frameCount();
    switch (spec.kind) {
      case WaitKind::Seconds: r->until = Time::time() + spec.seconds; break;
      case WaitKind::RealSeconds: r->until = Time::unscaledTime() + spec.seconds; break;
      case WaitKind::EndOfFrame:
        r->beforeEof = App::Get().InFrame() && App::Get().CurrentPhase() < Phase::EndOfFrame;
        ++eofWaiters_;
        break;
      case WaitKind::Until:
      case WaitKind::While:
        r->pred = std::move(spec.pred);
        r->timedOut = false;
        r->deadlineReal = spec.timeoutReal;
        // A negative timeout means no deadline, stored as -1. A timeout of 2 set at time 10 gives
        // 12, on whichever clock was chosen.
        r->deadline = spec.timeout < 0 ? -1 : (spec.timeoutReal ? Time::unscaledTime() : Time::time()) + spec.timeout;
        break;
      default: break;
    }
    return true;
  }

  template <class F>
  void ForHost(const Component* host, F&& f) {
    Guard g(*this);
    for (size_t i = 0; i < runners_.size(); ++i) {
      Runner* r = runners_[i].get();
      if (r->root && r->hosted && r->host.Get() == host) f(r);
    }
  }

  void ResetAll() {
    // Destructors of frames may start new routines, which land in the emptied runners_; the loop
    // repeats until none are left.
    while (!runners_.empty()) {
      auto list = std::move(runners_);
      runners_.clear();
      for (auto& r : list) {
        r->running = false;
        Destroy(r.get());
      }
    }
    eofWaiters_ = 0;
    dirty_ = false;
    hostRunners_.clear();
  }

  int RunnerCount() const { return static_cast<int>(runners_.size()); }
  Runner* Current() const { return current_; }

  // Must come before the first Resume, which checks the host and during which started subroutines
  // inherit it.
  void Host(Runner* r, Component* host, std::uint32_t generation) {
    r->hosted = true;
    r->host = host;
    r->hostRaw = host;
    r->generation = generation;
    ++hostRunners_[host];
  }

  // The host just stopped being active and enabled, or is being destroyed:
  // its frames go now, while it still exists.
  void OnHostGeneration(Component* host) {
    if (hostRunners_.find(host) == hostRunners_.end()) return;
    ForHost(host, [this](Runner* r) { Stop(r); });
  }

 private:
  // Counts nested scheduler calls. Compacting only at depth zero keeps the indices and raw Runner
  // pointers of outer loops valid.
  struct Guard {
    explicit Guard(Scheduler& s) : s_(s) { ++s_.depth_; }
    ~Guard() {
      if (--s_.depth_ == 0 && s_.dirty_) s_.Compact();
    }
    Scheduler& s_;
  };

  Scheduler() {
    App& app = App::Get();
    app.AddHook(Phase::Routines, [this] { Tick(false); });
    app.AddHook(Phase::EndOfFrame, [this] { Tick(true); });
    app.AddResetHook([this] { ResetAll(); });
    Component::generationObserver = [](Component* c) { Get().OnHostGeneration(c); };
  }

  // Every wait ends through here, keeping eofWaiters_ equal to the runners waiting for the end of
  // frame; Tick skips that pass when it is zero.
  void ClearWait(Runner* r) {
    if (r->wait == WaitKind::EndOfFrame) --eofWaiters_;
    r->wait = WaitKind::None;
    r->pred = nullptr;
  }

  bool Ready(Runner* r) {
    switch (r->wait) {
      case WaitKind::NextFrame: return true;
      case WaitKind::Seconds: return Time::time() + kTimeEps >= r->until;
      case WaitKind::RealSeconds: return Time::unscaledTime() + kTimeEps >= r->until;
      case WaitKind::Until:
      case WaitKind::While: {
        bool held;
        try {
          // The condition is tested before the deadline, so one that holds on the very frame the
          // time runs out doesn't count as timed out.
          held = r->pred() == (r->wait == WaitKind::Until);
        } catch (const std::exception& e) {
          log::Errorf("routine '{}' stopped: its wait condition threw: {}", r->Label(), e.what());
          Destroy(r);
          return false;
        }
        if (held) return true;
        if (r->deadline >= 0 && (r->deadlineReal ? Time::unscaledTime() : Time::time()) + kTimeEps >= r->deadline) {
          r->timedOut = true;
          return true;
        }
        return false;
      }
      default: return false;
    }
  }

  void Compact() {
    dirty_ = false;
    runners_.erase(std::remove_if(runners_.begin(), runners_.end(), [](const auto& r) { return !r->root; }),
                   runners_.end());
  }

  std::vector<std::shared_ptr<Runner>> runners_;  // start order
  std::uint64_t nextSerial_ = 1;
  int depth_ = 0;
  bool dirty_ = false;
  int eofWaiters_ = 0;
  std::unordered_map<const Component*, int> hostRunners_;  // live hosted runners per host
  Runner* current_ = nullptr;                              // the runner being resumed
};

// An awaited frame hands control straight to its awaiter, which becomes the new leaf. A root frame
// has nobody to receive its exception, so it is logged here, and the no-op handle returns control
// to Resume, which destroys the frame.
std::coroutine_handle<> PromiseBase::FinalAwaiter::Finish(PromiseBase& p) noexcept {
  if (p.continuation) {
    SetRunnerLeaf(p.runner, p.continuation);
    return p.continuation;
  }
  if (Runner* r = p.runner) {
    r->ended = true;
    if (p.error) {
      try {
        std::rethrow_exception(p.error);
      } catch (const std::exception& e) {
        log::Errorf("routine '{}' ended by an exception: {}", r->Label(), e.what());
      } catch (...) {
        log::Errorf("routine '{}' ended by an unknown exception", r->Label());
      }
    }
  }
  return std::noop_coroutine();
}

void SetRunnerLeaf(Runner* r, std::coroutine_handle<> h) noexcept {
  if (r) r->leaf = h;
}

bool Suspend(PromiseBase& p, std::coroutine_handle<> leaf, WaitSpec&& spec) {
  if (!p.runner) return false;
  return Scheduler::Get().Suspend(p.runner, leaf, std::move(spec));
}

// Keeps the result of the last Until or While wait until the next such wait resets it.
bool TimedOut(const PromiseBase& p) { return p.runner && p.runner->timedOut; }

}  // namespace routine_detail

struct RoutineAccess {
  static RoutineHandle Make(const std::shared_ptr<routine_detail::Runner>& r) {
    RoutineHandle h;
    h.r_ = r;
    h.started_ = true;
    h.name_ = r->name;
    h.serial_ = r->serial;
    return h;
  }
  static std::shared_ptr<routine_detail::Runner> Lock(const RoutineHandle& h) { return h.r_.lock(); }
};

namespace routine_detail {

// Takes over the root frame: it is destroyed when the host is unusable, and the returned handle is
// then empty. Otherwise the routine runs to its first suspension before this returns, so one that
// never suspends is already finished when the caller gets the handle.
RoutineHandle Start(Component* host, std::coroutine_handle<> root, PromiseBase& p, std::string name) {
  if (host && !host->isActiveAndEnabled()) {
    GameObject* go = host->gameObject();
    log::Warningf("routine '{}' not started: its host on '{}' is not active and enabled",
                  name.empty() ? std::string("(unnamed)") : name, go ? go->Path() : std::string("?"));
    root.destroy();
    return {};
  }
  Scheduler& s = Scheduler::Get();
  auto r = s.Create(root, p, std::move(name));
  if (host) s.Host(r.get(), host, host->DisableGeneration());
  RoutineHandle h = RoutineAccess::Make(r);
  s.Resume(r.get());
  return h;
}

namespace {
RoutineHandle StartSub(const Runner* parent, Routine item) {
  std::string name = item.name();
  auto h = item.Release();
  if (!h) return {};
  if (parent && !parent->HostValid()) {
    h.destroy();
    return {};
  }
  Scheduler& s = Scheduler::Get();
  auto r = s.Create(h, h.promise(), std::move(name));
  // Takes the parent's generation, not the host's current one, so both lose validity together.
  if (parent && parent->hosted) s.Host(r.get(), parent->host.Get(), parent->generation);
  RoutineHandle out = RoutineAccess::Make(r);
  s.Resume(r.get());
  return out;
}
}  // namespace

// When the awaiting frame is destroyed mid-wait, its subroutines are stopped with it.
GroupAwaiter::~GroupAwaiter() {
  for (auto& s : subs_) s.Stop();
}

// Each item gets its own runner and runs to its first suspension here; if that already settles the
// group, no wait is set up. Subroutines sit after the parent in the list, so one finishing in the
// Routines tick of frame 7 is noticed by the parent in frame 8.
bool GroupAwaiter::Launch(PromiseBase& p, std::coroutine_handle<> leaf) {
  subs_.reserve(items_.size());
  for (auto& item : items_) subs_.push_back(StartSub(p.runner, std::move(item)));
  items_.clear();
  if (Done()) return false;
  WaitSpec spec;
  spec.kind = WaitKind::Until;
  spec.pred = [this] { return Done(); };
  return Suspend(p, leaf, std::move(spec));
}

// Failed, stopped and empty items count as done, as does an empty group.
bool GroupAwaiter::Done() const {
  if (any_) {
    for (const auto& s : subs_)
      if (!s.IsRunning()) return true;
    return subs_.empty();
  }
  for (const auto& s : subs_)
    if (s.IsRunning()) return false;
  return true;
}

int GroupAwaiter::await_resume() {
  if (!any_) return -1;
  int winner = -1;
  // The lowest index wins a tie: if items 1 and 2 finished in the same frame, the result is 1. The
  // rest are stopped; an empty group gives -1.
  for (size_t i = 0; i < subs_.size(); ++i)
    if (winner < 0 && !subs_[i].IsRunning()) winner = static_cast<int>(i);
  for (auto& s : subs_) s.Stop();
  return winner;
}

}  // namespace routine_detail

// ------------------------------------------------------------------ handles

bool RoutineHandle::IsRunning() const {
  auto r = r_.lock();
  return r && r->root && !r->ended && !r->stopRequested && r->HostValid();
}

void RoutineHandle::Stop() {
  if (auto r = r_.lock()) routine_detail::Scheduler::Get().Stop(r.get());
}

// Sets a flag and nothing more: the routine keeps running until it polls StopRequested itself.
// Runners started by a group have their own flag and don't see this one.
void RoutineHandle::RequestStop() {
  if (auto r = r_.lock()) r->gracefulStop = true;
}

bool StopRequested() {
  auto* r = routine_detail::Scheduler::Get().Current();
  return r && r->gracefulStop;
}

std::string RoutineHandle::ToString() const {
  if (!started_) return {};
  return name_.empty() ? fmt::format("Routine#{}", serial_) : name_;
}

routine_detail::WaitAwaiter<void> RoutineHandle::operator co_await() const {
  routine_detail::WaitAwaiter<void> a;
  a.spec.kind = routine_detail::WaitKind::Until;
  // Captures the weak pointer rather than this, so the wait neither keeps the runner alive nor
  // depends on the handle lasting.
  a.spec.pred = [r = r_] {
    RoutineHandle h;
    h.r_ = r;
    return !h.IsRunning();
  };
  a.ready = !IsRunning();
  return a;
}

// Stops every runner of the host with this name, group members included; one that is executing now
// goes at its next suspension.
void StopRoutine(Component* host, std::string_view name) {
  auto& s = routine_detail::Scheduler::Get();
  s.ForHost(host, [&](routine_detail::Runner* r) {
    if (r->name == name) s.Stop(r);
  });
}

void StopAllRoutines(Component* host) {
  auto& s = routine_detail::Scheduler::Get();
  s.ForHost(host, [&](routine_detail::Runner* r) { s.Stop(r); });
}

// Counts runners, not call chains: a hosted routine waiting on a group of three running items
// counts as four.
int RunningRoutineCount(const Component* host) {
  int n = 0;
  routine_detail::Scheduler::Get().ForHost(host, [&](routine_detail::Runner* r) {
    if (!r->ended && !r->stopRequested && r->HostValid()) ++n;
  });
  return n;
}

Routine Delay(double seconds) { co_await WaitSeconds(seconds); }
Routine RealDelay(double seconds) { co_await WaitRealSeconds(seconds); }

routine_detail::GroupAwaiter WhenAll(std::vector<Routine> items) { return {std::move(items), false}; }
routine_detail::GroupAwaiter WhenAny(std::vector<Routine> items) { return {std::move(items), true}; }

Task<bool> Timeout(Routine r, double seconds, bool realTime) {
  // Built outside the await: a conditional of prvalues inside a co_await
  // expression is miscompiled by g++ 12.
  Routine limit = realTime ? RealDelay(seconds) : Delay(seconds);
  // The routine is item 0 and the limit item 1, so a tie yields true. True means it ended first,
  // even by an exception; on false it has been stopped.
  int w = co_await WhenAny(std::move(r), std::move(limit));
  co_return w == 0;
}

namespace routine_debug {
// Counts live promises, so awaited frames and coroutines not yet started are included, unlike
// RunnerCount.
int LiveFrames() { return routine_detail::g_liveFrames; }
int RunnerCount() { return routine_detail::Scheduler::Get().RunnerCount(); }
}  // namespace routine_debug

}  // namespace engine
