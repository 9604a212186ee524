#pragma once
// Tweens: values driven over time, updated in the Tweens phase of the frame.
//
//   DOMove(tr, {0, 100, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([] { ... });
//   Sequence s = Tweens::Sequence();
//   s.Append(DOScale(tr, 1.2f, 0.1f)).AppendInterval(0.05f).Append(DOScale(tr, 1, 0.1f));
//
// A `Tween` is a small handle; copies refer to the same tween, and a handle
// whose tween was killed (or completed and auto-killed) is simply inactive:
// every call on it is a no-op. Sequences are tweens too (`Sequence` is the
// same handle type).
//
// Defaults: ease OutQuad for tweens and Linear for sequences (a sequence's
// ease reshapes its whole timeline); auto-kill on completion; scaled time.
// A tween reads its start value when it starts (after its delay) and first
// moves in the Tweens phase of the frame it was created in (when created
// before that phase) or of the next one.
//
// A tween with a target (every transform and widget tween has one; getter
// and setter tweens can be given one with SetTarget) is killed, with no
// callback, as soon as its target is destroyed: no setter ever touches a
// destroyed object. Kill never runs OnComplete unless asked to complete; it
// runs OnKill.
//
// A tween put into a sequence is driven by it: configure it before adding it
// (its delay and loops count in the sequence's timing; infinite loops count
// as one; its own time scale, update mode and speed-based flag give way to
// the sequence's clock). Its callbacks still fire. Kill by target or id also reaches tweens
// inside sequences; the sequence then leaves them where they are.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "engine/tween/animation_curve.h"
#include "engine/tween/ease.h"

namespace engine {

enum class LoopType { Restart, Yoyo, Incremental };

// An id to group tweens by: an integer, a string or an address.
class TweenId {
 public:
  TweenId() = default;
  TweenId(int v) : kind_(Kind::Int), i_(v) {}                        // NOLINT: ids are written inline
  TweenId(std::int64_t v) : kind_(Kind::Int), i_(v) {}               // NOLINT
  TweenId(const char* s) : kind_(Kind::String), s_(s ? s : "") {}    // NOLINT
  TweenId(std::string s) : kind_(Kind::String), s_(std::move(s)) {}  // NOLINT
  TweenId(std::string_view s) : kind_(Kind::String), s_(s) {}        // NOLINT
  TweenId(const void* p)
      : kind_(Kind::Pointer), i_(static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(p))) {}  // NOLINT
  bool empty() const { return kind_ == Kind::None; }
  bool operator==(const TweenId& o) const { return kind_ == o.kind_ && i_ == o.i_ && s_ == o.s_; }
  std::string ToString() const;

 private:
  enum class Kind : std::uint8_t { None, Int, String, Pointer };
  Kind kind_ = Kind::None;
  std::int64_t i_ = 0;
  std::string s_;
};

