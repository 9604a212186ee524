#pragma once
// Templates are C++ builders registered under their asset name: a builder
// makes its object tree under the given parent and returns the root.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

using TemplateBuilder = std::function<GameObject*(GameObject* parent)>;

class Templates {
 public:
  // Registering a name again replaces its builder (a rebuilt registry in tests).
  static void Register(std::string name, TemplateBuilder builder);
  static bool Unregister(std::string_view name);
  static bool Has(std::string_view name);
  // Builds one object tree under parent (null: the scene root). A missing
  // template, a builder that makes nothing or one that throws logs an error
  // and gives null.
  static GameObject* Instantiate(std::string_view name, GameObject* parent = nullptr);
  static std::vector<std::string> Names();
  static void Clear();
};

}  // namespace engine
