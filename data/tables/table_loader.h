#pragma once
// The loader of one table, instantiated once per table in the sources of its
// family (data/tables/load_<family>.cpp, written by tools/gen_table_sources.py),
// so that the tables compile in parallel.
#include <fmt/format.h>

#include "data/table_set.h"

namespace Ostrel {

template <class Row, class Id>
void LoadTable(const std::string& folder, std::string_view name, std::vector<Row>& rows, TableIndex& index,
               std::vector<DataProblem>& problems) {
  rows.clear();
  index.byText.clear();
  index.byValue.assign(static_cast<std::size_t>(IdCount<Id>()) + 1, -1);
  const std::string file = fmt::format("JsonData/{}.json", name);
  auto doc = ReadDataJson(folder, file, problems);
  if (!doc) return;
  if (!doc->is_array()) {
    problems.push_back({file, 0, {}, {}, fmt::format("应为 JSON 数组, 实为 {}", doc->type_name())});
    return;
  }
  rows.reserve(doc->size());
  int rowNumber = 0;
  for (auto& element : *doc) {
    ++rowNumber;
    Row row;
    if (!element.is_object()) {
      problems.push_back({file, rowNumber, {}, {}, fmt::format("应为对象, 实为 {}", element.type_name())});
      rows.push_back(std::move(row));
      continue;
    }
    RowReader reader;
    ReadRow(element, row, reader);
    if (!reader.ok() || !reader.missing.empty() || !reader.unknown.empty())
      ReportRowFaults(reader, file, rowNumber, row.ID, problems);
    rows.push_back(std::move(row));
  }
  // The index points into the rows, which never move again.
  index.byText.reserve(rows.size());
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    index.byText.emplace(std::string_view(rows[i].ID), i);
    if (auto v = ParseId<Id>(rows[i].ID)) {
      int& slot = index.byValue[static_cast<std::size_t>(*v)];
      if (slot < 0) slot = i;
    }
  }
}

}  // namespace Ostrel

#define OSTREL_DEFINE_TABLE_LOAD(Name)                                                        \
  void Ostrel::TableSet::Load##Name(const std::string& folder, std::vector<DataProblem>& problems) { \
    LoadTable<Name##Data, Name##ID>(folder, #Name, _##Name##Datas, _##Name##Index, problems);  \
  }
