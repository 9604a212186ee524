#pragma once
// Turns a text key (the Chinese source text) into the text of the current
// language and expands the colour shorthands (#g ... ##) into colour tags.
#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json_fwd.hpp>

#include "core/localization/localization_data.h"
#include "core/localization/localization_table.h"
#include "core/localization/system_language.h"
#include "core/singleton.h"

namespace Ostrel {

class LocalizationManager : public Singleton<LocalizationManager> {
 public:
  static constexpr const char* kTableName = "Localization";
  static constexpr const char* kLanguageKey = "Language";

  // The localized, colour-expanded text. Unknown means the current language.
  // An empty key gives ""; a key without a row gives the key itself (its
  // shorthands expanded) and logs an error each time.
  std::string GetValue(std::string_view key, SystemLanguage language = SystemLanguage::Unknown) const;

  // Sets, stores under "Language" and announces LanguageChanged.
  void ChangeLanguage(SystemLanguage language);
  SystemLanguage curLanguage() const { return curLanguage_; }

  // The stored choice, else the device's language. Read afresh each call.
  static SystemLanguage StoredLanguage();

  // Replaces the table. Takes either an object of key -> row or an array of
  // rows keyed by their Key column; bad rows are logged and skipped. Returns
  // whether every row was taken.
  bool LoadTable(const nlohmann::json& table, std::string_view source = "Localization");
  const LocalizationData* FindRow(std::string_view key) const { return table_.Find(key); }
  std::size_t RowCount() const { return table_.size(); }

  // The table as read at init from the data folder LoadedFolder() (empty
  // when it was loaded otherwise), and every fault the reader found in the
  // file; the data check at start reports these rather than read it again.
  const LocalizationTable& Table() const { return table_; }
  const std::vector<LocalizationIssue>& LoadIssues() const { return loadIssues_; }
  const std::string& LoadedFolder() const { return loadedFolder_; }

  // The shorthand replacements in their fixed order (#lg before #l).
  static std::string ExpandColorShorthands(std::string text);

 protected:
  void OnSingletonInit() override;

 private:
  // Logs the issues that leave rows out; true when there was none.
  static bool LogIssues(const std::vector<LocalizationIssue>& issues, std::string_view source);

  SystemLanguage curLanguage_ = SystemLanguage::Chinese;
  LocalizationTable table_;
  std::vector<LocalizationIssue> loadIssues_;
  std::string loadedFolder_;
};

}  // namespace Ostrel
