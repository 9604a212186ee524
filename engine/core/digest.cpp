#include "engine/core/digest.h"

#include <bit>
#include <cstring>

#include <fmt/format.h>

namespace engine {
namespace {

constexpr std::uint64_t kMulA = 0x9E3779B97F4A7C15ull;
constexpr std::uint64_t kMulB = 0xC2B2AE3D27D4EB4Full;

std::uint64_t Word(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// One word into one lane: a multiply spreads its bits upwards, the rotation
// brings the high ones back down.
std::uint64_t Mix(std::uint64_t lane, std::uint64_t word) {
  lane ^= word * kMulA;
  return std::rotl(lane, 29) * kMulB;
}

std::uint64_t Avalanche(std::uint64_t h) {
  h ^= h >> 32;
  h *= kMulA;
  h ^= h >> 29;
  h *= kMulB;
  h ^= h >> 32;
  return h;
}

}  // namespace

void Digest::Add(std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t n = bytes.size();
  // Four lanes over 32-byte blocks keep the multiplies independent.
  for (; n >= 32; p += 32, n -= 32)
    for (int i = 0; i < 4; ++i) lanes_[i] = Mix(lanes_[i], Word(p + 8 * i));
  int lane = 0;
  for (; n >= 8; p += 8, n -= 8, ++lane) lanes_[lane] = Mix(lanes_[lane], Word(p));
  // The tail, padded with its length so that "a" and "a\0" differ.
  std::uint64_t tail = static_cast<std::uint64_t>(n) << 56;
  std::memcpy(&tail, p, n);
  lanes_[lane] = Mix(lanes_[lane], tail);
  // Where this piece ended.
  length_ += bytes.size();
  lanes_[3] = Mix(lanes_[3], length_);
}

std::uint64_t Digest::Value() const {
  std::uint64_t h = length_ * kMulB;
  for (std::uint64_t lane : lanes_) h = Mix(h, Avalanche(lane));
  return Avalanche(h);
}

std::string Digest::Hex() const { return fmt::format("{:016x}", Value()); }

}  // namespace engine
