/*
 * Runs tweens from a pooled store: a per-frame pass advances each independent tween, which eases
 * its position and hands the result to a plugin or, for a sequence, to its timeline of children
 * and callbacks. Tween handles hold a pointer plus a version, so they go dead once the tween is
 * killed. User callbacks may kill or create tweens at nearly any point, so the code rechecks the
 * killed flag after firing them and frees slots once the outermost Guard ends. Sequences are built
 * before they start, and from then on they alone drive their children.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/app/app.h"
#include "engine/core/log.h"

namespace engine {

std::string TweenId::ToString() const {
  switch (kind_) {
    case Kind::None: return "";
    case Kind::Int: return std::to_string(i_);
    case Kind::String: return s_;
    // Pointer ids share the integer field and print as hexadecimal.
    case Kind::Pointer: return fmt::format("0x{:x}", static_cast<std::uint64_t>(i_));
  }
  return "";
}

namespace tween_detail {

// One entry on a sequence's timeline: either a child tween or, when child is null, a callback with
// no span. Times are seconds from the start of the sequence.
struct SeqItem {
  double at = 0;
  double span = 0;  // child: delay + all loops
  TweenImpl* child = nullptr;
  std::function<void()> callback;
};

// State of one tween or sequence. Slots are recycled, so a raw pointer alone does not identify a
// tween; the version does.
struct TweenImpl {
  // Raised on each kill and kept when the slot is reset, which is what invalidates old handles.
  std::uint32_t version = 1;
  bool inUse = false;
  bool queued = false;  // waiting for release
  bool isSequence = false;
  std::unique_ptr<Plugin> plugin;
  // Shared cell that reads null once the target is gone. Without a token the tween counts as
  // having a live target.
  std::shared_ptr<Object*> targetToken;
  const Object* target = nullptr;
  TweenId id;

  float duration = 0;
  float delay = 0;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  float easeA = -1, easeP = 0;
  std::shared_ptr<const AnimationCurve> curve;
  std::function<float(float)> customEase;
  float timeScale = 1;
  bool relative = false, speedBased = false, independent = false, autoKill = true;

  double delayElapsed = 0;
  double position = 0;  // within the current loop
  int completedLoops = 0;
  bool startedUp = false, startFired = false, playFired = false, complete = false, killed = false, playing = true;
  TweenImpl* parent = nullptr;  // the sequence that drives it
  // The -1 marks a child the timeline has not reached yet; SeqTimeline leaves such a child
  // untouched.
  double lastLocal = -1;        // last sequence-local time applied (children)

  std::vector<SeqItem> items;  // sequences
  double timeline = -1;        // last timeline position applied in this loop (-1: loop not entered)
  double lastStart = 0;        // where Join places

  std::function<void()> onStart, onPlay, onPause, onUpdate, onStepComplete, onComplete, onKill;

  // Seconds since the delay ended: with a duration of 2, three completed loops and position 0.5 it
  // is 6.5.
  double FullPos() const { return completedLoops * static_cast<double>(duration) + position; }
  int TotalLoops() const { return loops < 0 ? -1 : std::max(1, loops); }
  bool TargetAlive() const { return !targetToken || *targetToken != nullptr; }
};

namespace {
constexpr int kMaxLoopCrossings = 1000;  // per step; beyond, loops are skipped without their callbacks
}

// Owns the pool, advances the tweens and decides when a slot may be reused. One instance serves
// all handles.
class Manager {
 public:
  static Manager& Get() {
    static Manager* m = new Manager();  // never destroyed: handles may outlive static teardown
    return *m;
  }

  // Marks a stretch in which raw TweenImpl pointers are held. Guards nest, and Compact waits for
  // the outermost one, so a tween killed by a callback stays readable until the callers up the
  // stack are done with it.
  struct Guard {
    Guard() : m(Get()) { ++m.depth_; }
    ~Guard() {
      if (--m.depth_ == 0 && m.dirty_) m.Compact();
    }
    Manager& m;
  };

  TweenImpl* New(bool sequence) {
    TweenImpl* t;
    // A recycled slot was already reset by Compact, so apart from its version it equals a new one.
    if (!free_.empty()) {
      t = free_.back();
      free_.pop_back();
    } else {
      pool_.push_back(std::make_unique<TweenImpl>());
      t = pool_.back().get();
    }
    t->inUse = true;
    t->isSequence = sequence;
    // Sequences start linear so that their children run at their own pace; the default ease
    // applies to single tweens.
    t->ease = sequence ? Ease::Linear : defaultEase_;
    t->autoKill = defaultAutoKill_;
    active_.push_back(t);
    return t;
  }

  void Update() {
    Guard g;
    const float dt = Time::deltaTime(), udt = Time::unscaledDeltaTime();
    const size_t n = active_.size();  // tweens made during the pass first move next frame
    // Indexed instead of iterated, because a callback that creates a tween may reallocate active_.
    for (size_t i = 0; i < n; ++i) {
      TweenImpl* t = active_[i];
      // A child adopted since the last Compact can still be listed here; its sequence moves it, so
      // stepping it too would advance it twice.
      if (t->killed || t->parent) continue;
      Step(t, t->independent ? udt : dt);
    }
  }

  // An exception derived from std::exception is logged and swallowed, so one failing callback does
  // not stop the rest of the frame's tweens.
  void Fire(TweenImpl* t, std::function<void()>& f) {
    (void)t;
    if (!f) return;
    try {
      f();
    } catch (const std::exception& e) {
      log::Errorf("tween callback threw: {}", e.what());
    }
  }

  // Runs once, when the tween first moves after its delay, so the plugin starts from the value
  // current at that moment and not from the one at creation.
  bool Startup(TweenImpl* t) {
    t->startedUp = true;
    if (!t->isSequence && t->plugin) {
      t->plugin->Startup(t->relative);
      // Until here the duration of a speed-based tween holds units per second: a distance of 300
      // at 100 becomes 3 seconds. Children are left out because their sequence has already laid
      // out their spans.
      if (t->speedBased && !t->parent) {
        float dist = t->plugin->Distance();
        t->duration = t->duration > 0 ? dist / t->duration : 0;
      }
    }
    if (!t->startFired) {
      t->startFired = true;
      Fire(t, t->onStart);
    }
    // False when OnStart killed the tween; the caller must then stop.
    return !t->killed;
  }

  // Advances one independent tween by a frame: target check, first OnPlay, delay, then GotoFull
  // with the time left over.
  void Step(TweenImpl* t, float rawDt) {
    if (!t->playing || t->complete) return;
    if (!t->TargetAlive()) {
      KillSilently(t);
      return;
    }
    // OnPlay comes before the delay runs, while OnStart waits until it is over.
    if (!t->playFired) {
      t->playFired = true;
      Fire(t, t->onPlay);
      if (t->killed) return;
    }
    double dt = static_cast<double>(rawDt) * t->timeScale;
    if (t->delayElapsed < t->delay) {
      t->delayElapsed += dt;
      if (t->delayElapsed < t->delay) return;
      // Time beyond the delay is carried into the tween: delay 1, elapsed 0.9 and a step of 0.25
      // leave 0.15 to play.
      dt = t->delayElapsed - t->delay;
      t->delayElapsed = t->delay;
    }
    GotoFull(t, t->FullPos() + dt);
  }

  // A custom function wins over a curve, and a curve over the named ease. The SetEase overloads
  // clear whatever would take precedence over their own choice.
  float EaseOf(const TweenImpl* t, float norm) const {
    if (t->customEase) return t->customEase(norm);
    if (t->curve) return t->curve->EvaluateNormalized(norm);
    return Evaluate(t->ease, norm, t->easeA, t->easeP);
  }

  // Shows the state at a position within a loop; it changes no loop counters and fires no
  // completion.
  void Apply(TweenImpl* t, int loop, double pos) {
    // A tween without duration jumps straight to its end value.
    float norm = t->duration > 0 ? static_cast<float>(pos / t->duration) : 1.0f;
    // Mirrored before easing, so the way back retraces the way out instead of easing anew from the
    // far end.
    if (t->loopType == LoopType::Yoyo && (loop % 2) == 1) norm = 1 - norm;
    float e = EaseOf(t, norm);
    if (t->isSequence) {
      // Eased progress becomes timeline seconds again, so an ease on a sequence warps the time of
      // its children.
      SeqTimeline(t, static_cast<double>(e) * t->duration, true);
    } else if (t->plugin) {
      // Checked again because a callback fired earlier in this same step may have destroyed the
      // target.
      if (!t->TargetAlive()) {
        KillSilently(t);
        return;
      }
      t->plugin->Apply(e, t->loopType == LoopType::Incremental ? loop : 0);
    }
  }

  // Moves the tween to T seconds after its delay, firing what it passes.
  void GotoFull(TweenImpl* t, double T) {
    // The first move captures the start values; nothing may be applied before that.
    if (!t->startedUp && !Startup(t)) return;
    const int total = t->TotalLoops();
    const double dur = t->duration;
    if (T < 0) T = 0;
    int newLoop;
    double newPos;
    bool end = false;
    // With no duration there is nothing to loop over, so even an endless tween ends at once.
    if (dur <= 0) {
      newLoop = total < 0 ? 0 : total - 1;
      newPos = 0;
      end = true;
    } else if (total >= 0 && T >= total * dur - 1e-9) {
      // The small tolerance absorbs rounding in summed frame times. The last loop stays at its
      // full duration instead of wrapping to position 0 of a loop that does not exist.
      end = true;
      newLoop = total - 1;
      newPos = dur;
    } else {
      // For a duration of 2 and T = 5 this gives loop 2 at position 1.
      newLoop = static_cast<int>(std::floor(T / dur));
      newPos = T - newLoop * dur;
    }
    const int prevLoop = t->completedLoops;
    if (newLoop > prevLoop) {
      int crossings = newLoop - prevLoop;
      // A long frame can pass several loops. Sequences play each of them out, since their children
      // and callbacks must not be missed; a plain tween needs just OnStepComplete, as its value
      // depends on the final position alone.
      for (int k = 0; k < crossings && k < kMaxLoopCrossings; ++k) {
        int loopIdx = prevLoop + k;
        if (t->isSequence) {
          t->completedLoops = loopIdx;
          Apply(t, loopIdx, dur);  // finish that loop
          if (t->killed) return;
          // Yoyo skips the rewind because its next loop carries on from where this one ended.
          if (t->loopType != LoopType::Yoyo) {
            SeqTimeline(t, 0, false);  // restart: children back to their start
            // Back to -1 so that a callback at time 0 is crossed again in the next loop.
            t->timeline = -1;
            if (t->killed) return;
          }
        }
        Fire(t, t->onStepComplete);
        if (t->killed) return;
      }
    } else if (newLoop < prevLoop && t->isSequence && t->loopType != LoopType::Yoyo) {
      // Going back to an earlier loop counts as entering it afresh, so the move is treated as
      // forward from before its start.
      t->timeline = -1;
    }
    t->completedLoops = newLoop;
    t->position = newPos;
    // Moving back from the end reopens the tween; a child in a looping sequence thus completes,
    // and reports it, once per loop.
    if (t->complete && !end) t->complete = false;
    Apply(t, newLoop, newPos);
    if (t->killed) return;
    if (t->onUpdate) {
      Fire(t, t->onUpdate);
      if (t->killed) return;
    }
    // The crossing loop covers just the loops before the last, so the final OnStepComplete fires
    // here: three loops give two there and one here. The flag keeps a finished tween from
    // reporting twice.
    if (end && !t->complete) {
      t->complete = true;
      Fire(t, t->onStepComplete);
      if (t->killed) return;
      Fire(t, t->onComplete);
      // Children are kept, since their sequence may still rewind or replay them.
      if (!t->killed && !t->parent && t->autoKill) Kill(t, false);
    }
  }

  // Moves a sequence's children, and its callbacks if asked, from the last applied time to tl.
  // Rewinds pass false so that user callbacks stay quiet.
  void SeqTimeline(TweenImpl* s, double tl, bool callbacks) {
    const double prev = s->timeline;
    s->timeline = tl;
    const bool forward = tl >= prev;
    const size_t n = s->items.size();
    for (size_t k = 0; k < n; ++k) {
      // Backwards runs in reverse order, so when several children change one property, the
      // earliest is the last to write and its start value remains.
      SeqItem& it = s->items[forward ? k : n - 1 - k];
      if (TweenImpl* c = it.child) {
        if (c->killed) continue;
        double local = tl - it.at;
        // Touching an unreached child would start it and read its start value too early.
        if (local < 0 && c->lastLocal < 0) continue;  // not reached yet
        // Clamping makes a child that one big step jumps over still land on its end.
        ChildGoto(c, std::clamp(local, 0.0, it.span));
      } else if (callbacks) {
        // One side of the interval is open, so a callback is not fired twice: at time 1 it fires
        // on the step from 0.9 to 1.0, but not on the next one from 1.0.
        bool crossed = forward ? (prev < it.at && it.at <= tl) : (tl <= it.at && it.at < prev);
        if (crossed) Fire(s, it.callback);
      }
      if (s->killed) return;
    }
  }

  // Puts a child at a time on its own span, delay included. It bypasses Step, so the child's
  // playing flag, time scale and update mode have no effect.
  void ChildGoto(TweenImpl* c, double local) {
    // Stops a finished or waiting child from being applied again on each later step.
    if (local == c->lastLocal) return;
    c->lastLocal = local;
    if (!c->TargetAlive()) {
      KillSilently(c);
      return;
    }
    double d = local - c->delay;
    c->delayElapsed = std::min<double>(local, c->delay);
    if (d < 0) {
      // Still in its delay: a child that never started is left alone, while one that did is pulled
      // back to its start value.
      if (!c->startedUp) return;
      d = 0;
    }
    GotoFull(c, d);
  }

  // Ends the tween's life for handles at once, but merely queues its slot for reuse. It fires no
  // callbacks.
  void MarkKilled(TweenImpl* t) {
    t->killed = true;
    ++t->version;
    dirty_ = true;
    // A child stays reserved while its sequence may still look at it.
    if (!t->queued && (!t->parent || t->parent->killed)) {
      t->queued = true;
      released_.push_back(t);
    }
    // Children killed earlier were held back for this sequence; with it gone they can be released
    // too.
    if (t->isSequence)
      for (auto& it : t->items)
        if (it.child && it.child->killed && !it.child->queued) {
          it.child->queued = true;
          released_.push_back(it.child);
        }
  }

  // Optionally finishes the tween, then kills it and its children, firing OnKill on each.
  void Kill(TweenImpl* t, bool complete) {
    if (!t->inUse || t->killed) return;
    Guard g;
    if (complete && !t->complete) {
      CompleteImpl(t);
      // Completing may already have killed it through autoKill, which fired OnKill; going on would
      // fire it twice.
      if (t->killed) return;
    }
    // Marked before OnKill, so a callback that kills the same tween again finds it dead and does
    // not recurse. It also has to precede the children, which are queued when their parent is
    // dead.
    MarkKilled(t);
    Fire(t, t->onKill);
    if (t->isSequence)
      for (auto& it : t->items)
        if (it.child) Kill(it.child, false);
  }

  // Kills without OnKill, for targets that are gone and for a reset, where user code should not
  // run.
  void KillSilently(TweenImpl* t) {
    if (!t->inUse || t->killed) return;
    MarkKilled(t);
    if (t->isSequence)
      for (auto& it : t->items)
        if (it.child) KillSilently(it.child);
  }

  // Jumps to the end, firing what lies on the way. A delay is skipped, and a tween that has not
  // started is started first.
  void CompleteImpl(TweenImpl* t) {
    if (!t->inUse || t->killed || t->complete) return;
    Guard g;
    if (!t->TargetAlive()) {
      KillSilently(t);
      return;
    }
    t->delayElapsed = t->delay;
    if (!t->startedUp && !Startup(t)) return;
    // An endless tween ends with its current loop: with four loops done it becomes a tween of
    // five.
    if (t->loops < 0) t->loops = t->completedLoops + 1;
    double full = static_cast<double>(t->TotalLoops()) * t->duration;
    if (t->parent) {
      // Goes through ChildGoto to keep lastLocal in step, or the sequence would misjudge where the
      // child stands.
      ChildGoto(t, t->delay + full);
    } else {
      GotoFull(t, full);
    }
  }

  // Returns to the start, delay included. The started flag is kept, so the start value is not
  // captured again and OnStart does not repeat.
  void RewindImpl(TweenImpl* t) {
    Guard g;
    t->delayElapsed = 0;
    t->complete = false;
    if (!t->startedUp) return;
    t->completedLoops = 0;
    t->position = 0;
    if (t->isSequence) {
      SeqTimeline(t, 0, false);
      t->timeline = -1;
    } else if (t->plugin && t->TargetAlive()) {
      // Eased rather than plain 0, because a curve or custom function need not begin at 0.
      t->plugin->Apply(EaseOf(t, 0), 0);
    }
  }

  template <class Pred, class Op>
  int ForEach(Pred pred, Op op) {
    Guard g;
    // Matches are collected first: the operation runs callbacks that may create tweens and so grow
    // pool_ during the walk.
    std::vector<TweenImpl*> hits;
    for (auto& up : pool_)
      if (up->inUse && !up->killed && pred(up.get())) hits.push_back(up.get());
    int n = 0;
    for (TweenImpl* t : hits)
      if (!t->killed) {
        op(t);
        ++n;
      }
    return n;
  }

  // Returns to the initial state: tweens gone without OnKill, defaults restored and the random
  // sequence started over.
  void ResetAll() {
    Guard g;
    for (auto& up : pool_)
      if (up->inUse && !up->killed) KillSilently(up.get());
    defaultEase_ = Ease::OutQuad;
    defaultAutoKill_ = true;
    rng_.seed(kSeed);
  }

  int ActiveCount() const {
    int n = 0;
    // Adopted children can linger in active_ until the next Compact, hence the parent test.
    for (TweenImpl* t : active_)
      if (!t->killed && !t->parent) ++n;
    return n;
  }

  void MarkDirty() { dirty_ = true; }
  float Random01() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_); }

  // Owns the slots through pointers, so their addresses stay put when the vector grows; handles
  // and the other lists rely on that.
  std::vector<std::unique_ptr<TweenImpl>> pool_;
  std::vector<TweenImpl*> free_;
  std::vector<TweenImpl*> active_;  // creation order
  std::vector<TweenImpl*> released_;
  Ease defaultEase_ = Ease::OutQuad;
  bool defaultAutoKill_ = true;
  static constexpr std::uint32_t kSeed = 20240601;
  std::mt19937 rng_{kSeed};

 private:
  // Runs on the first use of Get, which is when the per-frame update and the reset are hooked into
  // the app.
  Manager() {
    App& app = App::Get();
    app.AddHook(Phase::Tweens, [this] { Update(); });
    app.AddResetHook([this] { ResetAll(); });
  }

  // Drops dead and adopted tweens from the active list and recycles the queued slots. Destroying
  // old callbacks can run destructors that kill more tweens, so it loops until nothing is dirty,
  // and the flag turns nested calls away.
  void Compact() {
    if (compacting_) return;
    compacting_ = true;
    while (dirty_) {
      dirty_ = false;
      active_.erase(
          std::remove_if(active_.begin(), active_.end(), [](const TweenImpl* t) { return t->killed || t->parent; }),
          active_.end());
      // Taken out first, because those destructors may add to released_ while this list is being
      // walked.
      auto list = std::move(released_);
      released_.clear();
      for (TweenImpl* t : list) {
        TweenImpl fresh;
        // Carrying the version over keeps handles to the old tween from matching the next user of
        // the slot.
        fresh.version = t->version;
        std::swap(*t, fresh);
        free_.push_back(t);
        // `fresh` now holds the old callbacks and dies here, with nothing pointing at it.
      }
    }
    compacting_ = false;
  }

  int depth_ = 0;
  bool dirty_ = false;
  bool compacting_ = false;
};

TweenImpl* NewTween(bool sequence) { return Manager::Get().New(sequence); }

// A negative duration counts as 0. With a null target no token is set, so the tween does not end
// by itself when some object dies.
void SetPlugin(TweenImpl* t, std::unique_ptr<Plugin> p, const Object* target, float duration) {
  t->plugin = std::move(p);
  t->duration = duration < 0 ? 0 : duration;
  if (target) {
    t->targetToken = target->AliveToken();
    t->target = target;
  }
}

float Random01() { return Manager::Get().Random01(); }

// ------------------------------------------------------------------ text

namespace {
// UTF-8 bytes of the form 10xxxxxx, which belong to the character before them.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Calls f(byteIndex, isTag, length) for each visible character or tag.
template <class F>
void Walk(std::string_view s, bool rich, F&& f) {
  size_t i = 0;
  while (i < s.size()) {
    if (rich && s[i] == '<') {
      // A '<' without a closing '>' is treated as an ordinary character.
      size_t close = s.find('>', i);
      if (close != std::string_view::npos) {
        if (!f(i, true, close + 1 - i)) return;
        i = close + 1;
        continue;
      }
    }
    // Takes in a whole UTF-8 sequence, so a two-byte letter counts as one character and is not cut
    // in half.
    size_t j = i + 1;
    while (j < s.size() && IsContinuation(static_cast<unsigned char>(s[j]))) ++j;
    if (!f(i, false, j - i)) return;
    i = j;
  }
}
}  // namespace

int TextPlugin::VisibleLength(std::string_view s, bool rich) {
  int n = 0;
  Walk(s, rich, [&](size_t, bool tag, size_t) {
    if (!tag) ++n;
    return true;
  });
  return n;
}

// With rich text, a limit of 2 turns "<b>Hello</b>" into "<b>He</b>".
std::string TextPlugin::Prefix(std::string_view s, int n, bool rich) {
  std::string out;
  int seen = 0;
  Walk(s, rich, [&](size_t at, bool tag, size_t len) {
    if (tag) {
      out.append(s.substr(at, len));  // tags are kept whole, so open tags get closed
    } else if (seen < n) {
      out.append(s.substr(at, len));
      ++seen;
    }
    return true;
  });
  return out;
}

std::string_view TextPlugin::SuffixAfter(std::string_view s, int n, bool rich) {
  if (n <= 0) return s;
  int seen = 0;
  // Stays at the end when s has fewer than n characters, which makes the suffix empty.
  size_t cut = s.size();
  Walk(s, rich, [&](size_t at, bool tag, size_t len) {
    if (!tag && ++seen == n) {
      cut = at + len;
      return false;
    }
    return true;
  });
  return s.substr(cut);
}

void TextPlugin::Startup(bool relative) {
  start_ = get_();
  if (relative) end_ = start_ + end_;
  // Counted after a relative end text has been joined on, since that changes its length.
  endVisible_ = VisibleLength(end_, rich_);
}

// Types the new text over the old from the left: "abcde" going to "XYZ" shows "XYcde" at two
// characters and "XYZ" at three, where the rest of the old text drops away.
void TextPlugin::Apply(float e, int /*cycles*/) {
  // Clamped because Back and Elastic eases leave [0, 1].
  int n = static_cast<int>(std::lround(std::clamp(e, 0.0f, 1.0f) * endVisible_));
  if (n == lastShown_) return;  // the setter may lay text out: only on change
  lastShown_ = n;
  std::string out = n >= endVisible_ ? end_ : Prefix(end_, n, rich_);
  // Tags in the old text count as plain characters here.
  if (n < endVisible_) out.append(SuffixAfter(start_, n, false));
  set_(std::move(out));
}

}  // namespace tween_detail

