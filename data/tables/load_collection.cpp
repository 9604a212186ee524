// Written by tools/gen_table_sources.py from data/tables/tables.h and the family headers; do not edit.
// The loaders of the collection tables.
#include "data/tables/table_families.h"
#include "data/tables/table_loader.h"

OSTREL_COLLECTION_TABLES(OSTREL_DEFINE_TABLE_LOAD)
