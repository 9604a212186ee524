#pragma once
// The text part of the data check: every localization key that a table row
// names has a row in the localization table with a Chinese and an English
// text (English is the fallback of every language, so a key without it
// shows raw in some language).
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/localization/localization_data.h"
#include "data/skills/skill_data.h"
#include "data/table_set.h"

namespace Ostrel::DataCheck {

// One key named by a table: where it is named (file, 1-based row, ID, field).
struct KeyUse {
  std::string key;
  std::string file;
  int row = 0;
  std::string id;
  std::string field;
};

// The rows of the localization table by key.
struct TextRows {
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, LocalizationData, Hash, std::equal_to<>> rows;
  const LocalizationData* Find(std::string_view key) const {
    auto it = rows.find(key);
    return it == rows.end() ? nullptr : &it->second;
  }
};

// Every key the tables and the skill catalogue name, in table order.
std::vector<KeyUse> TableKeys(const TableSet& tables, const std::vector<SkillData>& skills);

// The row of a key, null when the table has none: the loaded localization
// table at start, the rows of ReadTextRows for a data folder.
using TextLookup = std::function<const LocalizationData*(std::string_view key)>;

// Reports each use of a key without its row, or whose row lacks the Chinese
// or the English text, at the table, row and field that use it.
void CheckTexts(const std::vector<KeyUse>& uses, const TextLookup& texts, std::vector<DataProblem>& problems);
void CheckTexts(const std::vector<KeyUse>& uses, const TextRows& texts, std::vector<DataProblem>& problems);

// Reads folder/JsonData/Localization.json (an array of rows, or an object of
// key -> row); false, with a problem, when it cannot be read.
bool ReadTextRows(const std::string& folder, TextRows& rows, std::vector<DataProblem>& problems);

}  // namespace Ostrel::DataCheck