using tween_detail::Manager;
using tween_detail::TweenImpl;

// ------------------------------------------------------------------ handle

Tween::Tween(TweenImpl* impl) : impl_(impl), version_(impl ? impl->version : 0) {}

// Each public call goes through this check. A killed or recycled tween yields null, so calls on an
// old handle do nothing instead of hitting the slot's new user.
TweenImpl* Tween::Impl() const {
  return impl_ && impl_->inUse && impl_->version == version_ && !impl_->killed ? impl_ : nullptr;
}

// The -1 and 0 let Evaluate pick its default overshoot, amplitude and period.
Tween& Tween::SetEase(Ease ease) { return SetEase(ease, -1, 0); }
Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude) { return SetEase(ease, overshootOrAmplitude, 0); }
Tween& Tween::SetEase(Ease ease, float amplitude, float period) {
  if (auto* t = Impl()) {
    t->ease = ease;
    t->easeA = amplitude;
    t->easeP = period;
    t->curve.reset();
    t->customEase = nullptr;
  }
  return *this;
}
Tween& Tween::SetEase(const AnimationCurve& curve) {
  if (auto* t = Impl()) {
    // The tween keeps its own copy, so later changes to the caller's curve have no effect.
    t->curve = std::make_shared<const AnimationCurve>(curve);
    t->customEase = nullptr;
  }
  return *this;
}
Tween& Tween::SetEase(std::function<float(float)> ease) {
  if (auto* t = Impl()) {
    t->customEase = std::move(ease);
    t->curve.reset();
  }
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  if (auto* t = Impl()) t->delay = seconds < 0 ? 0 : seconds;
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto* t = Impl()) {
    // Zero means one loop, and negative counts become -1, the mark for endless.
    t->loops = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
    t->loopType = type;
    // A sequence passes no loop index to its children, so there is nothing to increment.
    if (t->isSequence && type == LoopType::Incremental) t->loopType = LoopType::Restart;
  }
  return *this;
}
Tween& Tween::SetRelative(bool relative) {
  if (auto* t = Impl()) t->relative = relative;
  return *this;
}
Tween& Tween::SetSpeedBased(bool speedBased) {
  if (auto* t = Impl()) t->speedBased = speedBased && !t->isSequence;
  return *this;
}
Tween& Tween::SetUpdate(bool independentUpdate) {
  if (auto* t = Impl()) t->independent = independentUpdate;
  return *this;
}
Tween& Tween::SetId(TweenId id) {
  if (auto* t = Impl()) t->id = std::move(id);
  return *this;
}
Tween& Tween::SetTarget(const Object* target) {
  if (auto* t = Impl()) {
    t->target = target;
    if (target) t->targetToken = target->AliveToken();
    else t->targetToken.reset();
  }
  return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
  if (auto* t = Impl()) t->autoKill = autoKill;
  return *this;
}
Tween& Tween::SetTimeScale(float scale) {
  if (auto* t = Impl()) t->timeScale = scale < 0 ? 0 : scale;
  return *this;
}
Tween& Tween::From(bool relative) {
  // Has to come before the tween starts. Sequences have no plugin and ignore it.
  if (auto* t = Impl(); t && t->plugin && !t->startedUp && t->TargetAlive()) t->plugin->SetFrom(relative);
  return *this;
}