namespace tween_detail {

struct TweenImpl;

// Reads and writes the tweened value.
class Plugin {
 public:
  virtual ~Plugin() = default;
  // Captures the start value (relative: the end value becomes start + end).
  virtual void Startup(bool relative) = 0;
  // Sets the value for eased progress e; `cycles` whole changes are added on
  // top (incremental loops).
  virtual void Apply(float e, int cycles) = 0;
  // Distance covered, for speed-based durations.
  virtual float Distance() const { return 0; }
  // Swaps start and end: sets the given end at once, tweens to the current value.
  virtual void SetFrom(bool /*relative*/) {}
};

// Value arithmetic shared by the plugins.
inline float Mix(float a, float b, float e) { return a * (1 - e) + b * e; }
inline double Mix(double a, double b, float e) { return a * (1 - e) + b * e; }
inline int Mix(int a, int b, float e) {
  return static_cast<int>(std::lround(a * (1.0 - e) + b * static_cast<double>(e)));
}
inline std::int64_t Mix(std::int64_t a, std::int64_t b, float e) {
  return static_cast<std::int64_t>(std::llround(a * (1.0 - e) + b * static_cast<double>(e)));
}
inline Vec2 Mix(Vec2 a, Vec2 b, float e) { return {Mix(a.x, b.x, e), Mix(a.y, b.y, e)}; }
inline Vec3 Mix(Vec3 a, Vec3 b, float e) { return {Mix(a.x, b.x, e), Mix(a.y, b.y, e), Mix(a.z, b.z, e)}; }
inline Color Mix(Color a, Color b, float e) {
  return {Mix(a.r, b.r, e), Mix(a.g, b.g, e), Mix(a.b, b.b, e), Mix(a.a, b.a, e)};
}
template <class T>
T Add(T a, T b) {
  if constexpr (std::is_same_v<T, Color>) return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
  else return static_cast<T>(a + b);
}
template <class T>
T Sub(T a, T b) {
  if constexpr (std::is_same_v<T, Color>) return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
  else return static_cast<T>(a - b);
}
template <class T>
T Times(T a, int k) {
  if constexpr (std::is_same_v<T, Color>) return {a.r * k, a.g * k, a.b * k, a.a * k};
  else if constexpr (std::is_arithmetic_v<T>) return static_cast<T>(a * k);
  else return a * static_cast<float>(k);
}
template <class T>
float Magnitude(T v) {
  if constexpr (std::is_same_v<T, Color>) return std::sqrt(v.r * v.r + v.g * v.g + v.b * v.b + v.a * v.a);
  else if constexpr (std::is_arithmetic_v<T>) return static_cast<float>(v < 0 ? -v : v);
  else return v.Length();
}
inline float Snap(float v) { return std::round(v); }
inline double Snap(double v) { return std::round(v); }
inline Vec2 Snap(Vec2 v) { return {std::round(v.x), std::round(v.y)}; }
inline Vec3 Snap(Vec3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }
template <class T>
T Snap(T v) {
  return v;
}

template <class T>
class ValuePlugin final : public Plugin {
 public:
  ValuePlugin(std::function<T()> get, std::function<void(T)> set, T end, bool snapping)
      : get_(std::move(get)), set_(std::move(set)), end_(end), snapping_(snapping) {}
  void Startup(bool relative) override {
    if (!from_) {
      start_ = get_();
      if (relative) end_ = Add(start_, end_);
    }
    change_ = Sub(end_, start_);
  }
  void Apply(float e, int cycles) override {
    T v = Mix(start_, end_, e);
    if (cycles) v = Add(v, Times(change_, cycles));
    if (snapping_) v = Snap(v);
    set_(v);
  }
  float Distance() const override { return Magnitude(change_); }
  void SetFrom(bool relative) override {
    T cur = get_();
    start_ = relative ? Add(cur, end_) : end_;
    end_ = cur;
    from_ = true;
    set_(snapping_ ? Snap(start_) : start_);
  }

 private:
  std::function<T()> get_;
  std::function<void(T)> set_;
  T end_, start_{}, change_{};
  bool snapping_;
  bool from_ = false;
};

// Alpha of a colour: rgb is read back each step, so other changes survive.
class AlphaPlugin final : public Plugin {
 public:
  AlphaPlugin(std::function<Color()> get, std::function<void(Color)> set, float end)
      : get_(std::move(get)), set_(std::move(set)), end_(end) {}
  void Startup(bool relative) override {
    if (!from_) {
      start_ = get_().a;
      if (relative) end_ += start_;
    }
  }
  void Apply(float e, int cycles) override {
    Color c = get_();
    c.a = Mix(start_, end_, e) + (end_ - start_) * cycles;
    set_(c);
  }
  float Distance() const override { return std::fabs(end_ - start_); }
  void SetFrom(bool relative) override {
    Color c = get_();
    start_ = relative ? c.a + end_ : end_;
    end_ = c.a;
    from_ = true;
    c.a = start_;
    set_(c);
  }

