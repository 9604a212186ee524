/*
 * Ties a row's sixteen text fields to their JSON names and picks the field a language shows.
 * Reading and writing both walk ForEachColumn, so a name and its field are paired in one place.
 * Column only selects: it returns a reference into the row, and the text there may be empty.
 */
#include "core/localization/localization_data.h"

#include <nlohmann/json.hpp>

namespace Ostrel {

namespace {

// The sixteen columns in file order.
template <class Row, class F>
void ForEachColumn(Row& row, F&& f) {
  // kColumns in localization_table.cpp repeats these names. A name missing there is still read
  // here, but LocalizationTable reports it as an unknown column.
  f("Key", row.Key);
  f("English", row.English);
  f("Chinese", row.Chinese);
  f("ChineseTraditional", row.ChineseTraditional);
  f("German", row.German);
  f("Spanish", row.Spanish);
  f("French", row.French);
  f("Indonesian", row.Indonesian);
  f("Italian", row.Italian);
  f("Japanese", row.Japanese);
  f("Korean", row.Korean);
  f("Portuguese", row.Portuguese);
  f("Russian", row.Russian);
  f("Thai", row.Thai);
  f("Turkish", row.Turkish);
  f("Vietnamese", row.Vietnamese);
}

}  // namespace

const std::string& LocalizationData::Column(SystemLanguage language) const {
  switch (language) {
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified: return Chinese;
    case SystemLanguage::ChineseTraditional: return ChineseTraditional;
    case SystemLanguage::French: return French;
    case SystemLanguage::German: return German;
    case SystemLanguage::Indonesian: return Indonesian;
    case SystemLanguage::Italian: return Italian;
    case SystemLanguage::Japanese: return Japanese;
    case SystemLanguage::Korean: return Korean;
    case SystemLanguage::Portuguese: return Portuguese;
    case SystemLanguage::Russian: return Russian;
    case SystemLanguage::Spanish: return Spanish;
    case SystemLanguage::Thai: return Thai;
    case SystemLanguage::Turkish: return Turkish;
    case SystemLanguage::Vietnamese: return Vietnamese;
    // English, Arabic and Unknown end up here, having no case of their own.
    default: return English;
  }
}

void from_json(const nlohmann::json& j, LocalizationData& row) {
  if (!j.is_object()) throw nlohmann::json::type_error::create(302, "a localization row must be an object", &j);
  ForEachColumn(row, [&j](const char* name, std::string& field) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) {
      // Clearing keeps a reused row from showing the text it held before.
      field.clear();
    } else if (it->is_string()) {
      field = it->get<std::string>();
    } else {
      throw nlohmann::json::type_error::create(302, std::string("column ") + name + " must be a string", &j);
    }
  });
}

// Empty fields are written as "" rather than left out, and from_json reads them back as the same
// empty text.
void to_json(nlohmann::json& j, const LocalizationData& row) {
  j = nlohmann::json::object();
  ForEachColumn(row, [&j](const char* name, const std::string& field) { j[name] = field; });
}

}  // namespace Ostrel