// Each setter replaces the earlier callback; they do not add up.
#define OSTREL_TWEEN_CALLBACK(Name, field)         \
  Tween& Tween::Name(std::function<void()> f) {    \
    if (auto* t = Impl()) t->field = std::move(f); \
    return *this;                                  \
  }
OSTREL_TWEEN_CALLBACK(OnStart, onStart)
OSTREL_TWEEN_CALLBACK(OnPlay, onPlay)
OSTREL_TWEEN_CALLBACK(OnPause, onPause)
OSTREL_TWEEN_CALLBACK(OnUpdate, onUpdate)
OSTREL_TWEEN_CALLBACK(OnStepComplete, onStepComplete)
OSTREL_TWEEN_CALLBACK(OnComplete, onComplete)
OSTREL_TWEEN_CALLBACK(OnKill, onKill)
#undef OSTREL_TWEEN_CALLBACK

namespace {

// Gate for the building calls: a sequence may be changed just until it starts, because its
// timeline is then already in use.
TweenImpl* OpenSequence(const Tween& s, const char* op) {
  TweenImpl* t = s.Impl();
  if (!t) return nullptr;  // killed: silently nothing, like every other call
  if (!t->isSequence) {
    log::Errorf("tween {}: not a sequence", op);
    return nullptr;
  }
  if (t->startedUp) {
    log::Errorf("tween {}: the sequence already started; build it before it first updates", op);
    return nullptr;
  }
  return t;
}

// Takes the child out of the independent updates; returns its span or -1.
double Adopt(TweenImpl* s, const Tween& child, const char* op) {
  // The checks come before any change, so a refused child goes on running by itself.
  TweenImpl* c = child.Impl();
  if (!c) {
    log::Warningf("tween {}: the tween to add is no longer active", op);
    return -1;
  }
  // Walks up from the receiving sequence; finding the child there would close a cycle and make
  // updates recurse without end.
  for (TweenImpl* p = s; p; p = p->parent)
    if (p == c) {
      log::Errorf("tween {}: a sequence cannot contain itself", op);
      return -1;
    }
  if (c->parent) {
    log::Errorf("tween {}: the tween is already in a sequence", op);
    return -1;
  }
  if (c->loops < 0) {
    log::Warningf("tween {}: endless loops inside a sequence count as one loop", op);
    // An endless child would have no finite span to place on the timeline.
    c->loops = 1;
  }
  c->parent = s;
  // A pause set earlier is cleared; the sequence now decides whether the child moves.
  c->playing = true;
  Manager::Get().MarkDirty();  // leaves the list of independent tweens
  // Read once, so delay, duration and loops should be set before adding: delay 0.5, duration 1 and
  // three loops make 3.5.
  return c->delay + static_cast<double>(c->duration) * c->TotalLoops();
}

void Place(TweenImpl* s, double at, double span, TweenImpl* c) {
  s->items.push_back({at, span, c, nullptr});
  s->lastStart = at;
  // Grows just when the item sticks out: a span of 2 placed at 1 extends 2.5 to 3 but leaves 4 as
  // it is.
  s->duration = static_cast<float>(std::max<double>(s->duration, at + span));
}

void Shift(TweenImpl* s, double by) {
  for (auto& it : s->items) it.at += by;
  s->duration = static_cast<float>(s->duration + by);
}

}  // namespace

