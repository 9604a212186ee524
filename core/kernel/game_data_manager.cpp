/*
 * Passes each call on to the engine store and checks what the numeric getters read back: a value
 * of the wrong kind or outside its range is reported with its key, and the caller gets the
 * default. Bools go down as integers and doubles as text, so GetBool and GetDouble ask for the
 * stored kind before reading. Saved values are not cached here, and a default is returned without
 * being checked.
 */
#include "core/kernel/game_data_manager.h"

#include <fmt/format.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <locale>
#include <optional>
#include <sstream>

#include "engine/core/datetime.h"
#include "engine/core/invariant.h"
#include "engine/core/log.h"
#include "engine/store/store.h"

namespace Ostrel {

namespace {
engine::Store& TheStore() { return engine::Store::Get(); }

// Text written by the current locale's number format ("1234,5").
std::optional<double> ParseInCurrentLocale(const std::string& text) {
  std::istringstream in(text);
  in.imbue(std::locale());
  double v = 0;
  in >> v;
  // Tested before the trailing blanks are skipped, because std::ws on a stream already at its end
  // can set the fail bit too.
  if (in.fail()) return std::nullopt;
  in >> std::ws;
  // The whole text must be used up: "12abc" stops at the "a" and gives no value rather than 12.
  if (!in.eof()) return std::nullopt;
  return v;
}
}  // namespace

void GameDataManager::SetInt(std::string_view key, int value) { TheStore().SetInt(key, value); }

int GameDataManager::GetInt(std::string_view key, int defaultValue) const {
  engine::Store& s = TheStore();
  const std::int64_t v = s.GetInt(key, defaultValue);
  // The store holds 64-bit integers. A stored 3000000000 is above INT_MAX (2147483647), so it
  // gives the default instead of a changed number from the cast.
  if (v < INT_MIN || v > INT_MAX) {
    s.ReportUnreadable(key, "a 32-bit integer", std::to_string(defaultValue));
    return defaultValue;
  }
  return static_cast<int>(v);
}
void GameDataManager::SetFloat(std::string_view key, float value) { TheStore().SetFloat(key, value); }
float GameDataManager::GetFloat(std::string_view key, float defaultValue) const {
  engine::Store& s = TheStore();
  const float v = s.GetFloat(key, defaultValue);
  if (std::isfinite(v)) return v;
  s.ReportUnreadable(key, "a finite number", engine::FormatDouble(defaultValue));
  return defaultValue;
}
void GameDataManager::SetString(std::string_view key, std::string_view value) { TheStore().SetString(key, value); }
std::string GameDataManager::GetString(std::string_view key, std::string_view defaultValue) const {
  return TheStore().GetString(key, defaultValue);
}

void GameDataManager::SetBool(std::string_view key, bool value) { TheStore().SetInt(key, value ? 1 : 0); }

bool GameDataManager::GetBool(std::string_view key, bool defaultValue) const {
  engine::Store& s = TheStore();
  switch (s.KindOf(key)) {
    case engine::Store::Kind::None: return defaultValue;
    // A stored integer other than 1, such as 2, reads as false without a warning, and the default
    // plays no part.
    case engine::Store::Kind::Int: return s.GetInt(key, 0) == 1;
    default: break;
  }
  s.ReportUnreadable(key, "a flag", defaultValue ? "true" : "false");
  return defaultValue;
}

void GameDataManager::SetDouble(std::string_view key, double value) {
  // Kept as text because a float would lose digits: 16777217 would come back as 16777216.
  TheStore().SetString(key, engine::FormatDouble(value));
}

double GameDataManager::GetDouble(std::string_view key, double defaultValue, double min, double max) const {
  engine::Store& s = TheStore();
  std::optional<double> v;
  switch (s.KindOf(key)) {
    case engine::Store::Kind::None: return defaultValue;
    // A key last written by SetInt or SetFloat still reads as a double.
    case engine::Store::Kind::Int: v = static_cast<double>(s.GetInt(key)); break;
    case engine::Store::Kind::Float: v = s.GetFloat(key); break;
    case engine::Store::Kind::String: {
      const std::string text = s.GetString(key);
      v = engine::ParseDouble(text);
      // Must stay the second try: where the dot groups thousands, the locale would read "1.234" as
      // 1234.
      if (!v) v = ParseInCurrentLocale(text);
      break;
    }
  }
  // NaN fails both comparisons.
  if (v && *v >= min && *v <= max) return *v;
  s.ReportUnreadable(key, fmt::format("a number from {} to {}", engine::FormatDouble(min), engine::FormatDouble(max)),
                     engine::FormatDouble(defaultValue));
  return defaultValue;
}

double GameDataManager::GetOADate(std::string_view key, double defaultValue) const {
  static const double kFirst = engine::DateTime::MinValue().ToOADate();
  static const double kLast = engine::DateTime::MaxValue().ToOADate();
  return GetDouble(key, defaultValue, kFirst, kLast);
}

bool GameDataManager::HasKey(std::string_view key) const { return TheStore().HasKey(key); }

void GameDataManager::DeleteKey(std::string_view key) {
  if (!TheStore().HasKey(key)) {
    engine::log::Error("不存在数据:" + std::string(key) + ",删除失败");
    return;
  }
  TheStore().DeleteKey(key);
}

void GameDataManager::DeleteAll() { TheStore().DeleteAll(); }

void GameDataManager::WarnBadRecord(std::string_view key, std::string_view why) {
  // Called by the GetObject template, which returns the default itself; defined here so that the
  // header needs no log include.
  engine::log::Warningf("数据 {} 无法读取 ({}), 使用默认值", key, why);
}

}  // namespace Ostrel
