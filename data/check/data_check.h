#pragma once
// The data check: every file of the data folder that the game reads, read
// once and checked by the passes of data/check/check_passes.h. The tables
// parse, their rows read with every needed column and no unknown one, row
// counts match the identifier enumerations, references between tables
// resolve, values keep their ranges and the rules that tie fields together;
// the skill catalogue, the level list, the localization table, the
// configuration records, the atlases, the skeletons (and the behaviour trees
// when present) parse and hold what the game expects. It runs at start
// (DataManager's load) and for `ostrel --check-data`, and reports every
// problem at once, each with its file and place.
#include <string>
#include <vector>

#include "core/localization/localization_table.h"
#include "data/levels/level_list.h"
#include "data/skills/skill_catalogue.h"
#include "data/table_set.h"

namespace Ostrel::DataCheck {

// Checks the data folder in use (engine::DataFolder::Root()). Appends one
// line per problem, warnings included; true when there is no error.
bool Run(std::vector<std::string>& problems);
// The same for any data folder.
bool RunOn(const std::string& folder, std::vector<std::string>& problems);
bool RunOn(const std::string& folder, std::vector<DataProblem>& problems);

// What the start has read already from folder, so that the check reads it
// no second time.
struct Loaded {
  const TableSet& tables;
  const SkillCatalogue& skills;
  // The localization table and its reader's issues when its manager read it
  // from this folder; null: the check reads the file itself.
  const LocalizationTable* localization = nullptr;
  const std::vector<LocalizationIssue>* localizationIssues = nullptr;
  // The level list read from this folder; null: the check reads it itself.
  const LevelList* levels = nullptr;
};
// Reads the rest of folder and runs every pass; appends every problem found.
void CheckLoaded(const std::string& folder, const Loaded& loaded, std::vector<DataProblem>& problems);

// True when none of problems is an error.
bool NoErrors(const std::vector<DataProblem>& problems);

// The whole report as one text: a headline and one problem per line.
std::string Report(const std::vector<std::string>& problems);

}  // namespace Ostrel::DataCheck
