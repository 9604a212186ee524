#pragma once
// Random (version 4) GUIDs. Text form: 36 lowercase characters,
// "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx". Drawn from Random's GUID source, so a
// seeded test makes the same GUIDs every run.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Rng;

struct Guid {
  std::array<std::uint8_t, 16> bytes{};

  static Guid New();
  static Guid New(Rng& rng);
  // Accepts the 36-character text form, either case; anything else is nullopt.
  static std::optional<Guid> Parse(std::string_view text);
  static std::string NewText() { return New().ToString(); }

  std::string ToString() const;
  bool IsEmpty() const;
  bool operator==(const Guid&) const = default;
};

}  // namespace engine
