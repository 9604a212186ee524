#pragma once
// The small configuration records shipped as Configs/<Type>.json. A member
// the file leaves out keeps the default below; unknown members are ignored
// here (the data check reports them: kMembers lists the members of each).
#include <array>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Ostrel {

struct GameConfig {
  static constexpr const char* kName = "GameConfig";
  static constexpr std::array<std::string_view, 1> kMembers{"StoreDetailsUrl"};
  // The platform store's details page; the store page of the app adds "?id=" and the app id.
  std::string StoreDetailsUrl = "market://details";
};

struct AssetBundleConfig {
  static constexpr const char* kName = "AssetBundleConfig";
  static constexpr std::array<std::string_view, 1> kMembers{"Assets"};
  std::vector<std::string> Assets;
};

struct TestConfig {
  static constexpr const char* kName = "TestConfig";
  static constexpr std::array<std::string_view, 4> kMembers{"ShowTestButton", "ShowFPS", "ShowConsole", "ShowSkillLog"};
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
