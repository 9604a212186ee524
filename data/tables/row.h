#pragma once
// The base of every configuration row and the JSON mapping of row classes.
// A row class lists its columns once with OSTREL_ROW; that gives it to_json,
// from_json (a missing key or a null leaves the field at its default) and
// ReadRow, which reports a field of the wrong type with its name instead of
// stopping at the first one, and notes the columns the object leaves out and
// the keys that are no column.
//
// Every column is needed in every row of a table file unless the row class
// names it in OSTREL_ROW_OPTIONAL (placed before its OSTREL_ROW): columns
// whose empty value is a meaning of its own, columns nothing reads, state
// that is never in a file. The table loader reports the others when missing.
#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/kernel/base_data.h"

namespace Ostrel {

// One field that could not be read.
struct RowFieldError {
  std::string field;
  std::string message;
};

// The columns a row class may leave out of a file (none unless named).
template <class Row>
struct RowOptionalColumns {
  static constexpr std::string_view kNames[1] = {""};
};
#define OSTREL_ROW_OPTIONAL(Type, ...)                          \
  template <>                                                   \
  struct RowOptionalColumns<Type> {                             \
    static constexpr std::string_view kNames[] = {__VA_ARGS__}; \
  };

class RowReader {
 public:
  std::vector<RowFieldError> errors;  // fields of the wrong type
  std::vector<std::string> missing;   // needed columns left out (or null), nested ones as "Lv1Stats.ID"
  std::vector<std::string> unknown;   // keys that are no column

  // Reads key of obj into out. The document is only read: it may be
  // shared with other readers of the same file (engine::KeepParsedJson).
  template <class T>
  void Field(const nlohmann::json& obj, const char* key, T& out) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) {
      absent_.push_back(key);
      return;
    }
    ++present_;
    Read(*it, key, out);
  }

  // Ends the reading of one object (ReadRow calls it last): the columns it
  // left out that are not optional go to missing, its keys that are none of
  // columns go to unknown.
  template <std::size_t N, std::size_t M>
  void Finish(const nlohmann::json& obj, const std::string_view (&columns)[N], const std::string_view (&optional)[M]) {
    FinishObject(obj, columns, N, optional, M);
  }

  bool ok() const { return errors.empty(); }

 private:
  void Fail(std::string_view key, std::string_view expected, const nlohmann::json& v);
  void FinishObject(const nlohmann::json& obj, const std::string_view* columns, std::size_t columnCount,
                    const std::string_view* optional, std::size_t optionalCount);
  // The faults of a nested object (prefix "key" or "key[i]") become this reader's.
  void Merge(RowReader& inner, std::string_view key, std::ptrdiff_t index);

  template <class T>
  void Read(const nlohmann::json& v, std::string_view key, T& out, std::ptrdiff_t index = -1);

  std::vector<const char*> absent_;
  std::size_t present_ = 0;
};

void ThrowRowErrors(const RowReader& reader);

template <class T>
concept HasReadRow = requires(const nlohmann::json& j, T& t, RowReader& r) {
  ReadRow(j, t, r);
};

template <class T>
void RowReader::Read(const nlohmann::json& v, std::string_view key, T& out, std::ptrdiff_t index) {
  if constexpr (std::is_same_v<T, bool>) {
    if (v.is_boolean()) out = v.get<bool>();
    else if (v.is_number_integer()) out = v.get<long long>() != 0;
    else Fail(key, "布尔值", v);
  } else if constexpr (std::is_integral_v<T>) {
    if (v.is_number_integer()) out = static_cast<T>(v.get<long long>());
    else if (v.is_number_float()) out = static_cast<T>(v.get<double>());
    else if (v.is_boolean()) out = v.get<bool>() ? 1 : 0;
    else Fail(key, "整数", v);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (v.is_number()) out = static_cast<T>(v.get<double>());
    else Fail(key, "数字", v);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (v.is_string()) out = v.get_ref<const std::string&>();
    else Fail(key, "文本", v);
  } else if constexpr (HasReadRow<T>) {
    if (!v.is_object()) {
      Fail(key, "对象", v);
      return;
    }
    RowReader inner;
    ReadRow(v, out, inner);
    if (!inner.errors.empty() || !inner.missing.empty() || !inner.unknown.empty()) Merge(inner, key, index);
  } else {
    // Lists (of values, rows, or shared rows).
    using Elem = typename T::value_type;
    if (!v.is_array()) {
      Fail(key, "列表", v);
      return;
    }
    out.clear();
    out.reserve(v.size());
    const std::size_t before = errors.size();
    std::ptrdiff_t i = 0;
    for (const auto& e : v) {
      if constexpr (requires { typename Elem::element_type; }) {
        auto p = std::make_shared<typename Elem::element_type>();
        Read(e, key, *p, i);
        out.push_back(std::move(p));
      } else {
        Elem x{};
        Read(e, key, x, i);
        out.push_back(std::move(x));
      }
      if (errors.size() > before) return;  // one report per list is enough
      ++i;
    }
  }
}

// The value types of the columns are read by code compiled once (row.cpp),
// not again in every source that reads rows.
#define OSTREL_ROW_VALUE_TYPES(X) \
  X(bool) X(int) X(float) X(double) X(std::string) X(std::vector<int>) X(std::vector<float>) X(std::vector<std::string>)
#define OSTREL_ROW_EXTERN_READ(T) \
  extern template void RowReader::Read<T>(const nlohmann::json&, std::string_view, T&, std::ptrdiff_t);
OSTREL_ROW_VALUE_TYPES(OSTREL_ROW_EXTERN_READ)
#undef OSTREL_ROW_EXTERN_READ

// Shared rows inside lists (the lifecycle's affix entries).
template <class T>
void to_json(nlohmann::json& j, const std::shared_ptr<T>& p) {
  if (p) j = *p;
  else j = nullptr;
}

#define OSTREL_ROW_READ_FIELD(f) r.Field(j, #f, t.f);
#define OSTREL_ROW_WRITE_FIELD(f) j[#f] = t.f;
#define OSTREL_ROW_COLUMN_NAME(f) #f,

// The three functions are templates on the JSON type so that only the
// sources that read or write a row compile them, not every source that sees
// the row class.
#define OSTREL_ROW(Type, ...)                                                            \
  template <class Json, std::enable_if_t<std::is_same_v<Json, nlohmann::json>, int> = 0> \
  void ReadRow(const Json& j, Type& t, RowReader& r) {                                   \
    static constexpr std::string_view kColumns[] = {                                     \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(OSTREL_ROW_COLUMN_NAME, __VA_ARGS__))}; \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(OSTREL_ROW_READ_FIELD, __VA_ARGS__))        \
    r.Finish(j, kColumns, RowOptionalColumns<Type>::kNames);                             \
  }                                                                                      \
  template <class Json, std::enable_if_t<std::is_same_v<Json, nlohmann::json>, int> = 0> \
  void to_json(Json& j, const Type& t) {                                                 \
    j = Json::object();                                                                  \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(OSTREL_ROW_WRITE_FIELD, __VA_ARGS__))       \
  }                                                                                      \
  template <class Json, std::enable_if_t<std::is_same_v<Json, nlohmann::json>, int> = 0> \
  void from_json(const Json& j, Type& t) {                                               \
    RowReader r;                                                                         \
    ReadRow(j, t, r);                                                                    \
    ThrowRowErrors(r);                                                                   \
  }

}  // namespace Ostrel