// Starts the tween where the sequence currently ends, intervals included.
Tween& Tween::Append(const Tween& t) {
  if (auto* s = OpenSequence(*this, "Append")) {
    double span = Adopt(s, t, "Append");
    if (span >= 0) Place(s, s->duration, span, t.Impl());
  }
  return *this;
}
// Starts the tween together with the one placed last: after appending A (1 s) and B (2 s), a
// joined C begins at 1.
Tween& Tween::Join(const Tween& t) {
  if (auto* s = OpenSequence(*this, "Join")) {
    double span = Adopt(s, t, "Join");
    if (span >= 0) Place(s, s->lastStart, span, t.Impl());
  }
  return *this;
}
Tween& Tween::Insert(float atPosition, const Tween& t) {
  if (auto* s = OpenSequence(*this, "Insert")) {
    double span = Adopt(s, t, "Insert");
    if (span >= 0) Place(s, std::max(0.0f, atPosition), span, t.Impl());
  }
  return *this;
}
Tween& Tween::Prepend(const Tween& t) {
  if (auto* s = OpenSequence(*this, "Prepend")) {
    double span = Adopt(s, t, "Prepend");
    if (span >= 0) {
      Shift(s, span);
      // Goes to the front of the list as well, since items at equal times are handled in list
      // order.
      s->items.insert(s->items.begin(), {0, span, t.Impl(), nullptr});
      s->lastStart = 0;
    }
  }
  return *this;
}
Tween& Tween::AppendCallback(std::function<void()> f) {
  // Leaves lastStart alone, so a following Join still pairs with the last tween and not with the
  // callback.
  if (auto* s = OpenSequence(*this, "AppendCallback")) s->items.push_back({s->duration, 0, nullptr, std::move(f)});
  return *this;
}
Tween& Tween::InsertCallback(float atPosition, std::function<void()> f) {
  if (auto* s = OpenSequence(*this, "InsertCallback")) {
    double at = std::max(0.0f, atPosition);
    s->items.push_back({at, 0, nullptr, std::move(f)});
    s->duration = static_cast<float>(std::max<double>(s->duration, at));
  }
  return *this;
}
Tween& Tween::PrependCallback(std::function<void()> f) {
  if (auto* s = OpenSequence(*this, "PrependCallback"))
    s->items.insert(s->items.begin(), {0, 0, nullptr, std::move(f)});
  return *this;
}
Tween& Tween::AppendInterval(float seconds) {
  // Adds no item; the longer duration is what pushes the next Append back.
  if (auto* s = OpenSequence(*this, "AppendInterval")) s->duration += std::max(0.0f, seconds);
  return *this;
}
Tween& Tween::PrependInterval(float seconds) {
  if (auto* s = OpenSequence(*this, "PrependInterval")) Shift(s, std::max(0.0f, seconds));
  return *this;
}

