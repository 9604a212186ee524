/*
 * Builds tweens that change a RectTransform's position, anchored position, size, scale or rotation
 * over time. Each public function rejects a null transform, then hands a plugin to tween_detail,
 * which gets the transform as target, and returns a Tween handle. Plain moves and scales use a
 * ValuePlugin over a getter and a setter, while rotations, shakes, punches and jumps have their
 * own plugins here. These read the current value in Startup, so Startup must run before Apply
 * writes anything. Shakes and punches share one path plugin and differ only in how their points
 * are generated.
 */
#include "engine/tween/tween_transform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.h"

namespace engine {

namespace {

using tween_detail::Plugin;

// Logs the failure under the name in what, so a null transform gives an error line instead of a
// crash.
bool Check(const RectTransform* t, const char* what) {
  if (t) return true;
  log::Errorf("{}: no transform to tween", what);
  return false;
}

// Wraps the accessors in a ValuePlugin and registers tr as the target next to it. The plugin
// itself sees only get and set, so any property with such a pair can be tweened this way.
template <class T>
Tween Make(RectTransform* tr, std::function<T()> get, std::function<void(T)> set, T end, float duration,
           bool snapping) {
  auto* t = tween_detail::NewTween(false);
  tween_detail::SetPlugin(
      t, std::make_unique<tween_detail::ValuePlugin<T>>(std::move(get), std::move(set), end, snapping), tr, duration);
  return Tween(t);
}

// Same as Make for a ready-made plugin, whose ownership moves into the tween.
Tween MakeWith(RectTransform* tr, std::unique_ptr<Plugin> p, float duration) {
  auto* t = tween_detail::NewTween(false);
  tween_detail::SetPlugin(t, std::move(p), tr, duration);
  return Tween(t);
}

// Brings an angle difference into -180..180. fmod keeps the sign and leaves less than a full turn,
// so one correction is enough: 350 becomes -10 and -270 becomes 90. Exactly 180 or -180 stays as
// it is.
float Wrap180(float d) {
  d = std::fmod(d, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// Interpolates the three euler angles as plain numbers, not as quaternions, so a turn of more than
// 360 degrees really spins instead of collapsing to its shortest equivalent.
class RotatePlugin final : public Plugin {
 public:
  RotatePlugin(RectTransform* tr, bool local, Vec3 end, RotateMode mode)
      : tr_(tr), local_(local), end_(end), mode_(mode) {}
  // Turns end_ from the caller's argument into the absolute target angles. Apply and Distance rely
  // on this, so they make sense only afterwards.
  void Startup(bool relative) override {
    start_ = Current();
    bool add = relative || mode_ == RotateMode::WorldAxisAdd || mode_ == RotateMode::LocalAxisAdd;
    Vec3 target = add ? start_ + end_ : end_;
    if (mode_ == RotateMode::Fast && !add) {
      // The target may leave 0..360 on purpose. From 350 to 10 the difference -340 wraps to 20, so
      // the target is 370 and the turn goes forward 20 degrees rather than back 340.
      target = start_ + Vec3{Wrap180(target.x - start_.x), Wrap180(target.y - start_.y), Wrap180(target.z - start_.z)};
    }
    end_ = target;
  }
  void Apply(float e, int cycles) override {
    Vec3 v = tween_detail::Mix(start_, end_, e);
    // Shifts the whole range by one full span per cycle, so rotation continues instead of jumping
    // back. From 0 to 90 with cycles 2 and e 0.5, the result is 45 + 180 = 225.
    if (cycles) v += (end_ - start_) * static_cast<float>(cycles);
    // This condition must match the one in Current, or start angles read in one space would be
    // written in the other.
    if (local_ || mode_ == RotateMode::LocalAxisAdd) tr_->set_localEulerAngles(v);
    else tr_->set_rotation(Quat::Euler(v));
  }
  float Distance() const override { return (end_ - start_).Length(); }

 private:
  Vec3 Current() const {
    return local_ || mode_ == RotateMode::LocalAxisAdd ? tr_->localEulerAngles() : tr_->eulerAngles();
  }
  RectTransform* tr_;
  bool local_;
  Vec3 end_, start_{};
  RotateMode mode_;
};

// Offsets along a polyline from 0 through the points (the last one is 0),
// each segment taking an equal share of the time.
class PathPlugin final : public Plugin {
 public:
  using Gen = std::function<std::vector<Vec3>()>;
  PathPlugin(std::function<Vec3()> get, std::function<void(Vec3)> set, Gen gen, bool snapping)
      : get_(std::move(get)), set_(std::move(set)), gen_(std::move(gen)), snapping_(snapping) {}
  // The relative flag is ignored because the points are already offsets from base_. Generating
  // them here gives a shake its random path when it starts, not when it is created.
  void Startup(bool) override {
    base_ = get_();
    points_ = gen_();
    // Keeps at least one point, since Apply indexes points_[n - 1].
    if (points_.empty()) points_.push_back({});
  }
  // Finds the segment for e and mixes between its two ends. With 4 points and e 0.6, s is 2.4, so
  // the value lies 40% of the way from points_[1] to points_[2]. The cycle count is unused, so the
  // same path is repeated around the same base.
  void Apply(float e, int) override {
    const int n = static_cast<int>(points_.size());
    float s = std::clamp(e, 0.0f, 1.0f) * n;
    // At e = 1, s equals n. The limit keeps i on the last segment with f = 1, which lands exactly
    // on the last point.
    int i = std::min(static_cast<int>(s), n - 1);
    float f = s - i;
    Vec3 from = i == 0 ? Vec3{} : points_[i - 1];
    Vec3 v = base_ + tween_detail::Mix(from, points_[i], f);
    set_(snapping_ ? tween_detail::Snap(v) : v);
  }

 private:
  std::function<Vec3()> get_;
  std::function<void(Vec3)> set_;
  Gen gen_;
  bool snapping_;
  Vec3 base_{};
  std::vector<Vec3> points_;
};

// Makes the swing offsets for a shake, followed by a closing zero that brings the value back to
// its base.
std::vector<Vec3> ShakePoints(float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut,
                              ShakeRandomnessMode mode) {
  using tween_detail::Random01;
  // vibrato 10 over 0.5 seconds gives 5 points: 4 swings and the closing zero. The minimum of 2
  // guarantees one swing and keeps the n - 1 divisor below from being zero.
  const int n = std::max(2, static_cast<int>(std::lround(std::max(0, vibrato) * duration)));
  randomness = std::clamp(randomness, 0.0f, 180.0f);
  const float spread = mode == ShakeRandomnessMode::Harmonic ? 0.25f : 1.0f;
  // Counts the non-zero components. With one or none, a rotating direction would be pointless, so
  // the loop just alternates the sign.
  const int axes = (strength.x != 0) + (strength.y != 0) + (strength.z != 0);
  std::vector<Vec3> out;
  out.reserve(n);
  float angle = Random01() * 360.0f;
  for (int i = 0; i < n - 1; ++i) {
    // Fades linearly from full strength: with n = 5 the swings get 1, 0.75, 0.5 and 0.25.
    float decay = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(n - 1) : 1.0f;
    if (axes <= 1) {
      // One axis: alternate sides, each swing a little shorter at random.
      float side = (i % 2 == 0) ? 1.0f : -1.0f;
      // With randomness 90 and a draw of 0.5, the swing keeps 0.75 of its size in Full mode and
      // 0.9375 in Harmonic.
      float m = 1.0f - Random01() * (randomness / 180.0f) * spread;
      out.push_back(strength * (side * m * decay));
    } else {
      float dev = (Random01() * 2 - 1) * randomness * spread;
      // Every swing after the first turns half a circle plus the deviation. The angle carries
      // over, so deviations add up and the shake's axis drifts.
      angle += (i == 0 ? 0.0f : 180.0f) + dev;
      float a = angle * kDeg2Rad;
      // Each component stays within -1..1, so no offset exceeds strength on its axis. z mirrors x,
      // and an axis with zero strength stays still.
      Vec3 dir{std::cos(a), std::sin(a), -std::cos(a)};
      out.push_back(strength * dir * decay);
    }
  }
  out.push_back({});
  return out;
}

// Odd swings go the opposite way, scaled by elasticity, while the amplitude falls linearly. With n
// = 4 and elasticity 0.5 the factors on punch are 1, -0.375, 0.5, -0.125 and then 0. Elasticity 0
// never crosses the start.
std::vector<Vec3> PunchPoints(Vec3 punch, float duration, int vibrato, float elasticity) {
  const int n = std::max(1, static_cast<int>(std::lround(std::max(0, vibrato) * duration)));
  elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  std::vector<Vec3> out;
  out.reserve(n + 1);
  for (int k = 0; k < n; ++k) {
    float side = (k % 2 == 0) ? 1.0f : -elasticity;
    float amp = 1.0f - static_cast<float>(k) / static_cast<float>(n);
    out.push_back(punch * (side * amp));
  }
  out.push_back({});
  return out;
}

// Moves from start to end and adds a parabolic hop on y. At least one jump is enforced in the
// constructor.
class JumpPlugin final : public Plugin {
 public:
  JumpPlugin(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float power, int jumps, bool snapping)
      : get_(std::move(get)), set_(std::move(set)), end_(end), power_(power), jumps_(std::max(1, jumps)),
        snapping_(snapping) {}
  void Startup(bool relative) override {
    start_ = get_();
    if (relative) end_ = start_ + end_;
  }
  void Apply(float e, int) override {
    Vec3 v = tween_detail::Mix(start_, end_, e);
    float t = std::clamp(e, 0.0f, 1.0f) * jumps_;
    // Progress within the current hop, 0 to 1. It is forced to 0 at the end so that no hop height
    // remains on the final value.
    float f = e >= 1 ? 0.0f : t - std::floor(t);
    // 4f(1 - f) is 0 at both ends and 1 in the middle. With 2 jumps, e 0.25 gives f 0.5 and the
    // full power, and e 0.5 gives f 0, a touchdown between hops.
    v.y += power_ * 4 * f * (1 - f);
    set_(snapping_ ? tween_detail::Snap(v) : v);
  }
  // Straight-line length only; the hops are not counted.
  float Distance() const override { return (end_ - start_).Length(); }

 private:
  std::function<Vec3()> get_;
  std::function<void(Vec3)> set_;
  Vec3 end_, start_{};
  float power_;
  int jumps_;
  bool snapping_;
};

// Getter/setter pairs of the transform's properties.
struct Access {
  std::function<Vec3()> get;
  std::function<void(Vec3)> set;
};
// The lambdas in these helpers hold the raw pointer, so the transform must outlive any tween that
// still calls them.
Access WorldPos(RectTransform* t) {
  return {[t] { return t->position(); }, [t](Vec3 v) { t->set_position(v); }};
}
Access LocalPos(RectTransform* t) {
  return {[t] { return t->localPosition(); }, [t](Vec3 v) { t->set_localPosition(v); }};
}
// Lifts the 2D property to Vec3 so the shared plugins can drive it. z is dropped on write.
Access Anchored(RectTransform* t) {
  return {[t] { return Vec3(t->anchoredPosition()); }, [t](Vec3 v) { t->set_anchoredPosition(v.xy()); }};
}
Access LocalEuler(RectTransform* t) {
  return {[t] { return t->localEulerAngles(); }, [t](Vec3 v) { t->set_localEulerAngles(v); }};
}
Access Scale(RectTransform* t) {
  return {[t] { return t->localScale(); }, [t](Vec3 v) { t->set_localScale(v); }};
}

// One axis (0, 1, 2) of a Vec3 property.
Tween AxisTween(RectTransform* tr, Access a, int axis, float end, float duration, bool snapping) {
  auto get = [g = a.get, axis] {
    Vec3 v = g();
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
  };
  // Reads the whole vector again on each write and replaces one component. Separate tweens on x
  // and y of the same property can therefore run together without overwriting each other.
  auto set = [g = a.get, s = a.set, axis](float x) {
    Vec3 v = g();
    (axis == 0 ? v.x : (axis == 1 ? v.y : v.z)) = x;
    s(v);
  };
  return Make<float>(tr, get, set, end, duration, snapping);
}

Tween Shake(RectTransform* tr, Access a, float duration, Vec3 strength, int vibrato, float randomness, bool snapping,
            bool fadeOut, ShakeRandomnessMode mode) {
  auto gen = [duration, strength, vibrato, randomness, fadeOut, mode] {
    return ShakePoints(duration, strength, vibrato, randomness, fadeOut, mode);
  };
  // Linear easing keeps the segments equal in time; another curve would bunch the swings together.
  return MakeWith(tr, std::make_unique<PathPlugin>(a.get, a.set, gen, snapping), duration).SetEase(Ease::Linear);
}

Tween Punch(RectTransform* tr, Access a, Vec3 punch, float duration, int vibrato, float elasticity, bool snapping) {
  auto gen = [punch, duration, vibrato, elasticity] { return PunchPoints(punch, duration, vibrato, elasticity); };
  return MakeWith(tr, std::make_unique<PathPlugin>(a.get, a.set, gen, snapping), duration).SetEase(Ease::Linear);
}

}  // namespace

// A macro, so that __func__ names the public function in the log and the return leaves that
// function with an empty Tween.
#define OSTREL_CHECK(t) \
  if (!Check(t, __func__)) return Tween()

Tween DOMove(RectTransform* t, Vec3 end, float d, bool snap) {
  OSTREL_CHECK(t);
  auto a = WorldPos(t);
  return Make<Vec3>(t, a.get, a.set, end, d, snap);
}
Tween DOMoveX(RectTransform* t, float end, float d, bool snap) {
  OSTREL_CHECK(t);
  return AxisTween(t, WorldPos(t), 0, end, d, snap);
}
Tween DOMoveY(RectTransform* t, float end, float d, bool snap) {
  OSTREL_CHECK(t);
  return AxisTween(t, WorldPos(t), 1, end, d, snap);
}
Tween DOMoveZ(RectTransform* t, float end, float d, bool snap) {
  OSTREL_CHECK(t);
  return AxisTween(t, WorldPos(t), 2, end, d, snap);
}
Tween DOLocalMove(RectTransform* t, Vec3 end, float d, bool snap) {
  OSTREL_CHECK(t);
  auto a = LocalPos(t);
  return Make<Vec3>(t, a.get, a.set, end, d, snap);
}
Tween DOLocalMoveX(RectTransform* t, float end, float d, bool snap) {
  OSTREL_CHECK(t);
  return AxisTween(t, LocalPos(t), 0, end, d, snap);
}
Tween DOLocalMoveY(RectTransform* t, float end, float d, bool snap) {
  OSTREL_CHECK(t);
  return AxisTween(t, LocalPos(t), 1, end, d, snap);
}
Tween DOLocalMoveZ(RectTransform* t, float end, float d, bool snap) {
  OSTREL_CHECK(t);
  return AxisTween(t, LocalPos(t), 2, end, d, snap);
}
Tween DOAnchorPos(RectTransform* t, Vec2 end, float d, bool snap) {
  OSTREL_CHECK(t);
  return Make<Vec2>(
      t, [t] { return t->anchoredPosition(); }, [t](Vec2 v) { t->set_anchoredPosition(v); }, end, d, snap);
}
Tween DOAnchorPosX(RectTransform* t, float end, float d, bool snap) {
  OSTREL_CHECK(t);
  return AxisTween(t, Anchored(t), 0, end, d, snap);
}
Tween DOAnchorPosY(RectTransform* t, float end, float d, bool snap) {
  OSTREL_CHECK(t);
  return AxisTween(t, Anchored(t), 1, end, d, snap);
}
Tween DOSizeDelta(RectTransform* t, Vec2 end, float d, bool snap) {
  OSTREL_CHECK(t);
  return Make<Vec2>(
      t, [t] { return t->sizeDelta(); }, [t](Vec2 v) { t->set_sizeDelta(v); }, end, d, snap);
}
Tween DOScale(RectTransform* t, Vec3 end, float d) {
  OSTREL_CHECK(t);
  auto a = Scale(t);
  return Make<Vec3>(t, a.get, a.set, end, d, false);
}
// The null check happens in the Vec3 overload, as with the other single-number overloads that
// forward.
Tween DOScale(RectTransform* t, float end, float d) { return DOScale(t, Vec3{end, end, end}, d); }
Tween DOScaleX(RectTransform* t, float end, float d) {
  OSTREL_CHECK(t);
  return AxisTween(t, Scale(t), 0, end, d, false);
}
Tween DOScaleY(RectTransform* t, float end, float d) {
  OSTREL_CHECK(t);
  return AxisTween(t, Scale(t), 1, end, d, false);
}
Tween DOScaleZ(RectTransform* t, float end, float d) {
  OSTREL_CHECK(t);
  return AxisTween(t, Scale(t), 2, end, d, false);
}
// The false flag selects world angles, except that LocalAxisAdd still reads and writes local ones.
Tween DORotate(RectTransform* t, Vec3 end, float d, RotateMode mode) {
  OSTREL_CHECK(t);
  return MakeWith(t, std::make_unique<RotatePlugin>(t, false, end, mode), d);
}
// The true flag keeps every mode in local angles, so even WorldAxisAdd adds to the local ones
// here.
Tween DOLocalRotate(RectTransform* t, Vec3 end, float d, RotateMode mode) {
  OSTREL_CHECK(t);
  return MakeWith(t, std::make_unique<RotatePlugin>(t, true, end, mode), d);
}

// Works on the local position, so the shake follows a moving parent.
Tween DOShakePosition(RectTransform* t, float d, Vec3 strength, int vibrato, float randomness, bool snap, bool fadeOut,
                      ShakeRandomnessMode mode) {
  OSTREL_CHECK(t);
  return Shake(t, LocalPos(t), d, strength, vibrato, randomness, snap, fadeOut, mode);
}
Tween DOShakePosition(RectTransform* t, float d, float strength, int vibrato, float randomness, bool snap, bool fadeOut,
                      ShakeRandomnessMode mode) {
  return DOShakePosition(t, d, Vec3{strength, strength, strength}, vibrato, randomness, snap, fadeOut, mode);
}
Tween DOShakeAnchorPos(RectTransform* t, float d, Vec2 strength, int vibrato, float randomness, bool snap, bool fadeOut,
                       ShakeRandomnessMode mode) {
  OSTREL_CHECK(t);
  return Shake(t, Anchored(t), d, Vec3(strength), vibrato, randomness, snap, fadeOut, mode);
}
Tween DOShakeAnchorPos(RectTransform* t, float d, float strength, int vibrato, float randomness, bool snap,
                       bool fadeOut, ShakeRandomnessMode mode) {
  return DOShakeAnchorPos(t, d, Vec2{strength, strength}, vibrato, randomness, snap, fadeOut, mode);
}
Tween DOShakeRotation(RectTransform* t, float d, Vec3 strength, int vibrato, float randomness, bool fadeOut,
                      ShakeRandomnessMode mode) {
  OSTREL_CHECK(t);
  return Shake(t, LocalEuler(t), d, strength, vibrato, randomness, false, fadeOut, mode);
}
Tween DOShakeRotation(RectTransform* t, float d, float strength, int vibrato, float randomness, bool fadeOut,
                      ShakeRandomnessMode mode) {
  return DOShakeRotation(t, d, Vec3{strength, strength, strength}, vibrato, randomness, fadeOut, mode);
}
// Offsets are added to the scale, not multiplied: strength 0.5 on a scale of 1 stays within
// 0.5..1.5.
Tween DOShakeScale(RectTransform* t, float d, Vec3 strength, int vibrato, float randomness, bool fadeOut,
                   ShakeRandomnessMode mode) {
  OSTREL_CHECK(t);
  return Shake(t, Scale(t), d, strength, vibrato, randomness, false, fadeOut, mode);
}
Tween DOShakeScale(RectTransform* t, float d, float strength, int vibrato, float randomness, bool fadeOut,
                   ShakeRandomnessMode mode) {
  return DOShakeScale(t, d, Vec3{strength, strength, strength}, vibrato, randomness, fadeOut, mode);
}

Tween DOPunchPosition(RectTransform* t, Vec3 punch, float d, int vibrato, float elasticity, bool snap) {
  OSTREL_CHECK(t);
  return Punch(t, LocalPos(t), punch, d, vibrato, elasticity, snap);
}
Tween DOPunchAnchorPos(RectTransform* t, Vec2 punch, float d, int vibrato, float elasticity, bool snap) {
  OSTREL_CHECK(t);
  return Punch(t, Anchored(t), Vec3(punch), d, vibrato, elasticity, snap);
}
// Also additive: a punch of 0.2 on a scale of 1 peaks at 1.2.
Tween DOPunchScale(RectTransform* t, Vec3 punch, float d, int vibrato, float elasticity) {
  OSTREL_CHECK(t);
  return Punch(t, Scale(t), punch, d, vibrato, elasticity, false);
}
Tween DOPunchRotation(RectTransform* t, Vec3 punch, float d, int vibrato, float elasticity) {
  OSTREL_CHECK(t);
  return Punch(t, LocalEuler(t), punch, d, vibrato, elasticity, false);
}

// d covers the whole move, so 2 jumps in 1 second take half a second each. Linear easing keeps the
// hops equally long.
Tween DOJump(RectTransform* t, Vec3 end, float power, int jumps, float d, bool snap) {
  OSTREL_CHECK(t);
  auto a = WorldPos(t);
  return MakeWith(t, std::make_unique<JumpPlugin>(a.get, a.set, end, power, jumps, snap), d).SetEase(Ease::Linear);
}
Tween DOLocalJump(RectTransform* t, Vec3 end, float power, int jumps, float d, bool snap) {
  OSTREL_CHECK(t);
  auto a = LocalPos(t);
  return MakeWith(t, std::make_unique<JumpPlugin>(a.get, a.set, end, power, jumps, snap), d).SetEase(Ease::Linear);
}
Tween DOJumpAnchorPos(RectTransform* t, Vec2 end, float power, int jumps, float d, bool snap) {
  OSTREL_CHECK(t);
  auto a = Anchored(t);
  return MakeWith(t, std::make_unique<JumpPlugin>(a.get, a.set, Vec3(end), power, jumps, snap), d)
      .SetEase(Ease::Linear);
}

#undef OSTREL_CHECK

}  // namespace engine
