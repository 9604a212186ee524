#pragma once
// The language values the game distinguishes, numbered as the platform's
// system-language list numbers them (saved as that number under "Language").
#include <string_view>

namespace Ostrel {

enum class SystemLanguage : int {
  Arabic = 1,
  Chinese = 6,
  English = 10,
  French = 14,
  German = 15,
  Indonesian = 20,
  Italian = 21,
  Japanese = 22,
  Korean = 23,
  Portuguese = 28,
  Russian = 30,
  Spanish = 34,
  Thai = 36,
  Turkish = 37,
  Vietnamese = 39,
  ChineseSimplified = 40,
  ChineseTraditional = 41,
  // Passed to a lookup, it means "the current language".
  Unknown = 42,
};

// Maps a locale code ("zh_CN", "pt-BR", "fr", "C") to a language. Chinese
// goes by script or region (Hant, TW, HK, MO: traditional); a language
// without a column of its own and the neutral "C"/"POSIX" give English.
SystemLanguage LanguageFromLocaleCode(std::string_view code);

// The desktop's language (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
SystemLanguage DeviceSystemLanguage();

}  // namespace Ostrel
