#pragma once
// The 62 configuration tables as plain lists, with their lookup indexes and
// the loader. DataManager holds one; the data check loads its own copy from
// any folder.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/tables/tables.h"
#include "engine/assets/json_cache.h"

namespace Ostrel {

// One problem found in the data set, located as precisely as known.
struct DataProblem {
  std::string file;   // "JsonData/Ads.json"
  int row = 0;        // 1-based row of the table, 0: the whole file
  std::string id;     // the row's ID when known
  std::string field;  // the column when known
  std::string message;
  bool warning = false;  // reported, but the data set is still sound
  std::string Text() const;
};

// Row positions by ID text and by identifier value. The first row of an ID
// wins, as the linear search of the tables always did.
struct TableIndex {
  std::unordered_map<std::string_view, int> byText;
  std::vector<int> byValue;  // identifier value -> row, -1 when none
};

struct TableSet {
#define OSTREL_TABLE_FIELDS(Name)         \
  std::vector<Name##Data> _##Name##Datas; \
  TableIndex _##Name##Index;
  OSTREL_TABLES(OSTREL_TABLE_FIELDS)
#undef OSTREL_TABLE_FIELDS

  // Loads every table file of folder/JsonData in the table order. A file
  // that is missing or does not parse leaves its table empty; every problem
  // (with file, row and field) is appended to problems: fields of the wrong
  // type, needed columns left out, keys that are no column, and a table that
  // is not one row per identifier value.
  void LoadAll(const std::string& folder, std::vector<DataProblem>& problems);

  // One table each (defined per table family in data/tables/load_*.cpp).
#define OSTREL_TABLE_LOAD(Name) void Load##Name(const std::string& folder, std::vector<DataProblem>& problems);
  OSTREL_TABLES(OSTREL_TABLE_LOAD)
#undef OSTREL_TABLE_LOAD
};

// Reads a text file whole; false when it cannot be read. Unlike the data
// folder's reader it logs nothing: the loader reports all problems at once.
bool ReadDataFile(const std::string& path, std::string& text);

// Parses the text of the data file `file` (its name relative to the data
// folder). A fault is appended to problems with the file, line and column
// ("JsonData/Ads.json:3:14"), and nothing is returned. The document may be
// shared with other readers of the same text (engine::KeepParsedJson).
engine::JsonDocument ParseDataText(std::string_view text, std::string_view file, std::vector<DataProblem>& problems);
// Reads folder/file and parses it; a file that cannot be read is reported.
engine::JsonDocument ReadDataJson(const std::string& folder, std::string_view file, std::vector<DataProblem>& problems);

// Appends the faults a RowReader found in one row (or record) of file.
void ReportRowFaults(RowReader& reader, const std::string& file, int row, const std::string& id,
                     std::vector<DataProblem>& problems);

}  // namespace Ostrel
