// Written by tools/gen_table_sources.py from data/tables/tables.h and the family headers; do not edit.
// Row counts and identifiers of the reward tables.
#include "data/check/table_structure.h"
#include "data/tables/table_families.h"

namespace Ostrel::DataCheck {

void CheckRewardStructure(const DataSet& data, ProblemSink& sink) {
  OSTREL_REWARD_TABLES(OSTREL_CHECK_TABLE_STRUCTURE)
}

}  // namespace Ostrel::DataCheck
