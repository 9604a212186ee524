#pragma once
// What the rules of the table families share: walking a table row by row,
// and the located checks of one row (a reference resolves, a list has its
// size, a number its range). Each family's rules are a function
// Check<Family>Rules in data/check/rules_<family>.cpp.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "data/check/check_pass.h"
#include "data/tables/table_families.h"

namespace Ostrel::DataCheck {

#define OSTREL_DECLARE_FAMILY_CHECKS(Family) void Check##Family##Rules(const DataSet& data, ProblemSink& sink);
OSTREL_TABLE_FAMILIES(OSTREL_DECLARE_FAMILY_CHECKS)
#undef OSTREL_DECLARE_FAMILY_CHECKS

// The located checks of one row.
class At {
 public:
  At(const DataSet& data, ProblemSink::Row row) : data_(data), row_(row) {}

  int row() const { return row_.row; }
  void Problem(std::string_view field, std::string message) const { row_.Error(field, std::move(message)); }
  void Warning(std::string_view field, std::string message) const { row_.Warning(field, std::move(message)); }

  // value names a row of target (the table called table); empty is refused
  // unless optional.
  void Ref(std::string_view field, const std::string& value, const TableIndex& target, std::string_view table,
           bool optional = false) const;
  void Refs(std::string_view field, const std::vector<std::string>& values, const TableIndex& target,
            std::string_view table) const;
  // value names a skill of the catalogue.
  void Skill(std::string_view field, const std::string& value, bool optional = false) const;
  void Skills(std::string_view field, const std::vector<std::string>& values) const;
  void Attribute(std::string_view field, const std::string& value, bool optional = false) const;
  // Level themes or "ALL"; at least one.
  void Theme(std::string_view field, const std::vector<std::string>& themes) const;

  void NotEmpty(std::string_view field, const std::string& value) const {
    if (value.empty()) Problem(field, "不能为空");
  }
  template <class V>
  void NotEmpty(std::string_view field, const std::vector<V>& values) const {
    if (values.empty()) Problem(field, "不能为空");
  }
  // Every text of the list is non-empty, and there is at least one.
  void Texts(std::string_view field, const std::vector<std::string>& values) const;
  template <class A, class B>
  void Paired(std::string_view a, const std::vector<A>& va, std::string_view b, const std::vector<B>& vb) const {
    if (va.size() != vb.size()) Problem(a, fmt::format("{}有{}项而{}有{}项, 应一一对应", a, va.size(), b, vb.size()));
  }
  template <class V>
  void Size(std::string_view field, const std::vector<V>& v, std::size_t n, bool allowEmpty = false) const {
    if (v.size() != n && !(allowEmpty && v.empty())) Problem(field, fmt::format("有{}项, 应为{}项", v.size(), n));
  }
  // Reward IDs and their amounts: paired, every ID a Reward row, every amount above 0.
  void Rewards(std::string_view idField, const std::vector<std::string>& ids, std::string_view countField,
               const std::vector<int>& counts) const;

  template <class T>
  void Positive(std::string_view field, T value) const {
    if (!(value > 0)) Problem(field, fmt::format("应大于0, 实为{}", value));
  }
  template <class T>
  void NotNegative(std::string_view field, T value) const {
    if (!(value >= 0)) Problem(field, fmt::format("不应为负, 实为{}", value));
  }
  template <class T>
  void Range(std::string_view field, T value, T low, T high) const {
    if (!(value >= low && value <= high)) Problem(field, fmt::format("应在{}到{}之间, 实为{}", low, high, value));
  }
  template <class T>
  void EachPositive(std::string_view field, const std::vector<T>& values) const {
    for (std::size_t i = 0; i < values.size(); ++i)
      if (!(values[i] > 0)) Problem(fmt::format("{}[{}]", field, i), fmt::format("应大于0, 实为{}", values[i]));
  }
  template <class T>
  void EachNotNegative(std::string_view field, const std::vector<T>& values) const {
    for (std::size_t i = 0; i < values.size(); ++i)
      if (!(values[i] >= 0)) Problem(fmt::format("{}[{}]", field, i), fmt::format("不应为负, 实为{}", values[i]));
  }
  // A cost ladder along the list: no entry below the one before.
  template <class T>
  void NotFalling(std::string_view field, const std::vector<T>& values) const {
    for (std::size_t i = 1; i < values.size(); ++i)
      if (values[i] < values[i - 1])
        Problem(fmt::format("{}[{}]", field, i), fmt::format("{}低于前一项{}, 不应下降", values[i], values[i - 1]));
  }
  void Contains(std::string_view field, const std::string& value, std::string_view part) const {
    if (value.find(part) == std::string::npos) Problem(field, fmt::format("应含占位符{}", part));
  }

 private:
  const DataSet& data_;
  ProblemSink::Row row_;
};

// Calls f(At, row) for every row of a table.
template <class Row, class F>
void Each(const DataSet& data, ProblemSink& sink, std::string_view table, const std::vector<Row>& rows, F&& f) {
  const std::string file = TableFile(table);
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) f(At(data, sink.At(file, i + 1, rows[i].ID)), rows[i]);
}

// A fault of a table as a whole.
void Whole(ProblemSink& sink, std::string_view table, std::string message);

// A column that rises (or stays) from row to row, such as a price along the
// stages: the first row that falls below the one before is reported.
template <class Row, class Get>
void NotFallingAlong(ProblemSink& sink, std::string_view table, const std::vector<Row>& rows, std::string_view field,
                     Get get) {
  const std::string file = TableFile(table);
  for (std::size_t i = 1; i < rows.size(); ++i)
    if (get(rows[i]) < get(rows[i - 1]))
      sink.Error(file, static_cast<int>(i) + 1, rows[i].ID, std::string(field),
                 fmt::format("{}低于上一行的{}, 不应下降", get(rows[i]), get(rows[i - 1])));
}

}  // namespace Ostrel::DataCheck
