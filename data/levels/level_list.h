#pragma once
// The level list file read once: DataManager reads it at start for the data
// check and hands the records to LevelManager, so the file is parsed once.
#include <string>
#include <string_view>
#include <vector>

#include "data/levels/level_data.h"
#include "data/table_set.h"

namespace Ostrel {

struct LevelList {
  static constexpr std::string_view kFile = "JsonData/LevelDatas.json";

  // The file read as a JSON array (even an empty one).
  bool loaded = false;
  // One record per entry of the file, in file order (the position is the
  // level index): an entry that is no object, or a field that does not read,
  // is reported and leaves its record or field at the defaults.
  std::vector<LevelData> levels;

  // Replaces the content with the records of text (the file's form). Every
  // fault is appended to problems, located in file: a parse error by line
  // and column, a record by its position and field.
  void Parse(std::string_view text, std::vector<DataProblem>& problems, std::string_view file = kFile);
  // Reads folder/kFile and parses it; a file that cannot be read is reported.
  void Load(const std::string& folder, std::vector<DataProblem>& problems);
  // Hands the records over; the list is empty after.
  std::vector<LevelData> Take();
};

}  // namespace Ostrel
