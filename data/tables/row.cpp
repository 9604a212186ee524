#include "data/tables/row.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Ostrel {

void RowReader::Fail(std::string_view key, std::string_view expected, const nlohmann::json& v) {
  errors.push_back({std::string(key), fmt::format("应为{}, 实为 {}", expected, v.type_name())});
}

void ThrowRowErrors(const RowReader& reader) {
  if (reader.ok()) return;
  std::string text;
  for (const auto& e : reader.errors) {
    if (!text.empty()) text += "; ";
    text += e.field + ": " + e.message;
  }
  throw std::invalid_argument(text);
}

}  // namespace Ostrel
