#pragma once
// One row of the localization table: the key (the Chinese source text) and
// its translations. Any column may be empty.
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "core/localization/system_language.h"

namespace Ostrel {

struct LocalizationData {
  std::string Key;
  std::string English;
  std::string Chinese;
  std::string ChineseTraditional;
  std::string German;
  std::string Spanish;
  std::string French;
  std::string Indonesian;
  std::string Italian;
  std::string Japanese;
  std::string Korean;
  std::string Portuguese;
  std::string Russian;
  std::string Thai;
  std::string Turkish;
  std::string Vietnamese;

  // The column a language shows; English for languages without one.
  const std::string& Column(SystemLanguage language) const;
};

// Members that are absent or null stay empty; a member of another type throws.
void from_json(const nlohmann::json& j, LocalizationData& row);
void to_json(nlohmann::json& j, const LocalizationData& row);

}  // namespace Ostrel
