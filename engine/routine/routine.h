#pragma once
// Coroutines on the main thread.
//
// `Routine` and `Task<T>` are lazy coroutine types: calling the function only
// builds the frame. A routine runs when it is started on a host component
// (StartRoutine), started detached (StartTask), or awaited by another routine
// or task (then it runs inside its awaiter, synchronously up to its first wait).
//
// A started routine runs at once until its first wait. It then resumes in the
// Routines phase of a later frame (end-of-frame waits: in the EndOfFrame phase),
// all runners in start order. Every wait suspends: the earliest resume is the
// next frame (an end-of-frame wait awaited before this frame's end-of-frame
// phase resumes in it).
//
// A hosted routine stops, and is never resumed again, once its host is
// destroyed (from the Destroy call on), deactivated or disabled: the host's
// disable generation is compared before every resume. Stopping destroys the
// coroutine frame with everything it awaits. Stopping a routine from inside
// itself lets it run to its next wait, then destroys it.
//
// Rules for coroutine functions (the frame outlives the caller's stack):
//  - no reference or pointer-to-temporary parameters: take parameters by value;
//  - no capturing lambda as a coroutine: a lambda's captures die with the
//    lambda object, long before its frame is done. Use a free or member
//    function with value parameters instead;
//  - build a routine chosen by `?:` in a local before awaiting it: g++ 12
//    miscompiles a conditional of coroutine calls inside a co_await.
// An exception escaping a started routine ends it and is logged; one escaping
// an awaited routine or task is rethrown in the awaiter.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

class RoutineHandle;

namespace routine_detail {

enum class WaitKind : std::uint8_t { None, NextFrame, EndOfFrame, Seconds, RealSeconds, Until, While };

struct Runner;

struct PromiseBase {
  Runner* runner = nullptr;
  std::coroutine_handle<> continuation;  // the awaiting coroutine (same runner)
  std::exception_ptr error;

  PromiseBase();
  ~PromiseBase();
  PromiseBase(const PromiseBase&) = delete;
  PromiseBase& operator=(const PromiseBase&) = delete;

  std::suspend_always initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    static std::coroutine_handle<> Finish(PromiseBase& p) noexcept;
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
      return Finish(h.promise());
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { error = std::current_exception(); }
};

// What a suspended runner waits for.
struct WaitSpec {
  WaitKind kind = WaitKind::None;
  double seconds = 0;          // Seconds / RealSeconds
  std::function<bool()> pred;  // Until / While
  double timeout = -1;         // Until / While: gives up after that many seconds (< 0: never)
  bool timeoutReal = false;    // the timeout counts unscaled seconds
};

// Sets the wait of the runner that owns `leaf`. Returns false when the wait
// cannot be honoured (no runner): the awaiter then continues at once.
bool Suspend(PromiseBase& p, std::coroutine_handle<> leaf, WaitSpec&& spec);
// True when the runner of p gave up its last Until/While wait on a timeout.
bool TimedOut(const PromiseBase& p);

template <class T>
struct ValueSlot {
  std::optional<T> value;
  template <class U>
  void return_value(U&& v) {
    value.emplace(std::forward<U>(v));
  }
};
struct VoidSlot {
  void return_void() noexcept {}
};

// Awaits a child coroutine: it joins the awaiter's runner, runs at once and
// hands control back when it ends. Owns the child frame.
template <class Promise>
class ChildAwaiter {
 public:
  explicit ChildAwaiter(std::coroutine_handle<Promise> h) noexcept : child_(h) {}
  ChildAwaiter(ChildAwaiter&& o) noexcept : child_(std::exchange(o.child_, {})) {}
  ChildAwaiter(const ChildAwaiter&) = delete;
  ChildAwaiter& operator=(const ChildAwaiter&) = delete;
  ChildAwaiter& operator=(ChildAwaiter&&) = delete;
  ~ChildAwaiter() {
    if (child_) child_.destroy();
  }

