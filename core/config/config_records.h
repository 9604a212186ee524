#pragma once
// The small configuration records shipped as Configs/<Type>.json. A member
// the file leaves out keeps the default below; unknown members are ignored.
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Ostrel {

struct GameConfig {
  static constexpr const char* kName = "GameConfig";
  // The platform store's details page; the store page of the app adds "?id=" and the app id.
  std::string StoreDetailsUrl = "market://details";
};

struct AssetBundleConfig {
  static constexpr const char* kName = "AssetBundleConfig";
  std::vector<std::string> Assets;
};

struct TestConfig {
  static constexpr const char* kName = "TestConfig";
  bool ShowTestButton = true;
  bool ShowFPS = false;
  bool ShowConsole = false;
  bool ShowSkillLog = true;
};

// Every record type, in load order.
using Config = std::tuple<GameConfig, AssetBundleConfig, TestConfig>;

// Throw nlohmann::json exceptions on a member of the wrong type or a file
// that is not an object.
void from_json(const nlohmann::json& j, GameConfig& c);
void from_json(const nlohmann::json& j, AssetBundleConfig& c);
void from_json(const nlohmann::json& j, TestConfig& c);

}  // namespace Ostrel
