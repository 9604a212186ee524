/*
 * Turns the localization JSON into rows by key, going on past faulty rows and collecting their
 * faults. Parse reads the text and hands the document to Load, which accepts an object or an array
 * and passes its rows to Take; Take checks a row, then stores it. Parse and Load both empty the
 * table first, so unusable input leaves no old rows behind. Issues are only appended, so a caller
 * that reuses a list clears it.
 */
#include "core/localization/localization_table.h"

#include <fmt/format.h>

#include <array>
#include <nlohmann/json.hpp>

#include "engine/assets/data_folder.h"
#include "engine/assets/json_cache.h"

namespace Ostrel {

namespace {

constexpr std::array<std::string_view, 16> kColumns{
    "Key",     "English",  "Chinese", "ChineseTraditional", "German",  "Spanish", "French",  "Indonesian",
    "Italian", "Japanese", "Korean",  "Portuguese",         "Russian", "Thai",    "Turkish", "Vietnamese"};

bool IsColumn(std::string_view name) {
  for (auto c : kColumns)
    if (c == name) return true;
  return false;
}

using Kind = LocalizationIssue::Kind;

}  // namespace

const LocalizationData* LocalizationTable::Find(std::string_view key) const {
  auto it = rows_.find(key);
  // The pointer survives later insertions, since map nodes do not move, but not Parse, Load or
  // clear, which drop the rows.
  return it == rows_.end() ? nullptr : &it->second;
}

bool LocalizationTable::Parse(std::string_view text, std::vector<LocalizationIssue>& issues) {
  rows_.clear();
  engine::JsonDocument doc;
  try {
    doc = engine::ParseJsonDocument("Localization", text);
  } catch (const nlohmann::json::parse_error& e) {
    // The parser reports the byte just past the fault.
    const auto at = engine::PositionOfOffset(text, e.byte > 0 ? e.byte - 1 : 0);
    LocalizationIssue issue;
    issue.line = at.line;
    issue.column = at.column;
    issue.message = "JSON 解析失败";
    issues.push_back(std::move(issue));
    return false;
  }
  return Load(*doc, issues);
}

bool LocalizationTable::Take(std::string key, const nlohmann::json& value, int row,
                             std::vector<LocalizationIssue>& issues) {
  // Reads key by reference, so it serves only until key is moved into the map; the duplicate issue
  // below takes the key from the stored row instead.
  auto issue = [&](Kind kind, std::string field, std::string message) {
    issues.push_back({kind, 0, 0, row, key, std::move(field), std::move(message)});
  };
  if (!value.is_object()) {
    issue(Kind::Unreadable, {}, fmt::format("应为对象, 实为 {}", value.type_name()));
    return false;
  }
  bool readable = true;
  // The loop runs on after a bad column so that one pass reports them all. Rows with a known
  // column of the wrong type stop after it, so the conversion below does not throw on one.
  for (auto it = value.begin(); it != value.end(); ++it) {
    if (!IsColumn(it.key())) issue(Kind::Content, it.key(), "未知字段");
    else if (!it->is_string() && !it->is_null())
      readable = false, issue(Kind::Unreadable, it.key(), fmt::format("应为文本, 实为 {}", it->type_name()));
  }
  if (!readable) return false;
  LocalizationData data = value.get<LocalizationData>();
  if (data.Key != key) issue(Kind::Content, "Key", fmt::format("应与键相同, 实为\"{}\"", data.Key));
  if (data.Chinese.empty()) issue(Kind::Content, "Chinese", "不能为空");
  if (data.English.empty()) issue(Kind::Content, "English", "不能为空(各语言缺省时显示英文)");
  auto [where, fresh] = rows_.try_emplace(std::move(key), std::move(data));
  if (!fresh) {
    issues.push_back({Kind::Duplicate, 0, 0, row, where->first, "Key", "重复, 只取第一行"});
    return false;
  }
  return true;
}

bool LocalizationTable::Load(const nlohmann::json& table, std::vector<LocalizationIssue>& issues) {
  rows_.clear();
  bool ok = true;
  if (table.is_object()) {
    rows_.reserve(table.size());
    // Take stands left of && so that it still runs after an earlier row has failed. An object's
    // rows have no position, hence row 0.
    for (auto it = table.begin(); it != table.end(); ++it) ok = Take(it.key(), it.value(), 0, issues) && ok;
  } else if (table.is_array()) {
    rows_.reserve(table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
      const auto& row = table[i];
      const int position = static_cast<int>(i) + 1;
      const auto key = row.is_object() ? row.find("Key") : row.end();
      // The order of the tests matters: key is dereferenced only once the row is known to be an
      // object that has the column.
      if (!row.is_object() || key == row.end() || !key->is_string() || key->get_ref<const std::string&>().empty()) {
        ok = false;
        issues.push_back({Kind::Unreadable, 0, 0, position, {}, "Key", "没有Key"});
        continue;
      }
      ok = Take(key->get<std::string>(), row, position, issues) && ok;
    }
  } else {
    ok = false;
    issues.push_back({Kind::Unreadable, 0, 0, 0, {}, {}, fmt::format("应为对象或数组, 实为 {}", table.type_name())});
  }
  return ok;
}

}  // namespace Ostrel
