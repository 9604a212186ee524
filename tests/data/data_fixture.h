#pragma once
// A private copy of the shipped data folder in a temporary directory, which a
// test may edit before pointing the game at it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <cstdlib>
#include <string>

#include "support/test_support.h"

namespace testsupport {

// The shipped data folder (the source tree's assets/).
inline std::string ShippedAssets() {
  if (const char* env = std::getenv("OSTREL_ASSETS")) return env;
#ifdef OSTREL_SOURCE_ASSETS
  return OSTREL_SOURCE_ASSETS;
#else
  return "assets";
#endif
}

class DataCopy {
 public:
  // The whole data folder: tables, configs, atlases, skeletons.
  DataCopy() : root_(folder_.path()) {
    std::filesystem::copy(ShippedAssets(), root_, std::filesystem::copy_options::recursive);
  }
  DataCopy(const DataCopy&) = delete;
  DataCopy& operator=(const DataCopy&) = delete;

  std::string root() const { return root_.string(); }
  std::string PathOf(const std::string& table) const { return (root_ / "JsonData" / (table + ".json")).string(); }
  // A file of the folder by its relative path ("Configs/TestConfig.json").
  std::string FileOf(const std::string& relative) const { return (root_ / relative).string(); }

  nlohmann::json Read(const std::string& table) const {
    std::ifstream in(PathOf(table));
    return nlohmann::json::parse(in);
  }
  void Write(const std::string& table, const nlohmann::json& rows) const {
    std::ofstream(PathOf(table)) << rows.dump(1);
  }
  void WriteText(const std::string& table, const std::string& text) const { std::ofstream(PathOf(table)) << text; }

 private:
  TempFolder folder_;
  std::filesystem::path root_;
};

}  // namespace testsupport
