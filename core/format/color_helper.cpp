/*
 * Turns palette entries into rich-text colour tags and hex strings into engine colours. Every tag
 * builder and FromColor get their string through Hex, which holds the range check. The number
 * overloads only format their value before the shared Wrap step.
 */
#include "core/format/color_helper.h"

#include <stdexcept>

#include "engine/core/invariant.h"

namespace Ostrel {

namespace {

int HexDigit(char c, std::string_view whole) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  throw std::invalid_argument("not a hexadecimal colour: \"" + std::string(whole) + "\"");
}

// Two digits make one channel: "80" is 8 * 16 + 0 = 128, giving about 0.502. The caller must
// ensure that at + 1 is inside the string.
float HexChannel(const std::string& digits, std::size_t at, std::string_view whole) {
  const int v = HexDigit(digits[at], whole) * 16 + HexDigit(digits[at + 1], whole);
  return static_cast<float>(v) / 255.0f;
}

std::string Wrap(std::string_view text, ColorHelper::EColorType type) {
  const std::string_view hex = ColorHelper::Hex(type);
  std::string out;
  // The 16 is the length of the fixed parts: 7 for the opening tag's start, 1 for its bracket and
  // 8 for the closing tag.
  out.reserve(text.size() + hex.size() + 16);
  out += "<color=";
  out += hex;
  out += '>';
  out += text;
  out += "</color>";
  return out;
}

}  // namespace

std::string_view ColorHelper::Hex(EColorType type) {
  const int i = static_cast<int>(type);
  if (i < 0 || i >= kColorCount) throw std::out_of_range("EColorType out of range: " + std::to_string(i));
  return ColorHex[static_cast<std::size_t>(i)];
}

std::string ColorHelper::ToColorText(std::string_view text, EColorType type) { return Wrap(text, type); }
std::string ColorHelper::ToColorText(int value, EColorType type) { return Wrap(std::to_string(value), type); }
std::string ColorHelper::ToColorText(long value, EColorType type) { return Wrap(std::to_string(value), type); }
std::string ColorHelper::ToColorText(long long value, EColorType type) { return Wrap(std::to_string(value), type); }
std::string ColorHelper::ToColorText(unsigned int value, EColorType type) { return Wrap(std::to_string(value), type); }
std::string ColorHelper::ToColorText(unsigned long value, EColorType type) { return Wrap(std::to_string(value), type); }
std::string ColorHelper::ToColorText(float value, EColorType type) { return Wrap(engine::FormatFloat(value), type); }
std::string ColorHelper::ToColorText(double value, EColorType type) { return Wrap(engine::FormatDouble(value), type); }

// Leaves the tag open; the run must be finished by AddColorEndText on its last piece.
std::string ColorHelper::AddColorBeginText(std::string_view text, EColorType type) {
  std::string out = "<color=";
  out += Hex(type);
  out += '>';
  out += text;
  return out;
}

std::string ColorHelper::AddColorEndText(std::string_view text) {
  std::string out(text);
  out += "</color>";
  return out;
}

engine::Color ColorHelper::FromColor(EColorType type) { return FromHex(Hex(type)); }

engine::Color ColorHelper::FromHex(std::string_view hex) {
  std::string digits;
  digits.reserve(hex.size());
  for (std::size_t i = 0; i < hex.size(); ++i) {
    // Prefixes are dropped wherever they occur, and only a lower-case x is recognised.
    if (hex[i] == '#') continue;
    if (hex[i] == '0' && i + 1 < hex.size() && hex[i + 1] == 'x') {
      ++i;
      continue;
    }
    digits += hex[i];
  }
  float alpha = 1.0f;
  std::size_t start = 0;
  // Alpha is read only from exactly eight digits, and it comes first: "80FF0000" is red at alpha
  // 128/255.
  if (digits.size() == 8) {
    alpha = HexChannel(digits, 0, hex);
    start = 2;
  }
  // Returns before any digit is checked, so a short string gives white even if it holds invalid
  // characters. With seven digits the first six are used and the last is ignored.
  if (digits.size() < 6) return {1, 1, 1, alpha};
  return {HexChannel(digits, start, hex), HexChannel(digits, start + 2, hex), HexChannel(digits, start + 4, hex),
          alpha};
}

}  // namespace Ostrel
