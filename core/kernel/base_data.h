#pragma once
// The base of every configuration row: its one field holds the name of a
// value of the row's identifier enumeration. The table store (data/) loads
// the rows and maps every row class to JSON; the rows of the core's own
// tables (core/sdk/sdk_rows.h) are declared with the code that reads them.
#include <string>

namespace Ostrel {

struct BaseData {
  std::string ID;
};

}  // namespace Ostrel
