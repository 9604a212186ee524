/*
 * Reduces a locale code to one of the game's languages. The code is cut at its encoding or
 * modifier, lowered and split into a language and the rest. Chinese is then decided by the rest
 * and other languages by a table, with English for whatever is left. DeviceSystemLanguage feeds in
 * the code the device reports.
 */
#include "core/localization/system_language.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

#include "engine/device/device.h"

namespace Ostrel {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // std::tolower is undefined for most negative values, which a plain char may hold, hence the
  // cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

SystemLanguage LanguageFromLocaleCode(std::string_view code) {
  // Drop encoding and modifier ("zh_TW.UTF-8@x").
  if (auto p = code.find_first_of(".@"); p != std::string_view::npos) code = code.substr(0, p);
  const std::string lower = Lower(code);
  const auto sep = lower.find_first_of("_-");
  const std::string lang = lower.substr(0, sep);
  // Without a separator, sep + 1 would wrap to 0 and repeat the whole code as the rest.
  // "zh_TW.UTF-8" arrives here as "zh_tw" and splits into "zh" and "tw".
  const std::string rest = sep == std::string::npos ? std::string() : lower.substr(sep + 1);

  if (lang == "zh") {
    // Script first ("zh-Hant-HK", "zh_Hans"), then region.
    if (rest.find("hant") != std::string::npos) return SystemLanguage::ChineseTraditional;
    // Script beats region, so "zh-Hans-HK" is simplified although HK alone means traditional.
    if (rest.find("hans") != std::string::npos) return SystemLanguage::ChineseSimplified;
    const std::string region = rest.substr(0, rest.find_first_of("_-"));
    if (region == "tw" || region == "hk" || region == "mo") return SystemLanguage::ChineseTraditional;
    return SystemLanguage::ChineseSimplified;
  }
  static constexpr std::array<std::pair<std::string_view, SystemLanguage>, 15> kCodes{{
      {"ar", SystemLanguage::Arabic},
      {"en", SystemLanguage::English},
      {"fr", SystemLanguage::French},
      {"de", SystemLanguage::German},
      {"id", SystemLanguage::Indonesian},
      {"in", SystemLanguage::Indonesian},  // the old code of Indonesian
      {"it", SystemLanguage::Italian},
      {"ja", SystemLanguage::Japanese},
      {"ko", SystemLanguage::Korean},
      {"pt", SystemLanguage::Portuguese},
      {"ru", SystemLanguage::Russian},
      {"es", SystemLanguage::Spanish},
      {"th", SystemLanguage::Thai},
      {"tr", SystemLanguage::Turkish},
      {"vi", SystemLanguage::Vietnamese},
  }};
  for (const auto& [c, value] : kCodes) {
    if (lang == c) return value;
  }
  return SystemLanguage::English;
}

SystemLanguage DeviceSystemLanguage() { return LanguageFromLocaleCode(engine::device::SystemLanguage()); }

}  // namespace Ostrel
