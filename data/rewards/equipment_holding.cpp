// The owned equipment list that granting needs: new items, the saved list
// and the S-grade rows for random draws.
#include <nlohmann/json.hpp>

#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "core/kernel/game_manager.h"
#include "data/data_manager.h"
#include "data/managers/equipment_manager.h"
#include "engine/core/guid.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace Ostrel {

namespace {
constexpr const char* kOwnedKey = "PlayEquipments";
GameDataManager& Store() { return *GameEntry::GameData(); }

void SaveOwned(const std::vector<std::shared_ptr<EquipmentData>>& owned) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& item : owned) list.push_back(*item);
  Store().SetString(kOwnedKey, nlohmann::json{{"Data", std::move(list)}}.dump());
}
}  // namespace

void EquipmentManager::LoadOwnedEquipments() {
  DataManager& data = *GameEntry::Data();
  _sEquipment.clear();
  for (EquipmentData& row : data.GetAllEquipmentData())
    if (row.IsSSR == 1) _sEquipment.push_back(&row);

  _equipments.clear();
  const std::string text = Store().GetString(kOwnedKey);
  if (text.empty()) return;
  const nlohmann::json saved = nlohmann::json::parse(text, nullptr, false);
  const nlohmann::json* list = saved.is_object() ? &saved["Data"] : nullptr;
  if (!list || !list->is_array()) {
    engine::log::Errorf("已拥有装备记录损坏,无法读取:{}", kOwnedKey);
    return;
  }
  // Only identity comes from the save: each item is the current row with
  // its GUID; its state stays under the GUID's keys.
  for (const auto& e : *list) {
    if (!e.is_object() || !e.contains("ID") || !e["ID"].is_string()) continue;
    auto item = data.GetEquipmentData(e["ID"].get<std::string>());
    if (!item) continue;
    if (auto g = e.find("GUID"); g != e.end() && g->is_string()) item->GUID = g->get<std::string>();
    _equipments.push_back(std::move(item));
  }
}

std::shared_ptr<EquipmentData> EquipmentManager::GetNewEquipment(const EquipmentData& data, int qualityLv) {
  if (Store().GetBool("FirstWeapon", false))
    if (GameManager* gm = GameEntry::GM()) gm->UnlockSystem(GameSystemID::装备);
  auto item = std::make_shared<EquipmentData>(data);
  item->GUID = engine::Guid::NewText();
  Store().SetInt("EquipmentQuality" + item->GUID, qualityLv);
  _equipments.push_back(item);
  SaveOwned(_equipments);
  EventManager::Send(EventID::RefreshEquipmentData, MakeEventArgs(item));
  return item;
}

std::shared_ptr<EquipmentData> EquipmentManager::GetEquipmentByGUID(std::string_view guid) const {
  if (guid.empty()) return nullptr;
  for (const auto& item : _equipments)
    if (item->GUID == guid) return item;
  return nullptr;
}

EquipmentData* EquipmentManager::GetRandomSEquipment() {
  if (_sEquipment.empty()) {
    engine::log::Error("没有S级装备可供随机");
    return nullptr;
  }
  return _sEquipment[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(_sEquipment.size())))];
}

}  // namespace Ostrel
