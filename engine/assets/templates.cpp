/*
 * Keeps one registry from name to builder function. Instantiate looks a name up, runs its builder
 * and checks the result. A missing name or a null root is logged and gives null to the caller.
 */
#include "engine/assets/templates.h"

#include <algorithm>
#include <exception>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/string_hash.h"
#include "engine/scene/game_object.h"

namespace engine {
namespace {

using Registry = std::unordered_map<std::string, TemplateBuilder, StringHash, std::equal_to<>>;

// A function-local static, so that registration from static initialisers works.
Registry& R() {
  static Registry r;
  return r;
}

}  // namespace

void Templates::Register(std::string name, TemplateBuilder builder) {
  // An empty function is turned away here, as calling one later would throw
  // std::bad_function_call.
  if (!builder) {
    log::Errorf("template '{}' registered without a builder", name);
    return;
  }
  R().insert_or_assign(std::move(name), std::move(builder));
}

bool Templates::Unregister(std::string_view name) {
  auto it = R().find(name);
  if (it == R().end()) return false;
  R().erase(it);
  return true;
}

bool Templates::Has(std::string_view name) { return R().find(name) != R().end(); }

GameObject* Templates::Instantiate(std::string_view name, GameObject* parent) {
  // Not used once the builder runs: registering there can rehash the map and invalidate it.
  auto it = R().find(name);
  if (it == R().end()) {
    log::Errorf("no template named '{}'", name);
    return nullptr;
  }
  // A copy: the builder may register or instantiate other templates.
  TemplateBuilder builder = it->second;
  GameObject* root = nullptr;
  try {
    root = builder(parent);
  } catch (const std::exception& e) {
    log::Errorf("template '{}' failed to build: {}", name, e.what());
    return nullptr;
  }
  if (!root) {
    log::Errorf("template '{}' built nothing", name);
    return nullptr;
  }
  // Covers a builder that ignored its parent argument; with a null parent the root stays where the
  // builder put it.
  if (parent && root->parent() != parent) root->SetParent(parent, false);
  return root;
}

std::vector<std::string> Templates::Names() {
  std::vector<std::string> names;
  names.reserve(R().size());
  for (const auto& [k, v] : R()) names.push_back(k);
  // The map has no fixed order, so sorting makes the list repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

void Templates::Clear() { R().clear(); }

}  // namespace engine