 private:
  std::function<Color()> get_;
  std::function<void(Color)> set_;
  float end_, start_ = 0;
  bool from_ = false;
};

// Types text in: the end text grows visible character by visible character
// (UTF-8 aware; rich-text tags count as no characters and are kept whole),
// followed by what remains of the start text.
class TextPlugin final : public Plugin {
 public:
  TextPlugin(std::function<std::string()> get, std::function<void(std::string)> set, std::string end, bool richText)
      : get_(std::move(get)), set_(std::move(set)), end_(std::move(end)), rich_(richText) {}
  void Startup(bool relative) override;
  void Apply(float e, int cycles) override;
  float Distance() const override { return static_cast<float>(endVisible_); }
  static int VisibleLength(std::string_view s, bool rich);
  // The first n visible characters of s; with rich text, the tags that follow are kept too.
  static std::string Prefix(std::string_view s, int n, bool rich);
  // What follows the first n visible characters.
  static std::string_view SuffixAfter(std::string_view s, int n, bool rich);

 private:
  std::function<std::string()> get_;
  std::function<void(std::string)> set_;
  std::string end_, start_;
  bool rich_;
  int endVisible_ = 0;
  int lastShown_ = -1;
};

TweenImpl* NewTween(bool sequence);
// Uniform in [0, 1) from the tween module's seedable generator (shakes).
float Random01();
void SetPlugin(TweenImpl* t, std::unique_ptr<Plugin> p, const Object* target, float duration);

}  // namespace tween_detail

// Handle to a tween or sequence.
class Tween {
 public:
  Tween() = default;

  // ---- settings (before it starts; chainable)
  Tween& SetEase(Ease ease);
  Tween& SetEase(Ease ease, float overshootOrAmplitude);
  Tween& SetEase(Ease ease, float amplitude, float period);
  Tween& SetEase(const AnimationCurve& curve);
  Tween& SetEase(std::function<float(float)> ease);
  Tween& SetDelay(float seconds);
  // loops: -1 = forever.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // The end value is an offset from the start value.
  Tween& SetRelative(bool relative = true);
  // The duration given at creation is a speed (units per second).
  Tween& SetSpeedBased(bool speedBased = true);
  // true: runs on unscaled time (ignores the global time scale).
  Tween& SetUpdate(bool independentUpdate);
  Tween& SetId(TweenId id);
  Tween& SetTarget(const Object* target);
  Tween& SetAutoKill(bool autoKill);
  Tween& SetTimeScale(float scale);
  // Jumps to the given end value now and tweens back to the current value.
  Tween& From(bool relative = false);

  Tween& OnStart(std::function<void()> f);
  Tween& OnPlay(std::function<void()> f);
  Tween& OnPause(std::function<void()> f);
  Tween& OnUpdate(std::function<void()> f);
  Tween& OnStepComplete(std::function<void()> f);
  Tween& OnComplete(std::function<void()> f);
  Tween& OnKill(std::function<void()> f);

  // ---- sequences (before the sequence starts)
  Tween& Append(const Tween& t);
  Tween& Join(const Tween& t);
  Tween& Insert(float atPosition, const Tween& t);
  Tween& Prepend(const Tween& t);
  Tween& AppendCallback(std::function<void()> f);
  Tween& InsertCallback(float atPosition, std::function<void()> f);
  Tween& PrependCallback(std::function<void()> f);
  Tween& AppendInterval(float seconds);
  Tween& PrependInterval(float seconds);

  // ---- control
  // complete: jump to the end first (OnComplete fires).
  void Kill(bool complete = false);
  // Jumps to the end (of the current loop, for endless loops); OnComplete fires.
  void Complete();
  void Pause();
  void Play();
  void TogglePause();
  // Back to the start (delay included) and playing.
  void Restart();
  // Back to the start and paused.
  void Rewind();

  // ---- queries
  // Alive: not killed (a completed tween is killed unless auto-kill is off).
  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  bool IsSequence() const;
  // One loop, or all of them (-1 loops: infinite).
  float Duration(bool includeLoops = true) const;
  float Elapsed(bool includeLoops = true) const;
  float ElapsedPercentage(bool includeLoops = true) const;
  int Loops() const;
  int CompletedLoops() const;
  float Delay() const;
  float TimeScale() const;
  const Object* Target() const;
  explicit operator bool() const { return IsActive(); }
  bool operator==(const Tween& o) const { return impl_ == o.impl_ && version_ == o.version_; }

