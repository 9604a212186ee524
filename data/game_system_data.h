#pragma once
// Feature gates: GameSystemData rows of the GameSystem table with a
// persisted unlock flag (the class itself lives with the other core rows).
#include "data/tables/core_tables.h"