  bool await_ready() const noexcept { return !child_ || child_.done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
    Promise& cp = child_.promise();
    cp.runner = parent.promise().runner;
    cp.continuation = parent;
    SetLeaf(cp.runner, child_);
    return child_;
  }
  decltype(auto) await_resume() {
    if (!child_) throw std::logic_error("awaited an empty routine or task");
    Promise& cp = child_.promise();
    if (cp.error) std::rethrow_exception(cp.error);
    if constexpr (requires { cp.value; }) {
      return std::move(*cp.value);
    }
  }

 private:
  static void SetLeaf(Runner* r, std::coroutine_handle<> h) noexcept;
  std::coroutine_handle<Promise> child_;
};

void SetRunnerLeaf(Runner* r, std::coroutine_handle<> h) noexcept;
template <class Promise>
void ChildAwaiter<Promise>::SetLeaf(Runner* r, std::coroutine_handle<> h) noexcept {
  SetRunnerLeaf(r, h);
}

// The awaitable of every timed or conditional wait.
template <class Result>
struct WaitAwaiter {
  WaitSpec spec;
  bool ready = false;  // nothing to wait for
  bool await_ready() const noexcept { return ready; }
  template <class P>
  bool await_suspend(std::coroutine_handle<P> h) {
    promise_ = &h.promise();
    return Suspend(h.promise(), h, std::move(spec));
  }
  Result await_resume() const noexcept {
    if constexpr (std::is_same_v<Result, bool>) return promise_ == nullptr || !TimedOut(*promise_);
  }
  PromiseBase* promise_ = nullptr;
};

}  // namespace routine_detail

// A coroutine hosted by a component (or awaited by another coroutine).
class Routine {
 public:
  struct promise_type : routine_detail::PromiseBase, routine_detail::VoidSlot {
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})), name_(std::move(o.name_)) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
      name_ = std::move(o.name_);
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }

  // False once started, awaited or moved from.
  bool Valid() const { return static_cast<bool>(h_); }
  explicit operator bool() const { return Valid(); }

  // A printable name (shown by handles and in logs); empty by default.
  const std::string& name() const { return name_; }
  Routine&& Named(std::string n) && {
    name_ = std::move(n);
    return std::move(*this);
  }
  void SetName(std::string n) { name_ = std::move(n); }

  routine_detail::ChildAwaiter<promise_type> operator co_await() && noexcept {
    return routine_detail::ChildAwaiter<promise_type>(std::exchange(h_, {}));
  }

  std::coroutine_handle<promise_type> Release() { return std::exchange(h_, {}); }

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
  std::coroutine_handle<promise_type> h_;
  std::string name_;
};

// A coroutine not tied to any object; awaitable, yields a value.
template <class T = void>
class Task {
 public:
  struct promise_type : routine_detail::PromiseBase,
                        std::conditional_t<std::is_void_v<T>, routine_detail::VoidSlot, routine_detail::ValueSlot<T>> {
    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
  };

  Task() = default;
  Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() {
    if (h_) h_.destroy();
  }

  bool Valid() const { return static_cast<bool>(h_); }
  explicit operator bool() const { return Valid(); }

  routine_detail::ChildAwaiter<promise_type> operator co_await() && noexcept {
    return routine_detail::ChildAwaiter<promise_type>(std::exchange(h_, {}));
  }

  std::coroutine_handle<promise_type> Release() { return std::exchange(h_, {}); }

 private:
  explicit Task(std::coroutine_handle<promise_type> h) : h_(h) {}
  std::coroutine_handle<promise_type> h_;
};

// A started routine or task. Copyable; does not keep the routine alive.
class RoutineHandle {
 public:
  RoutineHandle() = default;

