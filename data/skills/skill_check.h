#pragma once
// The skill part of the data check: the catalogue file reads, holds every
// SkillID, names only lifecycle moments and affixes that exist (every affix
// with its row in the SkillAffixEffect table), and its prerequisites resolve.
#include <string>
#include <vector>

#include "data/table_set.h"

namespace Ostrel::DataCheck {

// Checks folder/JsonData/SkillData.json against tables (already loaded from
// the same folder); appends one problem per fault found.
void CheckSkillCatalogue(const TableSet& tables, const std::string& folder, std::vector<DataProblem>& problems);

}  // namespace Ostrel::DataCheck
