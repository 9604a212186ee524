#pragma once
// The structure check of one table, instantiated per table in the sources of
// its family (data/check/structure_<family>.cpp, written by
// tools/gen_table_sources.py): one row per identifier value, in any order,
// each ID a value's name and none twice.
#include <fmt/format.h>

#include "data/check/check_pass.h"

namespace Ostrel::DataCheck {

template <class Row, class Id>
void CheckTableStructure(std::string_view name, const std::vector<Row>& rows, const TableIndex& index,
                         ProblemSink& sink) {
  if (rows.empty()) return;  // unreadable file, already reported
  const std::string file = TableFile(name);
  if (static_cast<int>(rows.size()) != IdCount<Id>())
    sink.Error(file, 0, {}, {},
               fmt::format("有{}行, 应为{}行({}的值数)", rows.size(), IdCount<Id>(), IdTraits<Id>::kTypeName));
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const std::string& id = rows[i].ID;
    if (id.empty()) {
      sink.Error(file, i + 1, {}, "ID", "缺少ID");
      continue;
    }
    auto v = ParseId<Id>(id);
    if (!v || *v == Id::None) sink.Error(file, i + 1, id, "ID", fmt::format("不是{}的值", IdTraits<Id>::kTypeName));
    const int first = index.byText.at(id);
    if (first != i) sink.Error(file, i + 1, id, "ID", fmt::format("与第{}行重复", first + 1));
  }
  for (int v = 1; v <= IdCount<Id>(); ++v)
    if (index.byValue[static_cast<std::size_t>(v)] < 0)
      sink.Error(file, 0, {}, {}, fmt::format("缺少ID为{}的行", IdTraits<Id>::kNames[v]));
}

}  // namespace Ostrel::DataCheck

#define OSTREL_CHECK_TABLE_STRUCTURE(Name) \
  CheckTableStructure<Name##Data, Name##ID>(#Name, data.tables._##Name##Datas, data.tables._##Name##Index, sink);