  // Resumes the awaiting routine once the tween completed or was killed.
  routine_detail::WaitAwaiter<void> WaitForCompletion() const;
  routine_detail::WaitAwaiter<void> operator co_await() const { return WaitForCompletion(); }

  // Internal.
  explicit Tween(tween_detail::TweenImpl* impl);
  tween_detail::TweenImpl* Impl() const;

 private:
  tween_detail::TweenImpl* impl_ = nullptr;
  std::uint32_t version_ = 0;
};

using Sequence = Tween;

// The global side: factories, filters and settings.
class Tweens {
 public:
  // Any value through a getter and a setter (float, double, int, int64, Vec2, Vec3, Color).
  template <class G, class S>
  static Tween To(G getter, S setter, std::decay_t<std::invoke_result_t<G>> endValue, float duration) {
    using T = std::decay_t<std::invoke_result_t<G>>;
    auto* t = tween_detail::NewTween(false);
    tween_detail::SetPlugin(
        t,
        std::make_unique<tween_detail::ValuePlugin<T>>(std::function<T()>(std::move(getter)),
                                                       std::function<void(T)>(std::move(setter)), endValue, false),
        nullptr, duration);
    return Tween(t);
  }
  // Same, bound to a target (killed with it, found by Kill(target)).
  template <class G, class S>
  static Tween To(const Object* target, G getter, S setter, std::decay_t<std::invoke_result_t<G>> endValue,
                  float duration) {
    return To(std::move(getter), std::move(setter), endValue, duration).SetTarget(target);
  }
  // A plain timer: the value runs from 0 to 1 (use OnUpdate/OnComplete).
  static Tween Timer(float duration);
  static Tween Sequence();

  // Kill, complete, pause or play every tween of a target / with an id.
  // Return how many tweens were affected.
  static int Kill(const Object* target, bool complete = false);
  static int KillById(const TweenId& id, bool complete = false);
  static int KillAll(bool complete = false);
  static int Complete(const Object* target);
  static int CompleteById(const TweenId& id);
  static int Pause(const Object* target);
  static int PauseById(const TweenId& id);
  static int Play(const Object* target);
  static int PlayById(const TweenId& id);
  static bool IsTweening(const Object* target);
  static bool IsTweeningById(const TweenId& id);
  // Alive top-level tweens and sequences.
  static int ActiveCount();

  // Sizing hint for the pools (they grow on demand beyond it).
  static void SetCapacity(int tweens, int sequences);
  static void SetDefaultEase(Ease ease);
  static Ease DefaultEase();
  static void SetDefaultAutoKill(bool autoKill);
  // Seeds the randomness of shakes (tests).
  static void SetRandomSeed(std::uint32_t seed);
};

// Kills the tweens of obj; complete: jump them to their end first.
inline int DOKill(const Object* obj, bool complete = false) { return Tweens::Kill(obj, complete); }
inline int DOComplete(const Object* obj) { return Tweens::Complete(obj); }
inline int DOPause(const Object* obj) { return Tweens::Pause(obj); }
inline int DOPlay(const Object* obj) { return Tweens::Play(obj); }

// ---- generic building blocks for widget tweens (the UI adds its wrappers on top)

Tween DOColor(const Object* target, std::function<Color()> get, std::function<void(Color)> set, Color end,
              float duration);
// Tweens only the alpha of a colour.
Tween DOFade(const Object* target, std::function<Color()> get, std::function<void(Color)> set, float endAlpha,
             float duration);
// A float such as a group alpha or a fill amount.
Tween DOFloat(const Object* target, std::function<float()> get, std::function<void(float)> set, float end,
              float duration);
// Types text in (see TextPlugin).
Tween DOText(const Object* target, std::function<std::string()> get, std::function<void(std::string)> set,
             std::string end, float duration, bool richTextEnabled = true);

namespace tween_debug {
// Tween objects in the pool, in use or free.
int PoolSize();
}  // namespace tween_debug

}  // namespace engine
