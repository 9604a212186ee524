#pragma once
// The skill catalogue file read once: the records that read, in file order,
// with what was wrong with the others. DataManager reads it at start for the
// data check and hands the records to SkillManager, so the file is parsed
// once.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/skills/skill_data.h"
#include "data/table_set.h"

namespace Ostrel {

struct SkillCatalogue {
  static constexpr std::string_view kFile = "JsonData/SkillData.json";

  // The file read as a JSON array (even an empty one).
  bool loaded = false;
  // The records without a field of the wrong type, file order.
  std::vector<std::shared_ptr<SkillData>> entries;
  // The 1-based position in the file of each entry.
  std::vector<int> rows;

  // The first entry of an ID; null when none.
  const SkillData* Find(std::string_view id) const;

  // Replaces the content with the records of text (the file's form). Every
  // fault is appended to problems, located in file: a parse error by line and
  // column, a record by its position and field. Records with a field of the
  // wrong type are reported and left out; with reportColumns, a column left
  // out that a record needs and a key that is no column are reported too
  // (the record is kept).
  void Parse(std::string_view text, std::vector<DataProblem>& problems, bool reportColumns = true,
             std::string_view file = kFile);
  // Reads folder/kFile and parses it; a file that cannot be read is reported.
  void Load(const std::string& folder, std::vector<DataProblem>& problems);
  // Hands the entries over (SkillManager takes them); the catalogue is empty after.
  std::vector<std::shared_ptr<SkillData>> Take();

 private:
  std::unordered_map<std::string_view, std::size_t> index_;  // ID -> first entry
};

}  // namespace Ostrel
