/*
 * Fills the configuration records from parsed JSON; the library calls these overloads when a
 * record is requested with get<T>().
 */
#include "core/config/config_records.h"

#include <nlohmann/json.hpp>

namespace Ostrel {

namespace {

void RequireObject(const nlohmann::json& j) {
  // find() on a non-object simply reports nothing found, so without this check a file holding an
  // array would load as all defaults.
  if (!j.is_object()) throw nlohmann::json::type_error::create(302, "the record must be a JSON object", &j);
}

template <class T>
void Optional(const nlohmann::json& j, const char* name, T& field) {
  auto it = j.find(name);
  // An explicit null counts as absent and leaves the default.
  if (it == j.end() || it->is_null()) return;
  try {
    it->get_to(field);
  } catch (const nlohmann::json::type_error&) {
    // Thrown anew so the message names the member.
    throw nlohmann::json::type_error::create(302, std::string("member ") + name + " has the wrong type", &j);
  }
}

}  // namespace

void from_json(const nlohmann::json& j, GameConfig& c) {
  RequireObject(j);
  Optional(j, "StoreDetailsUrl", c.StoreDetailsUrl);
}

void from_json(const nlohmann::json& j, AssetBundleConfig& c) {
  RequireObject(j);
  Optional(j, "Assets", c.Assets);
}

void from_json(const nlohmann::json& j, TestConfig& c) {
  RequireObject(j);
  Optional(j, "ShowTestButton", c.ShowTestButton);
  Optional(j, "ShowFPS", c.ShowFPS);
  Optional(j, "ShowConsole", c.ShowConsole);
  Optional(j, "ShowSkillLog", c.ShowSkillLog);
}

}  // namespace Ostrel
