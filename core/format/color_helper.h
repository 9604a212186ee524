#pragma once
// The text palette and the colour tags built from it.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace Ostrel {

class ColorHelper {
 public:
  enum class EColorType {
    ItemCommon = 0,
    ItemFine = 1,
    ItemRare = 2,
    ItemEpic = 3,
    ItemLegendary = 4,
    ItemMythic = 5,
    ItemImmortal = 6,
    ItemDivine = 7,
    ItemEdge = 8,
    CoinText = 9,
    GainsText = 10,
    DangerousText = 11,
    White = 12,
    BrightWhite = 13,
    LegacyOfMartialGod = 14,
    NoSelect = 15,
    PaleGreen = 16,
    SkillSelected = 17,
    SkillCurrent = 18,
    SkillMiss = 19,
    GoldText = 20,
    TowerFloor = 21,
    PetAtbShowText = 22,
    PetAtbNoShowText = 23,
    PetSkillTopNoShowText = 24,
    PetSkillShowText = 25,
    ShopNoSelectText = 26,
  };
  static constexpr int kColorCount = 27;

  // Emitted as written, letter case included.
  static constexpr std::array<std::string_view, kColorCount> ColorHex{
      "#cdcde9", "#c5e639", "#4fd9f5", "#d572ff", "#ffd848", "#ff2e4a", "#ff42bd", "#c785ff", "#2d1310",
      "#ffe959", "#d6ff4a", "#ff352e", "#ffffff", "#F2EBD9", "#FF6700", "#787573", "#D5FE48", "#C4884D",
      "#FFdF46", "#AD98A8", "#FFE534", "#74e93a", "#5a3b37", "#99887e", "#f2ebd9", "#5f382f", "#7d4531"};

  // The palette string of a type; std::out_of_range outside 0..26.
  static std::string_view Hex(EColorType type);

  static std::string ToColorText(std::string_view text, EColorType type);
  static std::string ToColorText(int value, EColorType type);
  static std::string ToColorText(long value, EColorType type);
  static std::string ToColorText(long long value, EColorType type);
  static std::string ToColorText(unsigned int value, EColorType type);
  static std::string ToColorText(unsigned long value, EColorType type);
  static std::string ToColorText(float value, EColorType type);
  static std::string ToColorText(double value, EColorType type);
  // Keeps a string literal from picking a number overload.
  static std::string ToColorText(const char* text, EColorType type) {
    return ToColorText(std::string_view(text), type);
  }
  static std::string ToColorText(const std::string& text, EColorType type) {
    return ToColorText(std::string_view(text), type);
  }

  // Opening tag and text, for a coloured run spanning several pieces.
  static std::string AddColorBeginText(std::string_view text, EColorType type);
  static std::string AddColorEndText(std::string_view text);

  static engine::Color FromColor(EColorType type);
  // "#RRGGBB", "RRGGBB", "0xRRGGBB" or with a leading alpha pair "AARRGGBB";
  // fewer than six digits give white. std::invalid_argument on a bad digit.
  static engine::Color FromHex(std::string_view hex);
};

}  // namespace Ostrel
