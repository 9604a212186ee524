#pragma once
// Seedable random numbers. `Rng` is a self-contained generator (xoshiro128**);
// `Random` is the process-wide source every game draw goes through, so a test
// (or --seed) fixes the whole run with one Seed call.
#include <array>
#include <cstdint>

namespace engine {

class Rng {
 public:
  using State = std::array<std::uint32_t, 4>;

  Rng() : Rng(0x5EEDu) {}
  explicit Rng(std::uint64_t seed) { Seed(seed); }

  void Seed(std::uint64_t seed);
  State GetState() const { return s_; }
  // A state of all zeros would stick at zero; it is replaced by the seed-0 state.
  void SetState(const State& state);

  std::uint32_t NextU32();
  std::uint64_t NextU64() { return (std::uint64_t{NextU32()} << 32) | NextU32(); }
  // Uniform in [min, maxExclusive); an empty range gives min.
  int Range(int min, int maxExclusive);
  // Uniform in [min, max], both ends possible; the bounds may come in either order.
  float Range(float min, float max);
  double Range(double min, double max);
  // Uniform in [0, 1], both ends possible.
  float Value01();
  // Uniform in [0, 1).
  double NextDouble();

 private:
  State s_{};
};

class Random {
 public:
  // Seeds the shared source and the GUID source (derived from the same seed,
  // so that making GUIDs does not shift the game's draws).
  static void Seed(std::uint64_t seed);
  // Seeds from the system's entropy (the default of a run without --seed).
  static void SeedFromSystem();
  static int Range(int min, int maxExclusive) { return Source().Range(min, maxExclusive); }
  static float Range(float min, float max) { return Source().Range(min, max); }
  static double Range(double min, double max) { return Source().Range(min, max); }
  static float Value01() { return Source().Value01(); }
  static std::uint32_t NextU32() { return Source().NextU32(); }

  static Rng& Source();
  static Rng& GuidSource();
};

}  // namespace engine
