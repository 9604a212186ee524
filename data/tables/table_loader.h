#pragma once
// The loader of one table, instantiated once per table in the sources of its
// family (data/tables/load_<family>.cpp, written by tools/gen_table_sources.py),
// so that the tables compile in parallel. Besides the rows it checks the
// table's shape: one row per identifier value, in any order, each ID a
// value's name and none twice.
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
  if (static_cast<int>(rows.size()) != IdCount<Id>())
    problems.push_back({file, 0, {}, {},
                        fmt::format("有{}行, 应为{}行({}的值数)", rows.size(), IdCount<Id>(), IdTraits<Id>::kTypeName)});
  // The index points into the rows, which never move again.
  index.byText.reserve(rows.size());
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const std::string& id = rows[i].ID;
    if (id.empty()) {
      // A row that is no object, or has no ID key, has been reported already.
      if (const auto& e = doc->at(static_cast<std::size_t>(i)); e.is_object() && e.contains("ID"))
        problems.push_back({file, i + 1, {}, "ID", "缺少ID"});
      continue;
    }
    if (auto [first, fresh] = index.byText.emplace(std::string_view(id), i); !fresh)
      problems.push_back({file, i + 1, id, "ID", fmt::format("与第{}行重复", first->second + 1)});
    const auto v = ParseId<Id>(id);
    if (!v || *v == Id::None) {
      problems.push_back({file, i + 1, id, "ID", fmt::format("不是{}的值", IdTraits<Id>::kTypeName)});
      continue;
    }
    int& slot = index.byValue[static_cast<std::size_t>(*v)];
    if (slot < 0) slot = i;
  }
  for (int v = 1; v <= IdCount<Id>(); ++v)
    if (index.byValue[static_cast<std::size_t>(v)] < 0)
      problems.push_back({file, 0, {}, {}, fmt::format("缺少ID为{}的行", IdTraits<Id>::kNames[v])});
}

}  // namespace Ostrel

#define OSTREL_DEFINE_TABLE_LOAD(Name)                                                        \
  void Ostrel::TableSet::Load##Name(const std::string& folder, std::vector<DataProblem>& problems) { \
    LoadTable<Name##Data, Name##ID>(folder, #Name, _##Name##Datas, _##Name##Index, problems);  \
  }
