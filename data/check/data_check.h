#pragma once
// The data check: every table file parses, every row reads, row counts match
// the identifier enumerations, and every reference between tables resolves.
// It runs at start (DataManager's load) and for `ostrel --check-data`, and
// reports every problem at once, each with its file, row and field.
#include <string>
#include <vector>

#include "data/skills/skill_data.h"
#include "data/table_set.h"

namespace Ostrel::DataCheck {

// Checks the data folder in use (engine::DataFolder::Root()). Appends one
// line per problem; true when there is none.
bool Run(std::vector<std::string>& problems);
// The same for any folder holding a JsonData/ directory.
bool RunOn(const std::string& folder, std::vector<std::string>& problems);

// The checks that follow loading: structure and references of tables
// already loaded from folder (the folder is read again only for the skill
// catalogue, when present).
void CheckTables(const TableSet& tables, const std::string& folder, std::vector<DataProblem>& problems);

// The texts and sprites that the tables and the skill catalogue name: every
// key has its Chinese and English text, every sprite is in its atlas.
void CheckNamedAssets(const TableSet& tables, const std::vector<SkillData>& skills, const std::string& folder,
                      std::vector<DataProblem>& problems);

// The whole report as one text: a headline and one problem per line.
std::string Report(const std::vector<std::string>& problems);

}  // namespace Ostrel::DataCheck