void Tween::Kill(bool complete) {
  if (auto* t = Impl()) Manager::Get().Kill(t, complete);
}
void Tween::Complete() {
  if (auto* t = Impl()) Manager::Get().CompleteImpl(t);
}
void Tween::Pause() {
  if (auto* t = Impl(); t && t->playing) {
    // Keeps the slot from being recycled while its own callback runs, should that callback kill
    // the tween.
    Manager::Guard g;
    t->playing = false;
    Manager::Get().Fire(t, t->onPause);
  }
}
void Tween::Play() {
  if (auto* t = Impl(); t && !t->playing) {
    Manager::Guard g;
    t->playing = true;
    Manager::Get().Fire(t, t->onPlay);
  }
}
void Tween::TogglePause() {
  if (IsPlaying()) Pause();
  else Play();
}
void Tween::Restart() {
  if (auto* t = Impl()) {
    Manager::Get().RewindImpl(t);
    t->playing = true;
  }
}
// Same as Restart except that the tween stays paused at its start.
void Tween::Rewind() {
  if (auto* t = Impl()) {
    Manager::Get().RewindImpl(t);
    t->playing = false;
  }
}

bool Tween::IsActive() const { return Impl() != nullptr; }
bool Tween::IsPlaying() const {
  auto* t = Impl();
  return t && t->playing && !t->complete;
}
bool Tween::IsComplete() const {
  auto* t = Impl();
  return t && t->complete;
}
bool Tween::IsSequence() const {
  auto* t = Impl();
  return t && t->isSequence;
}
float Tween::Duration(bool includeLoops) const {
  auto* t = Impl();
  if (!t) return 0;
  if (!includeLoops) return t->duration;
  return t->loops < 0 ? std::numeric_limits<float>::infinity() : t->duration * t->TotalLoops();
}
float Tween::Elapsed(bool includeLoops) const {
  auto* t = Impl();
  if (!t) return 0;
  return static_cast<float>(includeLoops ? t->FullPos() : t->position);
}
float Tween::ElapsedPercentage(bool includeLoops) const {
  float d = Duration(includeLoops);
  // Zero and endless durations have no meaningful fraction, so the result is just done or not
  // done.
  if (d <= 0 || !std::isfinite(d)) return IsComplete() ? 1.0f : 0.0f;
  return std::clamp(Elapsed(includeLoops) / d, 0.0f, 1.0f);
}
int Tween::Loops() const {
  auto* t = Impl();
  return t ? t->loops : 0;
}
int Tween::CompletedLoops() const {
  auto* t = Impl();
  // At the end completedLoops holds the index of the last loop, so one is added: three loops
  // finish at index 2 and report 3.
  return t ? t->completedLoops + (t->complete ? 1 : 0) : 0;
}
float Tween::Delay() const {
  auto* t = Impl();
  return t ? t->delay : 0;
}
float Tween::TimeScale() const {
  auto* t = Impl();
  return t ? t->timeScale : 0;
}
const Object* Tween::Target() const {
  auto* t = Impl();
  return t && t->TargetAlive() ? t->target : nullptr;
}

