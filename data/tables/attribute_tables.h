#pragma once
// Row classes of the configuration tables: the hero's attribute sheet.
#include <memory>
#include <string>
#include <vector>

#include "ids/attribute_ids.h"
#include "data/tables/row.h"

namespace Ostrel {

struct AttributeData : BaseData {
  std::string Name;
  std::string Des;
  std::string Type;
  float PlayerDefaultValue = 0;
  float Power = 0;
  int Percent = 0;
};
OSTREL_ROW(AttributeData, ID, Name, Des, Type, PlayerDefaultValue, Power, Percent)

struct AttributeTypeData : BaseData {
  std::string Name;
};
OSTREL_ROW(AttributeTypeData, ID, Name)

}  // namespace Ostrel
