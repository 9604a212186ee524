#pragma once
// The text pass of the data check: every localization key that a table row or
// the skill catalogue names has a row in the localization table with a
// Chinese and an English text (English is the fallback of every language, so
// a key without it shows raw in some language).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/localization/localization_data.h"
#include "data/check/check_pass.h"

namespace Ostrel::DataCheck {

// One key named by a table: where it is named (file, 1-based row, ID, field).
struct KeyUse {
  std::string key;
  std::string file;
  int row = 0;
  std::string id;
  std::string field;
};

// Every key the tables and the skill catalogue name, in table order.
std::vector<KeyUse> TableKeys(const TableSet& tables, const SkillCatalogue& skills);

// The row of a key, null when the table has none.
using TextLookup = std::function<const LocalizationData*(std::string_view key)>;

// Reports each use of a key without its row, or whose row lacks the Chinese
// or the English text, at the table, row and field that use it.
void CheckKeyUses(const std::vector<KeyUse>& uses, const TextLookup& texts, ProblemSink& sink);

}  // namespace Ostrel::DataCheck