  // True while the routine has neither ended nor been stopped.
  bool IsRunning() const;
  // Stops it (no-op when it already ended): the frame is destroyed, the
  // routine never runs again.
  void Stop();
  // Graceful stop: only raises a flag that the routine reads with
  // StopRequested() and acts on in its own time.
  void RequestStop();
  // Forgets the routine without stopping it.
  void Reset() { r_.reset(); }
  // True when this handle was given a started routine (running or not), like
  // a non-null reference to it.
  explicit operator bool() const { return started_; }
  // The routine's name, or "Routine#<start number>".
  std::string ToString() const;
  bool operator==(const RoutineHandle& o) const { return !r_.owner_before(o.r_) && !o.r_.owner_before(r_); }

  // Awaiting a handle waits until that routine has ended or been stopped.
  routine_detail::WaitAwaiter<void> operator co_await() const;

 private:
  friend struct RoutineAccess;
  std::weak_ptr<routine_detail::Runner> r_;
  bool started_ = false;
  std::string name_;
  std::uint64_t serial_ = 0;
};

namespace routine_detail {
RoutineHandle Start(Component* host, std::coroutine_handle<> root, PromiseBase& p, std::string name);
}

// ---- Starting and stopping

// Starts the routine on the host; it runs at once until its first wait. A host
// that is not active and enabled (or is being destroyed) refuses with a
// warning and the routine never runs.
inline RoutineHandle StartRoutine(Component* host, Routine r) {
  std::string name = r.name();
  auto h = r.Release();
  if (!h) return {};
  return routine_detail::Start(host, h, h.promise(), std::move(name));
}
// Named start, so that StopRoutine(host, name) finds it.
inline RoutineHandle StartRoutine(Component* host, std::string name, Routine r) {
  r.SetName(std::move(name));
  return StartRoutine(host, std::move(r));
}
// A task on a host: it stops with the host like a routine.
template <class T>
RoutineHandle StartRoutine(Component* host, Task<T> t, std::string name = {}) {
  auto h = t.Release();
  if (!h) return {};
  return routine_detail::Start(host, h, h.promise(), std::move(name));
}
// Fire-and-forget start of a task (or routine) tied to no object.
template <class T>
RoutineHandle StartTask(Task<T> t, std::string name = {}) {
  auto h = t.Release();
  if (!h) return {};
  return routine_detail::Start(nullptr, h, h.promise(), std::move(name));
}
inline RoutineHandle StartTask(Routine r) {
  std::string name = r.name();
  auto h = r.Release();
  if (!h) return {};
  return routine_detail::Start(nullptr, h, h.promise(), std::move(name));
}

inline void StopRoutine(RoutineHandle& h) { h.Stop(); }
// Inside a routine or task: whether RequestStop was called on the running one.
bool StopRequested();
// Stops every routine of the host started under that name.
void StopRoutine(Component* host, std::string_view name);
void StopAllRoutines(Component* host);
// Number of live routines of the host (for checks and tests).
int RunningRoutineCount(const Component* host);

// A component with the routine calls as members.
class RoutineHost : public Component {
 public:
  RoutineHandle StartRoutine(Routine r) { return engine::StartRoutine(this, std::move(r)); }
  RoutineHandle StartRoutine(std::string name, Routine r) {
    return engine::StartRoutine(this, std::move(name), std::move(r));
  }
  void StopRoutine(RoutineHandle& h) { h.Stop(); }
  void StopRoutine(std::string_view name) { engine::StopRoutine(this, name); }
  void StopAllRoutines() { engine::StopAllRoutines(this); }
};

// ---- Waits

namespace routine_detail {
template <class R = void>
WaitAwaiter<R> MakeWait(WaitKind kind, double seconds = 0, std::function<bool()> pred = {}, double timeout = -1,
                        bool timeoutReal = false) {
  WaitAwaiter<R> a;
  a.spec.kind = kind;
  a.spec.seconds = seconds;
  a.spec.pred = std::move(pred);
  a.spec.timeout = timeout;
  a.spec.timeoutReal = timeoutReal;
  return a;
}
}  // namespace routine_detail

