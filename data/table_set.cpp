#include "data/table_set.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

#include "engine/assets/data_folder.h"

namespace Ostrel {

std::string DataProblem::Text() const {
  std::string s = file;
  if (row > 0) s += fmt::format(" 第{}行", row);
  if (!id.empty()) s += fmt::format(" (ID {})", id);
  if (!field.empty()) s += fmt::format(" 字段 {}", field);
  s += ": ";
  s += message;
  return s;
}

bool ReadDataFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  text = std::move(ss).str();
  return !in.bad();
}


namespace {

template <class Row, class Id>
void LoadTable(const std::string& folder, std::string_view name, std::vector<Row>& rows, TableIndex& index,
               std::vector<DataProblem>& problems) {
  rows.clear();
  index.byText.clear();
  index.byValue.assign(static_cast<std::size_t>(IdCount<Id>()) + 1, -1);
  const std::string file = fmt::format("JsonData/{}.json", name);
  std::string text;
  if (!ReadDataFile(folder + "/" + file, text)) {
    problems.push_back({file, 0, {}, {}, "文件不存在或无法读取"});
    return;
  }
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // The parser reports the byte just past the fault; point at the fault.
    const auto pos = engine::PositionOfOffset(text, e.byte > 0 ? e.byte - 1 : 0);
    // The parser's own text counts bytes; keep only its reason after our line and column.
    std::string_view reason = e.what();
    if (auto c = reason.find("column "); c != std::string_view::npos)
      if (auto colon = reason.find(": ", c); colon != std::string_view::npos) reason.remove_prefix(colon + 2);
    problems.push_back({fmt::format("{}:{}:{}", file, pos.line, pos.column), 0, {}, {}, fmt::format("JSON 解析失败: {}", reason)});
    return;
  }
  if (!doc.is_array()) {
    problems.push_back({file, 0, {}, {}, fmt::format("应为 JSON 数组, 实为 {}", doc.type_name())});
    return;
  }
  rows.reserve(doc.size());
  int rowNumber = 0;
  for (auto& element : doc) {
    ++rowNumber;
    Row row;
    if (!element.is_object()) {
      problems.push_back({file, rowNumber, {}, {}, fmt::format("应为对象, 实为 {}", element.type_name())});
      rows.push_back(std::move(row));
      continue;
    }
    RowReader reader;
    ReadRow(element, row, reader);
    for (auto& e : reader.errors) problems.push_back({file, rowNumber, row.ID, std::move(e.field), std::move(e.message)});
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

}  // namespace

#define OSTREL_TABLE_LOAD_DEF(Name)                                                           \
  void TableSet::Load##Name(const std::string& folder, std::vector<DataProblem>& problems) {  \
    LoadTable<Name##Data, Name##ID>(folder, #Name, _##Name##Datas, _##Name##Index, problems); \
  }
OSTREL_TABLES(OSTREL_TABLE_LOAD_DEF)
#undef OSTREL_TABLE_LOAD_DEF

void TableSet::LoadAll(const std::string& folder, std::vector<DataProblem>& problems) {
#define OSTREL_TABLE_LOAD_CALL(Name) Load##Name(folder, problems);
  OSTREL_TABLES(OSTREL_TABLE_LOAD_CALL)
#undef OSTREL_TABLE_LOAD_CALL
}

}  // namespace Ostrel
