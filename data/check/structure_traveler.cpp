// Written by tools/gen_table_sources.py from data/tables/tables.h and the family headers; do not edit.
// Row counts and identifiers of the traveler tables.
#include "data/check/table_structure.h"
#include "data/tables/table_families.h"

namespace Ostrel::DataCheck {

void CheckTravelerStructure(const DataSet& data, ProblemSink& sink) {
  OSTREL_TRAVELER_TABLES(OSTREL_CHECK_TABLE_STRUCTURE)
}

}  // namespace Ostrel::DataCheck
