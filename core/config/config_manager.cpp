#include "core/config/config_manager.h"

#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/data_folder.h"
#include "engine/core/log.h"

namespace Ostrel {

namespace {

// Parses the record's file; throws with the file (and for bad JSON the line
// and column) in the message, so that one error line tells it all.
nlohmann::json ReadRecord(const std::string& relative) {
  if (!engine::DataFolder::Exists(relative)) throw std::runtime_error("找不到文件 " + relative);
  std::optional<std::string> text = engine::DataFolder::ReadText(relative);
  if (!text) throw std::runtime_error("无法读取文件 " + relative);
  try {
    return nlohmann::json::parse(*text);
  } catch (const nlohmann::json::parse_error& e) {
    const engine::TextPosition at = engine::PositionOfOffset(*text, e.byte > 0 ? e.byte - 1 : 0);
    throw std::runtime_error(relative + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": " +
                             e.what());
  }
}

}  // namespace

template <class T>
void ConfigManager::Load() {
  const std::string relative = std::string("Configs/") + T::kName + ".json";
  try {
    T record = ReadRecord(relative).template get<T>();
    m_Configs[std::type_index(typeid(T))] = std::move(record);
  } catch (const std::exception& e) {
    engine::log::Errorf("配置文件{}加载失败:{}", T::kName, e.what());
  }
}

void ConfigManager::LoadAll() {
  m_Configs.clear();
  std::apply([this](const auto&... records) { (Load<std::decay_t<decltype(records)>>(), ...); }, Config{});
}

void ConfigManager::OnSingletonInit() { LoadAll(); }

}  // namespace Ostrel
