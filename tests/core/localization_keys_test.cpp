// Every key the code names must have a row with a Chinese and an English text
// (English is the fallback of every language). Keys are gathered from:
//  - string literals handed straight to AsLocalization, ChangeKey, LocKey or a
//    template's LocText in the source tree;
//  - keys built at run time (kBuiltKeys).
// The keys the tables name are the data check's (data/check/check_texts.h).
// A feature that adds keys in another way registers them here.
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
  const std::regex pattern(R"re((?:AsLocalization|ChangeKey|LocKey|LocText)\(\s*"((?:[^"\\]|\\.)+)"\s*\))re");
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

TEST(LocalizationKeys, ShippedTableIsWellFormed) {
  const Table t = LoadTable();
  for (const auto& p : t.problems) ADD_FAILURE() << p;
  ASSERT_FALSE(t.rows.empty());
  for (const auto& [key, row] : t.rows) {
    EXPECT_FALSE(row.value("English", "").empty()) << "no English for " << key;
    EXPECT_FALSE(row.value("Chinese", "").empty()) << "no Chinese for " << key;
  }
}

TEST(LocalizationKeys, EveryKeyTheCodeNamesHasItsTexts) {
  const Table t = LoadTable();
  std::map<std::string, std::string> used = KeysInSource();
  ASSERT_FALSE(used.empty()) << "the source scan found no key at all; is the source tree beside the assets?";
  for (const char* k : kBuiltKeys) used.emplace(k, "built at run time");
  for (const auto& [key, where] : used) {
    auto it = t.rows.find(key);
    if (it == t.rows.end()) {
      ADD_FAILURE() << "no row for the key \"" << key << "\" used at " << where;
    } else if (it->second.value("English", "").empty() || it->second.value("Chinese", "").empty()) {
      ADD_FAILURE() << "no English or no Chinese for the key \"" << key << "\" used at " << where;
    }
  }
}

}  // namespace
