#pragma once
// Loads every configuration record once, at creation, and hands them out by
// type. A record whose file is missing or malformed is logged and absent;
// the others load regardless.
#include <any>
#include <typeindex>
#include <unordered_map>

#include "core/config/config_records.h"
#include "core/singleton.h"

namespace Ostrel {

class ConfigManager : public Singleton<ConfigManager> {
 public:
  // The loaded record, or null when it did not load.
  template <class T>
  const T* GetConfig() const {
    auto it = m_Configs.find(std::type_index(typeid(T)));
    return it == m_Configs.end() ? nullptr : std::any_cast<T>(&it->second);
  }

  // Reads every record of Config again from the data folder.
  void LoadAll();

 protected:
  void OnSingletonInit() override;

 private:
  template <class T>
  void Load();

  std::unordered_map<std::type_index, std::any> m_Configs;
};

}  // namespace Ostrel
