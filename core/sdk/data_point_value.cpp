/*
 * Writes the stored JSON value as plain text according to its type; strings come back without the
 * quotes dump would add.
 */
#include "core/sdk/data_point_value.h"

#include "engine/core/invariant.h"

namespace Ostrel {

std::string DataPointValue::Text() const {
  switch (value_.type()) {
    case nlohmann::json::value_t::string: return value_.get_ref<const std::string&>();
    case nlohmann::json::value_t::boolean: return value_.get<bool>() ? "True" : "False";
    case nlohmann::json::value_t::number_integer: return std::to_string(value_.get<long long>());
    case nlohmann::json::value_t::number_unsigned: return std::to_string(value_.get<unsigned long long>());
    case nlohmann::json::value_t::number_float:
      // The JSON holds a double, so 0.1f formatted as one would show 0.10000000149011612; going
      // back to float avoids that.
      return single_ ? engine::FormatFloat(value_.get<float>()) : engine::FormatDouble(value_.get<double>());
    default: return value_.dump();
  }
}

}  // namespace Ostrel
