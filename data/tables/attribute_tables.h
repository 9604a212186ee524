#pragma once
// Row classes of the configuration tables: the hero's attribute sheet.
#include <memory>
#include <string>
#include <vector>

#include "ids/attribute_ids.h"
#include "data/attributes/attribute.h"  // AttributeData
#include "data/tables/row.h"

namespace Ostrel {

struct AttributeTypeData : BaseData {
  std::string Name;
};
OSTREL_ROW(AttributeTypeData, ID, Name)

}  // namespace Ostrel
