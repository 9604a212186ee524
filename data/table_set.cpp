/*
 * Reads table files and checks their shape and IDs, gathering every fault in one problem list
 * instead of stopping at the first. Text goes from ReadDataFile through ParseDataText to the array
 * check in ReadTableDocument; a step that fails reports it and yields a null document, which
 * callers must test for. IndexTable then links IDs to row positions, 0-based in the index but
 * 1-based in problems.
 */
#include "data/table_set.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

#include "data/tables/table_loader.h"
#include "engine/assets/data_folder.h"

namespace Ostrel {

// Unknown parts are left out: row 3 with ID A1 and field Cost reads "file 第3行 (ID A1) 字段 Cost:
// message", a fault of the whole file just "file: message".
std::string DataProblem::Text() const {
  std::string s = warning ? "(警告) " + file : file;
  if (row > 0) s += fmt::format(" 第{}行", row);
  if (!id.empty()) s += fmt::format(" (ID {})", id);
  if (!field.empty()) s += fmt::format(" 字段 {}", field);
  s += ": ";
  s += message;
  return s;
}

bool ReadDataFile(const std::string& path, std::string& text) {
  // Opened at the end so that tellg gives the size; binary mode keeps that size equal to the bytes
  // read.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const auto size = in.tellg();
  if (size < 0) return false;
  text.resize(static_cast<std::size_t>(size));
  in.seekg(0);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // The count catches a file that got shorter after it was measured. An empty file passes here and
  // fails in parsing.
  return !in.bad() && in.gcount() == static_cast<std::streamsize>(text.size());
}

engine::JsonDocument ParseDataText(std::string_view text, std::string_view file, std::vector<DataProblem>& problems) {
  try {
    return engine::ParseJsonDocument(file, text);
  } catch (const nlohmann::json::parse_error& e) {
    // The parser reports the byte just past the fault; point at the fault.
    const auto pos = engine::PositionOfOffset(text, e.byte > 0 ? e.byte - 1 : 0);
    // The parser's own text counts bytes; keep only its reason after our line and column.
    std::string_view reason = e.what();
    if (auto c = reason.find("column "); c != std::string_view::npos)
      if (auto colon = reason.find(": ", c); colon != std::string_view::npos) reason.remove_prefix(colon + 2);
    problems.push_back(
        {fmt::format("{}:{}:{}", file, pos.line, pos.column), 0, {}, {}, fmt::format("JSON 解析失败: {}", reason)});
    return nullptr;
  }
}

engine::JsonDocument ReadDataJson(const std::string& folder, std::string_view file,
                                  std::vector<DataProblem>& problems) {
  std::string text;
  if (!ReadDataFile(folder + "/" + std::string(file), text)) {
    problems.push_back({std::string(file), 0, {}, {}, "文件不存在或无法读取"});
    return nullptr;
  }
  return ParseDataText(text, file, problems);
}

void ReportRowFaults(RowReader& reader, const std::string& file, int row, const std::string& id,
                     std::vector<DataProblem>& problems) {
  // The strings are moved out, so the reader's fault lists are spent after this call.
  for (auto& e : reader.errors) problems.push_back({file, row, id, std::move(e.field), std::move(e.message)});
  // A column left out would silently read as 0, "" or an empty list.
  for (auto& m : reader.missing) problems.push_back({file, row, id, std::move(m), "缺少该字段"});
  // A misspelt column is a column left out and a key that nothing reads.
  for (auto& u : reader.unknown) problems.push_back({file, row, id, std::move(u), "未知字段(不是该表的列)"});
}

engine::JsonDocument ReadTableDocument(const std::string& folder, const std::string& file,
                                       std::vector<DataProblem>& problems) {
  auto doc = ReadDataJson(folder, file, problems);
  // A null document has been reported already, so only a wrong type adds a problem here.
  if (doc && !doc->is_array()) {
    problems.push_back({file, 0, {}, {}, fmt::format("应为 JSON 数组, 实为 {}", doc->type_name())});
    doc.reset();
  }
  return doc;
}

void ReportNonObjectRow(const std::string& file, int row, const nlohmann::json& element,
                        std::vector<DataProblem>& problems) {
  problems.push_back({file, row, {}, {}, fmt::format("应为对象, 实为 {}", element.type_name())});
}

// ids must match doc row for row, with an empty entry for a row without an ID. byText keeps views,
// so the ID text has to outlive the index. byValue must come in with spec.count + 1 slots, all -1,
// because a negative slot means no row yet.
void IndexTable(const std::string& file, const nlohmann::json& doc, const std::vector<std::string_view>& ids,
                const TableIds& spec, TableIndex& index, std::vector<DataProblem>& problems) {
  if (static_cast<int>(ids.size()) != spec.count)
    problems.push_back(
        {file, 0, {}, {}, fmt::format("有{}行, 应为{}行({}的值数)", ids.size(), spec.count, spec.typeName)});
  index.byText.reserve(ids.size());
  for (int i = 0; i < static_cast<int>(ids.size()); ++i) {
    const std::string_view id = ids[static_cast<std::size_t>(i)];
    if (id.empty()) {
      // A row that is no object, or has no ID key, has been reported already.
      if (const auto& e = doc[static_cast<std::size_t>(i)]; e.is_object() && e.contains("ID"))
        problems.push_back({file, i + 1, {}, "ID", "缺少ID"});
      continue;
    }
    // emplace keeps the first row: an ID in rows 2 and 5 is reported at row 5 as a repeat of row
    // 2, and both lookups still give position 1.
    if (auto [first, fresh] = index.byText.emplace(id, i); !fresh)
      problems.push_back({file, i + 1, std::string(id), "ID", fmt::format("与第{}行重复", first->second + 1)});
    const auto value = spec.byName.find(id);
    // Value 0 is refused like an unknown name. Such a row can still be found by text, but not by
    // value.
    if (value == spec.byName.end() || value->second == 0) {
      problems.push_back({file, i + 1, std::string(id), "ID", fmt::format("不是{}的值", spec.typeName)});
      continue;
    }
    int& slot = index.byValue[static_cast<std::size_t>(value->second)];
    if (slot < 0) slot = i;
  }
  // Starts at 1 because no row can fill slot 0.
  for (int v = 1; v <= spec.count; ++v)
    if (index.byValue[static_cast<std::size_t>(v)] < 0)
      problems.push_back({file, 0, {}, {}, fmt::format("缺少ID为{}的行", spec.names[v])});
}

// Each loader runs whatever the ones before it reported, so one pass shows the faults of all
// tables.
void TableSet::LoadAll(const std::string& folder, std::vector<DataProblem>& problems) {
#define OSTREL_TABLE_LOAD_CALL(Name) Load##Name(folder, problems);
  OSTREL_TABLES(OSTREL_TABLE_LOAD_CALL)
#undef OSTREL_TABLE_LOAD_CALL
}

}  // namespace Ostrel