// Also ends when the tween is killed, since its handle is then inactive; otherwise a waiting
// routine could hang. The handle is copied because the wait may outlive this one.
routine_detail::WaitAwaiter<void> Tween::WaitForCompletion() const {
  Tween self = *this;
  auto done = [self] { return !self.IsActive() || self.IsComplete(); };
  auto a = routine_detail::MakeWait(routine_detail::WaitKind::Until, 0, done);
  a.ready = done();
  return a;
}

// ------------------------------------------------------------------ Tweens

Tween Tweens::Timer(float duration) {
  // Shared by both lambdas so that the value lives as long as the tween; nothing outside sees it.
  auto value = std::make_shared<float>(0.0f);
  return To([value] { return *value; }, [value](float v) { *value = v; }, 1.0f, duration).SetEase(Ease::Linear);
}

Tween Tweens::Sequence() { return Tween(tween_detail::NewTween(true)); }

int Tweens::Kill(const Object* target, bool complete) {
  // Null would match the tweens that have no target.
  if (!target) return 0;
  auto& m = Manager::Get();
  // Children inside sequences are matched too; the sequence itself carries on and skips them.
  return m.ForEach([target](TweenImpl* t) { return t->target == target; }, [&](TweenImpl* t) { m.Kill(t, complete); });
}
int Tweens::KillById(const TweenId& id, bool complete) {
  // An empty id would match the tweens that were given none.
  if (id.empty()) return 0;
  auto& m = Manager::Get();
  return m.ForEach([&](TweenImpl* t) { return t->id == id; }, [&](TweenImpl* t) { m.Kill(t, complete); });
}
int Tweens::KillAll(bool complete) {
  auto& m = Manager::Get();
  // Top level alone is enough, because killing a sequence also kills its children.
  return m.ForEach([](TweenImpl* t) { return !t->parent; }, [&](TweenImpl* t) { m.Kill(t, complete); });
}
int Tweens::Complete(const Object* target) {
  if (!target) return 0;
  auto& m = Manager::Get();
  return m.ForEach([target](TweenImpl* t) { return t->target == target; }, [&](TweenImpl* t) { m.CompleteImpl(t); });
}
int Tweens::CompleteById(const TweenId& id) {
  if (id.empty()) return 0;
  auto& m = Manager::Get();
  return m.ForEach([&](TweenImpl* t) { return t->id == id; }, [&](TweenImpl* t) { m.CompleteImpl(t); });
}
int Tweens::Pause(const Object* target) {
  if (!target) return 0;
  // Children are left out: their sequence moves them whatever their own playing flag says.
  return Manager::Get().ForEach([target](TweenImpl* t) { return t->target == target && !t->parent; },
                                [](TweenImpl* t) { Tween(t).Pause(); });
}
int Tweens::PauseById(const TweenId& id) {
  if (id.empty()) return 0;
  return Manager::Get().ForEach([&](TweenImpl* t) { return t->id == id && !t->parent; },
                                [](TweenImpl* t) { Tween(t).Pause(); });
}
int Tweens::Play(const Object* target) {
  if (!target) return 0;
  return Manager::Get().ForEach([target](TweenImpl* t) { return t->target == target && !t->parent; },
                                [](TweenImpl* t) { Tween(t).Play(); });
}
int Tweens::PlayById(const TweenId& id) {
  if (id.empty()) return 0;
  return Manager::Get().ForEach([&](TweenImpl* t) { return t->id == id && !t->parent; },
                                [](TweenImpl* t) { Tween(t).Play(); });
}
// Paused tweens count, and so do finished ones kept by SetAutoKill(false).
bool Tweens::IsTweening(const Object* target) {
  if (!target) return false;
  for (auto& up : Manager::Get().pool_)
    if (up->inUse && !up->killed && up->target == target && up->TargetAlive()) return true;
  return false;
}
bool Tweens::IsTweeningById(const TweenId& id) {
  if (id.empty()) return false;
  for (auto& up : Manager::Get().pool_)
    if (up->inUse && !up->killed && up->id == id) return true;
  return false;
}
int Tweens::ActiveCount() { return Manager::Get().ActiveCount(); }

