/*
 * Produces repeatable random numbers from two separate streams, one for game draws and one for
 * GUIDs. SplitMix spreads a 64-bit seed over the four state words, NextU32 steps them, and the
 * ranges and fractions are all built on its output. Both streams live in one static object that
 * seeds itself from the system on first use, until Random::Seed replaces both states. Draws change
 * the state without a lock, so threads must not share an Rng unguarded.
 */
#include "engine/core/random.h"

#include <random>

namespace engine {
namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// k must be 1 to 31; with 0 the right shift would be by 32, which is undefined.
inline std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

constexpr std::uint64_t kGuidSalt = 0xA5F1C3D2B4E69788ull;

std::uint64_t SystemSeed() {
  std::random_device rd;
  return (std::uint64_t{rd()} << 32) ^ rd();
}

struct RandomSources {
  Rng game;
  Rng guid;
  RandomSources() {
    std::uint64_t seed = SystemSeed();
    game.Seed(seed);
    guid.Seed(seed ^ kGuidSalt);
  }
};

RandomSources& TheRandomSources() {
  static RandomSources s;
  return s;
}

}  // namespace

// The order in which the halves fill the words decides the sequence a seed gives; changing it
// changes every seeded run.
void Rng::Seed(std::uint64_t seed) {
  std::uint64_t x = seed;
  std::uint64_t a = SplitMix(x), b = SplitMix(x);
  s_ = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32), static_cast<std::uint32_t>(b),
        static_cast<std::uint32_t>(b >> 32)};
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

void Rng::SetState(const State& state) {
  if ((state[0] | state[1] | state[2] | state[3]) == 0) {
    Seed(0);
    return;
  }
  s_ = state;
}

std::uint32_t Rng::NextU32() {
  const std::uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  // Taken before s_[1] is overwritten below; the step needs the old value.
  const std::uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

int Rng::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Span fits in 32 bits even for [INT_MIN, INT_MAX).
  const std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
  // Lemire's multiply-and-reject: unbiased without a division in the common case.
  std::uint64_t m = std::uint64_t{NextU32()} * span;
  std::uint32_t low = static_cast<std::uint32_t>(m);
  if (low < span) {
    // Unsigned -span wraps to 2^32 - span, so this is 2^32 mod span. For a span of 6 it is 4: low
    // halves 0 to 3 are redrawn, which leaves all six results equally likely. One call may
    // therefore use several draws.
    const std::uint32_t threshold = static_cast<std::uint32_t>(-span) % span;
    while (low < threshold) {
      m = std::uint64_t{NextU32()} * span;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(m >> 32));
}

float Rng::Value01() {
  // 24 random bits over 2^24 - 1 steps: exactly 0 and exactly 1 are both reachable.
  return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

// Keeps the top 53 bits, as many as a double holds exactly, so the largest result is 1 - 2^-53.
double Rng::NextDouble() { return static_cast<double>(NextU64() >> 11) * 0x1.0p-53; }

float Rng::Range(float min, float max) {
  const float t = Value01();
  const float v = min + (max - min) * t;
  // Rounding may step just past an end; clamp into the closed range.
  const float lo = min < max ? min : max, hi = min < max ? max : min;
  return v < lo ? lo : (v > hi ? hi : v);
}

double Rng::Range(double min, double max) {
  const double t = static_cast<double>(NextU64() >> 11) / 9007199254740991.0;  // [0, 1]
  const double v = min + (max - min) * t;
  const double lo = min < max ? min : max, hi = min < max ? max : min;
  return v < lo ? lo : (v > hi ? hi : v);
}

void Random::Seed(std::uint64_t seed) {
  TheRandomSources().game.Seed(seed);
  TheRandomSources().guid.Seed(seed ^ kGuidSalt);
}

void Random::SeedFromSystem() { Seed(SystemSeed()); }

Rng& Random::Source() { return TheRandomSources().game; }
Rng& Random::GuidSource() { return TheRandomSources().guid; }

}  // namespace engine
