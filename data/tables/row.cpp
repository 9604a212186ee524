/*
 * Does the part of row reading that needs no row type: it records wrong-typed values, sorts an
 * object's leftovers into missing and unknown, and lifts a nested row's findings to its parent.
 * Field tallies columns as they are read, so FinishObject has to come after the last one.
 * ThrowRowErrors looks at errors alone; missing or unknown columns do not throw.
 */
#include "data/tables/row.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace Ostrel {

#define OSTREL_ROW_INSTANTIATE_READ(T) \
  template void RowReader::Read<T>(const nlohmann::json&, std::string_view, T&, std::ptrdiff_t);
// row.h declares these instantiations extern, so without the definitions here its users would not
// link.
OSTREL_ROW_VALUE_TYPES(OSTREL_ROW_INSTANTIATE_READ)
#undef OSTREL_ROW_INSTANTIATE_READ

void RowReader::Fail(std::string_view key, std::string_view expected, const nlohmann::json& v) {
  errors.push_back({std::string(key), fmt::format("应为{}, 实为 {}", expected, v.type_name())});
}

// With columns ID, Coin and Diamond, an object holding ID, Coin and Foo has present_ 2 against
// size 3: Foo goes to unknown, Diamond to missing.
void RowReader::FinishObject(const nlohmann::json& obj, const std::string_view* columns, std::size_t columnCount,
                             const std::string_view* optional, std::size_t optionalCount) {
  for (const char* key : absent_)
    if (std::find(optional, optional + optionalCount, std::string_view(key)) == optional + optionalCount)
      missing.emplace_back(key);
  absent_.clear();
  // Only an object with more keys than columns read has keys that are none.
  if (present_ < obj.size())
    for (auto it = obj.begin(); it != obj.end(); ++it)
      if (std::find(columns, columns + columnCount, std::string_view(it.key())) == columns + columnCount)
        unknown.push_back(it.key());
  present_ = 0;
}

// Field ID under key Rows at index 2 becomes "Rows[2].ID"; a negative index means the row is not
// in a list.
void RowReader::Merge(RowReader& inner, std::string_view key, std::ptrdiff_t index) {
  const std::string prefix = index < 0 ? std::string(key) : fmt::format("{}[{}]", key, index);
  for (auto& e : inner.errors) errors.push_back({prefix + "." + e.field, std::move(e.message)});
  for (auto& m : inner.missing) missing.push_back(prefix + "." + m);
  for (auto& u : inner.unknown) unknown.push_back(prefix + "." + u);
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