// Reserves list space but creates no tweens. Both counts are summed because sequences share the
// pool with single tweens.
void Tweens::SetCapacity(int tweens, int sequences) {
  auto& m = Manager::Get();
  size_t n = static_cast<size_t>(std::max(0, tweens) + std::max(0, sequences));
  m.pool_.reserve(n);
  m.free_.reserve(n);
  m.active_.reserve(n);
}
// Affects tweens made from now on; existing ones keep their ease.
void Tweens::SetDefaultEase(Ease ease) { Manager::Get().defaultEase_ = ease; }
Ease Tweens::DefaultEase() { return Manager::Get().defaultEase_; }
void Tweens::SetDefaultAutoKill(bool autoKill) { Manager::Get().defaultAutoKill_ = autoKill; }
void Tweens::SetRandomSeed(std::uint32_t seed) { Manager::Get().rng_.seed(seed); }

// ------------------------------------------------------------------ generic widget tweens

Tween DOColor(const Object* target, std::function<Color()> get, std::function<void(Color)> set, Color end,
              float duration) {
  // The accessors go to the plugin, and the start color is captured when the tween starts, not
  // here.
  auto* t = tween_detail::NewTween(false);
  tween_detail::SetPlugin(
      t, std::make_unique<tween_detail::ValuePlugin<Color>>(std::move(get), std::move(set), end, false), target,
      duration);
  return Tween(t);
}

