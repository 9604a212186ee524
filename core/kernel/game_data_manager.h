#pragma once
// The typed front over the preference store: every setter writes through at
// once, every getter reads the store at the call. Bools are 1/0, doubles are
// locale-independent round-trip text, records are JSON text.
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/singleton.h"

namespace Ostrel {

class GameDataManager : public Singleton<GameDataManager> {
 public:
  // The whole numbers a double holds exactly: no amount the game keeps lies
  // beyond, so an amount stored past them was not written by the game.
  static constexpr double kLargestAmount = 9007199254740992.0;  // 2^53

  void SetInt(std::string_view key, int value);
  int GetInt(std::string_view key, int defaultValue = 0) const;
  void SetFloat(std::string_view key, float value);
  // A value that is not finite gives the default and a warning.
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  void SetString(std::string_view key, std::string_view value);
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  void SetBool(std::string_view key, bool value);
  // True only when the stored integer is 1.
  bool GetBool(std::string_view key, bool defaultValue = false) const;
  void SetDouble(std::string_view key, double value);
  // Reads the invariant text first, then the text of the current locale
  // (saves made before the switch to invariant text); anything else, and a
  // number that is not finite or lies outside [min, max], gives the default
  // and a warning naming the key.
  double GetDouble(std::string_view key, double defaultValue = 0, double min = std::numeric_limits<double>::lowest(),
                   double max = std::numeric_limits<double>::max()) const;
  // A local date-time kept as OLE-automation days: GetDouble within the
  // dates a DateTime can hold.
  double GetOADate(std::string_view key, double defaultValue) const;

  // Text that is not valid UTF-8 is saved with replacement characters
  // rather than failing the write.
  template <class T>
  void SetObject(std::string_view key, const T& value) {
    SetString(key, nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  }
  // The default when the key is absent or empty, or when the text is not a
  // T (with a warning): a corrupt record never comes back half-read.
  template <class T>
  T GetObject(std::string_view key, T defaultValue = T{}) const {
    std::string text = GetString(key);
    if (text.empty()) return defaultValue;
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
      WarnBadRecord(key, "不是有效的 JSON");
      return defaultValue;
    }
    try {
      return j.template get<T>();
    } catch (const std::exception& e) {
      WarnBadRecord(key, e.what());
      return defaultValue;
    }
  }

  bool HasKey(std::string_view key) const;
  // A missing key is logged as an error and nothing changes.
  void DeleteKey(std::string_view key);
  void DeleteAll();

 private:
  static void WarnBadRecord(std::string_view key, std::string_view why);
};

}  // namespace Ostrel
