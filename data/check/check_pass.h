#pragma once
// The data check is a list of passes over one data set: every file of the
// data folder that the game reads, read once. A pass is a free function that
// looks at the set and reports what it finds to the sink; it reads no file
// itself. The passes and their order are OSTREL_CHECK_PASSES
// (data/check/check_passes.h).
//
// A problem names its file and its place: the 1-based row of a table or
// list file and the field (with list positions, "RewardId[1]"), or, for a
// file that does not parse, the line and column in the file name
// ("JsonData/Ads.json:3:14").
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/localization/localization_table.h"
#include "data/levels/level_list.h"
#include "data/skills/skill_catalogue.h"
#include "data/table_set.h"

namespace Ostrel::DataCheck {

// The sprite names of one atlas file ("Atlases/<name>.json").
struct AtlasSprites {
  std::string name;
  std::unordered_set<std::string> sprites;
};

struct DataSet {
  std::string folder;
  const TableSet& tables;
  // "JsonData/SkillData.json": the records that read, in file order.
  const SkillCatalogue& skills;
  // "JsonData/Localization.json" by key; empty when the file did not read.
  const LocalizationTable& localization;
  // The atlases that read, in AtlasType order.
  const std::vector<AtlasSprites>& atlases;
  // "JsonData/LevelDatas.json": one record per entry (not loaded when the
  // file did not read).
  const LevelList& levels;

  // The sprites of an atlas; null when it did not read (already reported).
  const std::unordered_set<std::string>* Atlas(std::string_view name) const;
};

// Collects the problems of every pass. An error refuses the start; a
// warning is reported and lets the game start (a rule whose data is still
// to come).
class ProblemSink {
 public:
  explicit ProblemSink(std::vector<DataProblem>& out) : out_(out) {}

  void Error(std::string file, int row, std::string id, std::string field, std::string message);
  void Warning(std::string file, int row, std::string id, std::string field, std::string message);
  void Add(DataProblem problem) { out_.push_back(std::move(problem)); }

  // A problem of one row of a table file ("JsonData/<table>.json").
  struct Row {
    ProblemSink& sink;
    std::string_view file;  // outlives the Row (the caller's)
    int row;
    std::string_view id;

    void Error(std::string_view field, std::string message) const;
    void Warning(std::string_view field, std::string message) const;
  };
  Row At(std::string_view file, int row, std::string_view id) { return Row{*this, file, row, id}; }

 private:
  std::vector<DataProblem>& out_;
};

using CheckPass = void (*)(const DataSet& data, ProblemSink& sink);

// "JsonData/<table>.json".
std::string TableFile(std::string_view table);

}  // namespace Ostrel::DataCheck
