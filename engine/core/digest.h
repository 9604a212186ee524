#pragma once
// A fast 64-bit digest of bytes, to tell whether contents changed (a cache
// key); not for security.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Digest {
 public:
  // Feeds bytes; the digest depends on the order and on where each piece
  // ends (Add("ab") then Add("c") differs from Add("a") then Add("bc")).
  void Add(std::string_view bytes);
  std::uint64_t Value() const;
  // Value as 16 lowercase hexadecimal digits.
  std::string Hex() const;

 private:
  std::uint64_t lanes_[4] = {0x243F6A8885A308D3ull, 0x13198A2E03707344ull, 0xA4093822299F31D0ull,
                             0x082EFA98EC4E6C89ull};
  std::uint64_t length_ = 0;
};

}  // namespace engine
