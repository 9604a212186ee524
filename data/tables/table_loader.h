#pragma once
// The loader of one table, instantiated once per table in the sources of its
// family (data/tables/load_<family>.cpp, written by tools/gen_table_sources.py),
// so that the tables compile in parallel. Only the reading of the rows
// depends on the row class; the rest is compiled once, in data/table_set.cpp.
#include "data/table_set.h"

namespace Ostrel {

// What the loader needs to know of a table's identifier enumeration.
struct TableIds {
  std::string_view typeName;
  const std::string_view* names;  // names[0] is None
  int count;                      // the values besides None
  const detail::IdIndexMap& byName;
};

// Reads "JsonData/<name>.json" as a JSON array; nothing (reported) when it
// cannot be read or is no array.
engine::JsonDocument ReadTableDocument(const std::string& folder, const std::string& file,
                                       std::vector<DataProblem>& problems);
// Reports an element of the array that is no object.
void ReportNonObjectRow(const std::string& file, int row, const nlohmann::json& element,
                        std::vector<DataProblem>& problems);
// Indexes the rows by their IDs (views into the rows, which never move again)
// and checks the table's shape: one row per identifier value, in any order,
// each ID a value's name and none twice.
void IndexTable(const std::string& file, const nlohmann::json& doc, const std::vector<std::string_view>& ids,
                const TableIds& spec, TableIndex& index, std::vector<DataProblem>& problems);

template <class Row, class Id>
void LoadTable(const std::string& folder, std::string_view name, std::vector<Row>& rows, TableIndex& index,
               std::vector<DataProblem>& problems) {
  rows.clear();
  index.byText.clear();
  index.byValue.assign(static_cast<std::size_t>(IdCount<Id>()) + 1, -1);
  const std::string file = "JsonData/" + std::string(name) + ".json";
  auto doc = ReadTableDocument(folder, file, problems);
  if (!doc) return;
  rows.reserve(doc->size());
  int rowNumber = 0;
  for (const auto& element : *doc) {
    ++rowNumber;
    Row row;
    if (!element.is_object()) {
      ReportNonObjectRow(file, rowNumber, element, problems);
      rows.push_back(std::move(row));
      continue;
    }
    RowReader reader;
    ReadRow(element, row, reader);
    if (!reader.ok() || !reader.missing.empty() || !reader.unknown.empty())
      ReportRowFaults(reader, file, rowNumber, row.ID, problems);
    rows.push_back(std::move(row));
  }
  std::vector<std::string_view> ids;
  ids.reserve(rows.size());
  for (const auto& r : rows) ids.emplace_back(r.ID);
  IndexTable(file, *doc, ids,
             TableIds{IdTraits<Id>::kTypeName, IdTraits<Id>::kNames, IdCount<Id>(), detail::IdIndex<Id>()}, index,
             problems);
}

}  // namespace Ostrel

#define OSTREL_DEFINE_TABLE_LOAD(Name)                                                               \
  void Ostrel::TableSet::Load##Name(const std::string& folder, std::vector<DataProblem>& problems) { \
    LoadTable<Name##Data, Name##ID>(folder, #Name, _##Name##Datas, _##Name##Index, problems);        \
  }
