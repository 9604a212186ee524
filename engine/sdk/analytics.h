#pragma once
// Analytics of the publisher SDK stand-in: every event is appended as one
// JSON line to analytics.jsonl in the save folder.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::sdk {

class SDKBundle {
 public:
  // The level totals the publisher collects at start-up.
  static void LevelTotalEvent();
  // A custom event with its name and parameter values.
  static void TrackCustomEvent(std::string_view name, const std::vector<nlohmann::json>& values = {});

  // The file the lines go to; empty: <save folder>/analytics.jsonl.
  static void SetLogPath(std::string path);
  static std::string LogPath();

  // The latest events, newest last (at most 256), for tests and the developer panel.
  struct Record {
    std::string kind;  // "level_total" or "custom"
    std::string name;
    nlohmann::json values;
  };
  static const std::vector<Record>& Recent();
  static void Reset();

 private:
  static void Append(Record record);
};

}  // namespace engine::sdk
