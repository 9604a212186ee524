/*
 * Pins down ColorHelper: the palette text behind each colour type, the rich-text tags wrapped
 * around values, and the parsing of hex text into engine colours. Palette strings go into tags
 * unchanged, while FromHex is lenient about length and strict about digits.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/format/color_helper.h"

namespace Ostrel {
namespace {

using C = ColorHelper::EColorType;

TEST(FormatColor, PaletteEntriesAreEmittedAsWritten) {
  const std::pair<C, const char*> cases[] = {
      {C::ItemCommon, "#cdcde9"},    {C::ItemDivine, "#c785ff"},       {C::GainsText, "#d6ff4a"},
      {C::DangerousText, "#ff352e"}, {C::BrightWhite, "#F2EBD9"},      {C::SkillCurrent, "#FFdF46"},
      {C::TowerFloor, "#74e93a"},    {C::ShopNoSelectText, "#7d4531"},
  };
  // Compared letter for letter, so an entry's mix of upper and lower case must survive, as in
  // #FFdF46.
  for (const auto& [type, hex] : cases) EXPECT_EQ(ColorHelper::Hex(type), hex);
  for (std::string_view hex : ColorHelper::ColorHex) {
    // FromHex answers white for text that is too short instead of throwing, so a truncated palette
    // entry would slip past the no-throw check without this one.
    ASSERT_EQ(hex.size(), 7u);
    EXPECT_EQ(hex[0], '#');
    EXPECT_NO_THROW(ColorHelper::FromHex(hex)) << hex;
  }
}

TEST(FormatColor, Tags) {
  EXPECT_EQ(ColorHelper::ToColorText("x", C::White), "<color=#ffffff>x</color>");
  EXPECT_EQ(ColorHelper::ToColorText(std::string("金币"), C::CoinText), "<color=#ffe959>金币</color>");
  EXPECT_EQ(ColorHelper::ToColorText(-42, C::DangerousText), "<color=#ff352e>-42</color>");
  // Too large for 32 bits, so this fails if the number is narrowed on its way to text.
  EXPECT_EQ(ColorHelper::ToColorText(9000000000LL, C::GainsText), "<color=#d6ff4a>9000000000</color>");
  EXPECT_EQ(ColorHelper::ToColorText(2.5, C::GainsText), "<color=#d6ff4a>2.5</color>");
  // A float has to print in its own shortest form; widened to double first, it could show as
  // 0.10000000149.
  EXPECT_EQ(ColorHelper::ToColorText(0.1f, C::GainsText), "<color=#d6ff4a>0.1</color>");
  EXPECT_EQ(ColorHelper::AddColorBeginText("a", C::SkillCurrent) + ColorHelper::AddColorEndText("b"),
            "<color=#FFdF46>ab</color>");
}

// A cast can produce a type with no palette entry, and the lookup must throw on both sides of the
// range instead of reading outside the table.
TEST(FormatColor, OutOfRangeTypeIsAnIndexError) {
  EXPECT_THROW(ColorHelper::Hex(static_cast<C>(27)), std::out_of_range);
  EXPECT_THROW(ColorHelper::ToColorText("x", static_cast<C>(-1)), std::out_of_range);
  EXPECT_THROW(ColorHelper::FromColor(static_cast<C>(100)), std::out_of_range);
}

struct HexCase {
  const char* text;
  engine::Color color;
};

TEST(FormatColor, FromHexTable) {
  // Scales a byte to the 0 to 1 range, so 0x80 is 128 and becomes about 0.502. Expected colours
  // are listed red, green, blue, alpha, even where the text puts alpha first.
  const float k = 1.0f / 255.0f;
  const HexCase cases[] = {
      {"#ff0000", {1, 0, 0, 1}},
      {"#80FF0000", {1, 0, 0, 128 * k}},  // eight digits: alpha first
      {"0x00ff00", {0, 1, 0, 1}},
      {"0x123", {1, 1, 1, 1}},  // too short: white
      {"#80abc", {1, 1, 1, 1}},
      {"#FfdF46", {1, 0xdf * k, 0x46 * k, 1}},          // mixed case
      {"#1234567", {0x12 * k, 0x34 * k, 0x56 * k, 1}},  // seven: the first six
      {"#ffffff00ee", {1, 1, 1, 1}},                    // nine or more: no alpha, first six
      {"", {1, 1, 1, 1}},
  };
  for (const auto& c : cases) {
    const engine::Color got = ColorHelper::FromHex(c.text);
    EXPECT_NEAR(got.r, c.color.r, 1e-6) << c.text;
    EXPECT_NEAR(got.g, c.color.g, 1e-6) << c.text;
    EXPECT_NEAR(got.b, c.color.b, 1e-6) << c.text;
    EXPECT_NEAR(got.a, c.color.a, 1e-6) << c.text;
  }
  const engine::Color skill = ColorHelper::FromColor(C::SkillSelected);
  EXPECT_NEAR(skill.r, 0xC4 * k, 1e-6);
  EXPECT_NEAR(skill.b, 0x4D * k, 1e-6);
}

TEST(FormatColor, FromHexRejectsBadDigits) {
  // Each has enough characters to get past the length rule, so it is the bad digit that throws.
  // The space in the last one takes up a digit's place and is not skipped.
  for (const char* bad : {"#gg0000", "#12345z", "#zz123456", "#12 456"}) {
    EXPECT_THROW(ColorHelper::FromHex(bad), std::invalid_argument) << bad;
  }
}

}  // namespace
}  // namespace Ostrel