Tween DOFade(const Object* target, std::function<Color()> get, std::function<void(Color)> set, float endAlpha,
             float duration) {
  auto* t = tween_detail::NewTween(false);
  tween_detail::SetPlugin(t, std::make_unique<tween_detail::AlphaPlugin>(std::move(get), std::move(set), endAlpha),
                          target, duration);
  return Tween(t);
}

Tween DOFloat(const Object* target, std::function<float()> get, std::function<void(float)> set, float end,
              float duration) {
  auto* t = tween_detail::NewTween(false);
  tween_detail::SetPlugin(
      t, std::make_unique<tween_detail::ValuePlugin<float>>(std::move(get), std::move(set), end, false), target,
      duration);
  return Tween(t);
}

Tween DOText(const Object* target, std::function<std::string()> get, std::function<void(std::string)> set,
             std::string end, float duration, bool richTextEnabled) {
  auto* t = tween_detail::NewTween(false);
  tween_detail::SetPlugin(
      t, std::make_unique<tween_detail::TextPlugin>(std::move(get), std::move(set), std::move(end), richTextEnabled),
      target, duration);
  return Tween(t);
}

namespace tween_debug {
// Counts the slots both in use and free; killed tweens do not lower it.
int PoolSize() { return static_cast<int>(Manager::Get().pool_.size()); }
}  // namespace tween_debug

}  // namespace engine
