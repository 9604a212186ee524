/*
 * Loads the text table at init, then answers lookups from memory with the colour shorthands turned
 * into tags. GetValue finds the row, picks the language's column, falls back to English when that
 * is empty, and expands the result. The language is held twice, in curLanguage_ and in the stored
 * game data; ChangeLanguage updates both before it tells the listeners. Init already reads the
 * stored language, so GameEntry::GameData() has to be ready before it.
 */
#include "core/localization/localization_manager.h"

#include <array>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "engine/assets/data_folder.h"
#include "engine/core/log.h"

namespace Ostrel {

namespace {

struct Shorthand {
  std::string_view from;
  std::string_view to;
};

// Order matters: "#lg" must go before "#l", or "#lg" would leave a stray g.
constexpr std::array<Shorthand, 10> kShorthands{{
    {"#g", "<color=#1ca306>"},
    {"#r", "<color=#ff352e>"},
    {"#o", "<color=#ff6700>"},
    {"#p", "<color=#d572ff>"},
    {"#b", "<color=#8E236B>"},
    {"#dg", "<color=#DCDCDC>"},
    {"#lg", "<color=#33ffff>"},
    {"#l", "<color=#4fd9f5>"},
    {"#eg", "<color=#D6FF4A>"},
    {"##", "</color>"},
}};

// from must not be empty, or last would stop advancing and the loop would not end. Text just
// inserted is not scanned again: "a##b" gives "a", then "</color>", then the tail "b" from offset
// 3.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  std::size_t pos = text.find(from);
  if (pos == std::string::npos) return;
  std::string out;
  out.reserve(text.size() + 16);
  std::size_t last = 0;
  while (pos != std::string::npos) {
    out.append(text, last, pos - last);
    out += to;
    last = pos + from.size();
    pos = text.find(from, last);
  }
  out.append(text, last, std::string::npos);
  text = std::move(out);
}

}  // namespace

std::string LocalizationManager::ExpandColorShorthands(std::string text) {
  if (text.find('#') == std::string::npos) return text;
  // Each pass also scans the tags written by earlier passes, so a colour must not begin with a
  // later shorthand: a "#b..." colour in the #g entry would be broken up by the #b pass.
  for (const auto& s : kShorthands) ReplaceAll(text, s.from, s.to);
  return text;
}

SystemLanguage LocalizationManager::StoredLanguage() {
  return GameEntry::GameData()->GetObject<SystemLanguage>(kLanguageKey, DeviceSystemLanguage());
}

void LocalizationManager::OnSingletonInit() {
  const std::string relative = std::string("JsonData/") + kTableName + ".json";
  table_.clear();
  loadIssues_.clear();
  loadedFolder_.clear();
  // A missing or malformed table is reported here; every key then shows as itself.
  if (auto text = engine::DataFolder::ReadText(relative)) {
    table_.Parse(*text, loadIssues_);
    LogIssues(loadIssues_, engine::DataFolder::PathOf(relative));
    loadedFolder_ = engine::DataFolder::Root();
  } else {
    loadIssues_.push_back({LocalizationIssue::Kind::Unreadable, 0, 0, 0, {}, {}, "文件不存在或无法读取"});
  }
  curLanguage_ = StoredLanguage();
}

bool LocalizationManager::LogIssues(const std::vector<LocalizationIssue>& issues, std::string_view source) {
  bool ok = true;
  for (const auto& i : issues) {
    const std::string where = i.line > 0      ? fmt::format("{}:{}:{}", source, i.line, i.column)
                              : i.row > 0     ? fmt::format("{}的第{}行", source, i.row)
                              : i.key.empty() ? std::string(source)
                                              : fmt::format("{}的行{}", source, i.key);
    switch (i.kind) {
      case LocalizationIssue::Kind::Unreadable:
        ok = false;
        engine::log::Errorf("多语言表{}无法读取{}{}:{}", where, i.field.empty() ? "" : " 字段 ", i.field, i.message);
        break;
      case LocalizationIssue::Kind::Duplicate: engine::log::Warningf("多语言表{}中Key重复:{}", where, i.key); break;
      case LocalizationIssue::Kind::Content: break;  // the data check reports these
    }
  }
  return ok;
}

bool LocalizationManager::LoadTable(const nlohmann::json& table, std::string_view source) {
  std::vector<LocalizationIssue> issues;
  table_.Load(table, issues);
  loadedFolder_.clear();
  return LogIssues(issues, source);
}

std::string LocalizationManager::GetValue(std::string_view key, SystemLanguage language) const {
  if (key.empty()) return {};
  if (language == SystemLanguage::Unknown) language = curLanguage_;
  const LocalizationData* row = FindRow(key);
  // A row of an object table may lack its Key column; the table keeps it with an empty Key, and it
  // counts as missing here.
  if (row == nullptr || row->Key.empty()) {
    engine::log::Errorf("不存在Key为<color=red>{}</color>的多语言字段", key);
    return ExpandColorShorthands(std::string(key));
  }
  const std::string& column = row->Column(language);
  return ExpandColorShorthands(column.empty() ? row->English : column);
}

void LocalizationManager::ChangeLanguage(SystemLanguage language) {
  curLanguage_ = language;
  // Stored before the send, because LocalizationText reads the stored language, not curLanguage_,
  // when the event reaches it.
  GameEntry::GameData()->SetObject(kLanguageKey, language);
  EventManager::Send(EventID::LanguageChanged, EventManager::Empty());
}

}  // namespace Ostrel
