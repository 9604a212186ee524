/*
 * Generates, reads and writes 16-byte identifiers. Parse and ToString share IsDashAt, so both
 * follow the same text layout, with the high half of each byte first.
 */
#include "engine/core/guid.h"

#include "engine/core/random.h"

namespace engine {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsDashAt(size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }

}  // namespace

Guid Guid::New() { return New(Random::GuidSource()); }

Guid Guid::New(Rng& rng) {
  Guid g;
  for (int i = 0; i < 16; i += 4) {
    const std::uint32_t r = rng.NextU32();
    // Takes the low byte first by shifting, so a given random sequence yields the same bytes on
    // any machine.
    for (int k = 0; k < 4; ++k) g.bytes[i + k] = static_cast<std::uint8_t>(r >> (8 * k));
  }
  g.bytes[6] = static_cast<std::uint8_t>((g.bytes[6] & 0x0F) | 0x40);  // version 4
  g.bytes[8] = static_cast<std::uint8_t>((g.bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  return g;
}

std::optional<Guid> Guid::Parse(std::string_view text) {
  if (text.size() != 36) return std::nullopt;
  Guid g;
  int nibble = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsDashAt(i)) {
      if (text[i] != '-') return std::nullopt;
      continue;
    }
    const int v = HexValue(text[i]);
    if (v < 0) return std::nullopt;
    auto& b = g.bytes[nibble / 2];
    // The high digit overwrites the byte and the low one is merged in: "3f" gives 0x30, then 0x3F.
    // The length check and four dashes leave exactly 32 digits, so the index stays within 16
    // bytes.
    b = static_cast<std::uint8_t>((nibble % 2 == 0) ? (v << 4) : (b | v));
    ++nibble;
  }
  return g;
}

std::string Guid::ToString() const {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out(36, '-');
  size_t pos = 0;
  for (int i = 0; i < 16; ++i) {
    // The string starts out filled with dashes, so a dash position is just skipped.
    if (IsDashAt(pos)) ++pos;
    out[pos++] = kHex[bytes[i] >> 4];
    if (IsDashAt(pos)) ++pos;
    out[pos++] = kHex[bytes[i] & 0x0F];
  }
  return out;
}

bool Guid::IsEmpty() const {
  for (auto b : bytes)
    if (b) return false;
  return true;
}

}  // namespace engine