inline routine_detail::WaitAwaiter<void> NextFrame() {
  return routine_detail::MakeWait(routine_detail::WaitKind::NextFrame);
}
inline routine_detail::WaitAwaiter<void> EndOfFrame() {
  return routine_detail::MakeWait(routine_detail::WaitKind::EndOfFrame);
}
// Seconds of scaled time (frozen while the time scale is 0).
inline routine_detail::WaitAwaiter<void> WaitSeconds(double seconds) {
  return routine_detail::MakeWait(routine_detail::WaitKind::Seconds, seconds);
}
// Seconds of real (unscaled) time.
inline routine_detail::WaitAwaiter<void> WaitRealSeconds(double seconds) {
  return routine_detail::MakeWait(routine_detail::WaitKind::RealSeconds, seconds);
}
// Checked once per frame from the next frame on. With a timeout (seconds of
// scaled time, or real time when timeoutReal) the await yields false when it
// gave up, true when the condition was met.
inline routine_detail::WaitAwaiter<bool> WaitUntil(std::function<bool()> pred, double timeout = -1,
                                                   bool timeoutReal = false) {
  return routine_detail::MakeWait<bool>(routine_detail::WaitKind::Until, 0, std::move(pred), timeout, timeoutReal);
}
inline routine_detail::WaitAwaiter<bool> WaitWhile(std::function<bool()> pred, double timeout = -1,
                                                   bool timeoutReal = false) {
  return routine_detail::MakeWait<bool>(routine_detail::WaitKind::While, 0, std::move(pred), timeout, timeoutReal);
}

// Plain delay coroutines (for WhenAny/Timeout and task code).
Routine Delay(double seconds);
Routine RealDelay(double seconds);

// ---- Groups

namespace routine_detail {

class GroupAwaiter {
 public:
  GroupAwaiter(std::vector<Routine> items, bool any) : items_(std::move(items)), any_(any) {}
  GroupAwaiter(GroupAwaiter&&) = default;
  GroupAwaiter(const GroupAwaiter&) = delete;
  GroupAwaiter& operator=(const GroupAwaiter&) = delete;
  GroupAwaiter& operator=(GroupAwaiter&&) = delete;
  ~GroupAwaiter();

  bool await_ready() const noexcept { return items_.empty(); }
  template <class P>
  bool await_suspend(std::coroutine_handle<P> h) {
    return Launch(h.promise(), h);
  }
  // WhenAny: index of the first that ended (the lowest on a tie); WhenAll: -1.
  int await_resume();

 private:
  bool Launch(PromiseBase& p, std::coroutine_handle<> leaf);
  bool Done() const;
  std::vector<Routine> items_;
  std::vector<RoutineHandle> subs_;
  bool any_;
};

template <class T>
Routine AsRoutine(Task<T> t) {
  co_await std::move(t);
}
inline Routine AsRoutine(Routine r) { return r; }

}  // namespace routine_detail

// Runs them side by side (same host as the awaiter) and resumes once all ended.
routine_detail::GroupAwaiter WhenAll(std::vector<Routine> items);
// Resumes once one ended, stops the others; yields that one's index.
routine_detail::GroupAwaiter WhenAny(std::vector<Routine> items);
template <class... A>
routine_detail::GroupAwaiter WhenAll(A&&... a) {
  std::vector<Routine> v;
  (v.push_back(routine_detail::AsRoutine(std::forward<A>(a))), ...);
  return WhenAll(std::move(v));
}
template <class... A>
routine_detail::GroupAwaiter WhenAny(A&&... a) {
  std::vector<Routine> v;
  (v.push_back(routine_detail::AsRoutine(std::forward<A>(a))), ...);
  return WhenAny(std::move(v));
}
// Runs the routine with a time limit; yields true when it ended in time, false
// when it was stopped by the limit.
Task<bool> Timeout(Routine r, double seconds, bool realTime = false);

namespace routine_debug {
// Coroutine frames alive right now (leak checks in tests).
int LiveFrames();
// Runners known to the scheduler, finished ones not yet swept included.
int RunnerCount();
}  // namespace routine_debug

}  // namespace engine
