#include "core/localization/localization_manager.h"

#include <array>
#include <utility>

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
  for (const auto& s : kShorthands) ReplaceAll(text, s.from, s.to);
  return text;
}

SystemLanguage LocalizationManager::StoredLanguage() {
  return GameEntry::GameData()->GetObject<SystemLanguage>(kLanguageKey, DeviceSystemLanguage());
}

void LocalizationManager::OnSingletonInit() {
  const std::string relative = std::string("JsonData/") + kTableName + ".json";
  // A missing or malformed table is reported by the reader; every key then shows as itself.
  if (auto table = engine::DataFolder::ReadJson(relative)) LoadTable(*table, relative);
  curLanguage_ = StoredLanguage();
}

bool LocalizationManager::LoadTable(const nlohmann::json& table, std::string_view source) {
  table_.clear();
  bool ok = true;
  auto take = [&](const std::string& key, const nlohmann::json& value, const std::string& where) {
    try {
      LocalizationData row = value.get<LocalizationData>();
      if (!table_.try_emplace(key, std::move(row)).second) {
        engine::log::Warningf("多语言表{}中Key重复:{}({})", source, key, where);
      }
    } catch (const nlohmann::json::exception& e) {
      ok = false;
      engine::log::Errorf("多语言表{}的行{}无法读取:{}", source, where, e.what());
    }
  };
  if (table.is_object()) {
    for (auto it = table.begin(); it != table.end(); ++it) take(it.key(), it.value(), it.key());
  } else if (table.is_array()) {
    for (std::size_t i = 0; i < table.size(); ++i) {
      const auto& row = table[i];
      const auto key = row.is_object() ? row.find("Key") : row.end();
      if (!row.is_object() || key == row.end() || !key->is_string() || key->get_ref<const std::string&>().empty()) {
        ok = false;
        engine::log::Errorf("多语言表{}的第{}行没有Key", source, i);
        continue;
      }
      take(key->get<std::string>(), row, "#" + std::to_string(i));
    }
  } else {
    ok = false;
    engine::log::Errorf("多语言表{}必须是对象或数组", source);
  }
  return ok;
}

const LocalizationData* LocalizationManager::FindRow(std::string_view key) const {
  auto it = table_.find(key);
  return it == table_.end() ? nullptr : &it->second;
}

std::string LocalizationManager::GetValue(std::string_view key, SystemLanguage language) const {
  if (key.empty()) return {};
  if (language == SystemLanguage::Unknown) language = curLanguage_;
  const LocalizationData* row = FindRow(key);
  if (row == nullptr || row->Key.empty()) {
    engine::log::Errorf("不存在Key为<color=red>{}</color>的多语言字段", key);
    return ExpandColorShorthands(std::string(key));
  }
  const std::string& column = row->Column(language);
  return ExpandColorShorthands(column.empty() ? row->English : column);
}

void LocalizationManager::ChangeLanguage(SystemLanguage language) {
  curLanguage_ = language;
  GameEntry::GameData()->SetObject(kLanguageKey, language);
  EventManager::Send(EventID::LanguageChanged, EventManager::Empty());
}

}  // namespace Ostrel
