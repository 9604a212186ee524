// Every key the game looks up must have a row with an English text (English
// is the fallback of every language). Keys are gathered from three places:
//  - string literals handed straight to AsLocalization, ChangeKey or LocKey in the source tree;
//  - the data tables' key columns (kKeyColumns, plus any column named in
//    kKeyColumnNames in any table);
//  - keys built at run time (kBuiltKeys).
// A feature that adds keys in another way registers them in these tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/data_folder.h"

namespace {

namespace fs = std::filesystem;

// Columns of one table whose values (strings or lists of strings) are keys,
// optionally with a suffix appended (e.g. a skill ID + "Lv1描述").
struct KeyColumn {
  const char* table;  // file under JsonData/ without ".json"
  const char* column;
  const char* suffix;
};
const std::vector<KeyColumn> kKeyColumns = {
    {"SkillData", "ID", ""},  // SkillData::Name, Des and CurDes
    {"SkillData", "ID", "Lv1描述"},
    {"SkillData", "ID", "Lv2描述"},
};

// A column of this name holds keys in whatever table it appears.
const char* const kKeyColumnNames[] = {"LocalizationKey"};

// Keys the code puts together at run time, so no literal shows them whole.
const char* const kBuiltKeys[] = {
    "天",  // Util::Day
    "时",  // Util::Hour
};

// Folders of game code (engine/ knows nothing of keys).
const char* const kSourceFolders[] = {"core", "data", "battle", "run", "screens", "shop", "hub", "devtools", "app"};

fs::path AssetsFolder() { return fs::absolute(engine::DataFolder::Root()); }

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct Table {
  std::map<std::string, nlohmann::json> rows;
  std::vector<std::string> problems;
};

Table LoadTable() {
  Table t;
  const fs::path file = AssetsFolder() / "JsonData" / "Localization.json";
  const auto json = nlohmann::json::parse(ReadFile(file), nullptr, false);
  if (json.is_discarded() || !json.is_array()) {
    t.problems.push_back(file.string() + " is not a JSON array of rows");
    return t;
  }
  for (std::size_t i = 0; i < json.size(); ++i) {
    const auto& row = json[i];
    const std::string key = row.is_object() ? row.value("Key", "") : "";
    if (key.empty()) {
      t.problems.push_back("row " + std::to_string(i) + " has no Key");
      continue;
    }
    if (!t.rows.emplace(key, row).second) t.problems.push_back("key listed twice: " + key);
  }
  return t;
}

// "source file:line" for each key literal.
std::map<std::string, std::string> KeysInSource() {
  std::map<std::string, std::string> keys;
  const std::regex pattern(R"re((?:AsLocalization|ChangeKey|LocKey)\(\s*"((?:[^"\\]|\\.)+)"\s*\))re");
  const fs::path root = AssetsFolder().parent_path();
  for (const char* folder : kSourceFolders) {
    if (!fs::exists(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const auto ext = entry.path().extension();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      std::istringstream lines(ReadFile(entry.path()));
      std::string line;
      for (int n = 1; std::getline(lines, line); ++n) {
        for (std::sregex_iterator it(line.begin(), line.end(), pattern), end; it != end; ++it) {
          keys.emplace((*it)[1].str(), fs::relative(entry.path(), root).string() + ":" + std::to_string(n));
        }
      }
    }
  }
  return keys;
}

void CollectColumn(const nlohmann::json& value, const std::string& suffix, const std::string& where,
                   std::map<std::string, std::string>& keys) {
  if (value.is_string()) {
    if (!value.get_ref<const std::string&>().empty()) keys.emplace(value.get<std::string>() + suffix, where);
  } else if (value.is_array()) {
    for (const auto& v : value) CollectColumn(v, suffix, where, keys);
  }
}

std::map<std::string, std::string> KeysInData(std::vector<std::string>& problems) {
  std::map<std::string, std::string> keys;
  const fs::path dir = AssetsFolder() / "JsonData";
  for (const auto& c : kKeyColumns) {
    const fs::path file = dir / (std::string(c.table) + ".json");
    if (!fs::exists(file)) continue;  // the table comes with a later feature
    const auto json = nlohmann::json::parse(ReadFile(file), nullptr, false);
    bool seen = false;
    if (json.is_array()) {
      for (std::size_t i = 0; i < json.size(); ++i) {
        if (!json[i].is_object() || !json[i].contains(c.column)) continue;
        seen = true;
        CollectColumn(json[i][c.column], c.suffix, std::string(c.table) + " row " + std::to_string(i), keys);
      }
    }
    if (!seen) problems.push_back(std::string(c.table) + " has no column " + c.column);
  }
  if (!fs::exists(dir)) return keys;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".json" || entry.path().stem() == "Localization") continue;
    const auto json = nlohmann::json::parse(ReadFile(entry.path()), nullptr, false);
    if (!json.is_array()) continue;
    for (std::size_t i = 0; i < json.size(); ++i) {
      if (!json[i].is_object()) continue;
      for (const char* name : kKeyColumnNames) {
        if (json[i].contains(name)) {
          CollectColumn(json[i][name], "", entry.path().stem().string() + " row " + std::to_string(i), keys);
        }
      }
    }
  }
  return keys;
}

TEST(LocalizationKeys, ShippedTableIsWellFormed) {
  const Table t = LoadTable();
  for (const auto& p : t.problems) ADD_FAILURE() << p;
  ASSERT_FALSE(t.rows.empty());
  for (const auto& [key, row] : t.rows) {
    EXPECT_FALSE(row.value("English", "").empty()) << "no English for " << key;
    EXPECT_FALSE(row.value("Chinese", "").empty()) << "no Chinese for " << key;
  }
}

TEST(LocalizationKeys, EveryUsedKeyHasARowWithEnglish) {
  const Table t = LoadTable();
  std::vector<std::string> problems;
  std::map<std::string, std::string> used = KeysInSource();
  ASSERT_FALSE(used.empty()) << "the source scan found no key at all; is the source tree beside the assets?";
  for (auto& [k, where] : KeysInData(problems)) used.emplace(k, where);
  for (const char* k : kBuiltKeys) used.emplace(k, "built at run time");
  for (const auto& p : problems) ADD_FAILURE() << p;
  for (const auto& [key, where] : used) {
    auto it = t.rows.find(key);
    if (it == t.rows.end()) {
      ADD_FAILURE() << "no row for the key \"" << key << "\" used at " << where;
    } else if (it->second.value("English", "").empty()) {
      ADD_FAILURE() << "no English for the key \"" << key << "\" used at " << where;
    }
  }
}

}  // namespace
