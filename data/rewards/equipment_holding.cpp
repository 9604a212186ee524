// EquipmentManager: the owned list and its save, the starter weapon, feed
// candidates, the S-grade rows for random draws and the general materials.
#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>

#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_data_store.h"
#include "core/kernel/game_entry.h"
#include "core/kernel/game_manager.h"
#include "data/data_manager.h"
#include "data/managers/collection_manager.h"
#include "data/managers/equipment_manager.h"
#include "data/managers/player_data_manager.h"
#include "engine/core/guid.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace Ostrel {

namespace {
// The first two keys hold JSON text of the form {"Data": [...]}. GetNewEquipment spells
// "FirstWeapon" out as a literal, so kFirstWeaponKey cannot be changed alone.
constexpr const char* kOwnedKey = "PlayEquipments";
constexpr const char* kGeneralKey = "GeneralQuality";
constexpr const char* kPreviewKey = "GlobalPreviewGUID";
constexpr const char* kFirstWeaponKey = "FirstWeapon";

// Rewrites the whole list on each call. With nothing owned it still stores an empty "Data" array,
// which LoadOwnedEquipments accepts as a valid record.
void SaveOwned(const std::vector<std::shared_ptr<EquipmentData>>& owned) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& item : owned) list.push_back(*item);
  Store().SetString(kOwnedKey, nlohmann::json{{"Data", std::move(list)}}.dump());
}
}  // namespace

// The preview GUID is made once and then kept in the store. Loading must come before any grant:
// GetNewEquipment saves the list in memory, so a grant made earlier would replace the saved items
// with just the new one.
void EquipmentManager::OnSingletonInit() {
  if (Store().GetString(kPreviewKey).empty()) Store().SetString(kPreviewKey, engine::Guid::NewText());
  LoadOwnedEquipments();
  LoadGeneralQualities();
}

std::string EquipmentManager::GlobalPreviewGUID() const { return Store().GetString(kPreviewKey); }

// InitCount rises on every call, but the starter weapon is given once. Its flag is written last,
// so when the row is missing a later call tries again.
void EquipmentManager::Init() {
  ++InitCount;
  if (Store().GetBool(kFirstWeaponKey, false)) return;
  DataManager& data = *GameEntry::Data();
  auto row = data.GetEquipmentData(EquipmentID::树杈);
  if (!row) {
    engine::log::Error("找不到初始武器树杈,无法发放");
    return;
  }
  auto weapon = GetNewEquipment(*row, 0);
  GameEntry::PlayerData()->SetEquipment(weapon, false);
  Store().SetBool(kFirstWeaponKey, true);
}

// The S-grade rows are collected before the save is read, so random draws work for a player who
// owns nothing. They are pointers to DataManager's rows, not copies, and need those rows to stay
// in place.
void EquipmentManager::LoadOwnedEquipments() {
  DataManager& data = *GameEntry::Data();
  _sEquipment.clear();
  for (EquipmentData& row : data.GetAllEquipmentData())
    if (row.IsSSR == 1) _sEquipment.push_back(&row);

  _equipments.clear();
  const std::string text = Store().GetString(kOwnedKey);
  if (text.empty()) return;
  // With exceptions turned off, broken text parses to a discarded value. That is not an object, so
  // list stays null and the record is reported.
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
    auto g = e.find("GUID");
    if (g == e.end() || !g->is_string() || g->get_ref<const std::string&>().empty()) {
      engine::log::Errorf("已拥有装备{}没有GUID,跳过", item->ID);
      continue;
    }
    // The GUID is set before QualityLv() is called because the item's state is kept under it. Init
    // is then given the quality the item already has.
    item->GUID = g->get<std::string>();
    item->Init(item->GUID, item->QualityLv());
    _equipments.push_back(std::move(item));
  }
}

// Copies the row, so the table entry is not tied to the new item's GUID. The event goes out last,
// when the item is already listed and saved. The returned pointer shares ownership with the list.
std::shared_ptr<EquipmentData> EquipmentManager::GetNewEquipment(const EquipmentData& data, int qualityLv) {
  if (qualityLv == 3)
    if (CollectionManager* collection = GameEntry::Collection())
      collection->CompleteAchievement(CollectionAchievement::获得紫色装备, 1);
  // Init sets this flag only after its own grant, so the starter weapon does not unlock the
  // equipment system; the next item does.
  if (Store().GetBool("FirstWeapon", false))
    if (GameManager* gm = GameEntry::GM()) gm->UnlockSystem(GameSystemID::装备);
  auto item = std::make_shared<EquipmentData>(data);
  item->Init(engine::Guid::NewText(), qualityLv);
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

// Matches by address, not by GUID: data must be the listed object itself, and a copy is reported
// as not found. The erase may free the item, so data must not be used after it.
void EquipmentManager::RemoveEquipment(const EquipmentData& data) {
  auto it = std::find_if(_equipments.begin(), _equipments.end(), [&](const auto& e) { return e.get() == &data; });
  if (it == _equipments.end()) {
    engine::log::Errorf("不存GUID为<color=black>“{}”</color>的<color=red>{}</color>", data.GUID, data.ID);
    return;
  }
  _equipments.erase(it);
  SaveOwned(_equipments);
}

// Takes the exact quality only. Unlike GetCombineEquipments, it also returns locked and equipped
// items.
std::vector<std::shared_ptr<EquipmentData>> EquipmentManager::GetTheSamePartByQuality(int partid, int quality) const {
  std::vector<std::shared_ptr<EquipmentData>> list;
  for (const auto& item : _equipments)
    if (item->PartId == partid && item->QualityLv() == quality) list.push_back(item);
  return list;
}

std::vector<std::shared_ptr<EquipmentData>> EquipmentManager::GetCombineEquipments(const EquipmentData& data) const {
  const int q = data.QualityLv();
  // Leaving a band asks for the same row; inside one, any row of the band's
  // floor (4 from 3, 7 and 8 from 6) or of the same quality.
  const bool sameRow = data.IsColorChange();
  // Quality 4 asks for 3, and 7 or 8 ask for 6; any other quality asks for its own, so 5 needs 5.
  const int need = q == 4 ? 3 : (q == 7 || q == 8) ? 6 : q;
  std::vector<std::shared_ptr<EquipmentData>> list;
  for (const auto& item : _equipments) {
    if (item->IsLocked() || item->IsEquipped() || item->PartId != data.PartId) continue;
    if (sameRow && item->ID != data.ID) continue;
    if (item->QualityLv() == need) list.push_back(item);
  }
  return list;
}

// Tests a range of enum values, so the materials must stay contiguous. A RewardID placed between
// the two ends would be treated as a material too.
bool EquipmentManager::IsGeneralCombineRes(RewardID id) {
  const int v = static_cast<int>(id);
  return v >= static_cast<int>(RewardID::紫色武器通用合成材料) && v <= static_cast<int>(RewardID::红色饰品通用合成材料);
}

void EquipmentManager::LoadGeneralQualities() {
  _generalCombineRes.clear();
  const std::string text = Store().GetString(kGeneralKey);
  if (text.empty()) return;
  const nlohmann::json saved = nlohmann::json::parse(text, nullptr, false);
  const nlohmann::json* list = saved.is_object() ? &saved["Data"] : nullptr;
  if (!list || !list->is_array()) {
    engine::log::Errorf("通用合成材料记录损坏,无法读取:{}", kGeneralKey);
    return;
  }
  for (const auto& e : *list) {
    RewardData r;
    // Conversion throws when a field is missing or has the wrong type. Catching it per entry keeps
    // the remaining materials.
    try {
      r = e.get<RewardData>();
    } catch (const std::exception& ex) {
      engine::log::Errorf("通用合成材料记录有误,跳过:{}", ex.what());
      continue;
    }
    const auto id = ParseId<RewardID>(r.ID);
    if (!id || !IsGeneralCombineRes(*id)) {
      engine::log::Errorf("“{}”不是通用合成材料,跳过", r.ID);
      continue;
    }
    // Entries of one id merge, so the stock always holds one per material.
    auto same = std::find_if(_generalCombineRes.begin(), _generalCombineRes.end(),
                             [&](const RewardData& s) { return s.ID == r.ID; });
    // Two saved entries of 5 and 3 become one of 8. GeneralQualityCount and UseGeneralQuality stop
    // at the first match and depend on this.
    if (same != _generalCombineRes.end()) same->Reward += r.Reward;
    else _generalCombineRes.push_back(std::move(r));
  }
}

void EquipmentManager::SaveGeneralQualities() const {
  nlohmann::json list = nlohmann::json::array();
  for (const RewardData& r : _generalCombineRes) list.push_back(r);
  Store().SetString(kGeneralKey, nlohmann::json{{"Data", std::move(list)}}.dump());
}

// Adds to the existing entry or starts a new one, then saves at once. The id is checked here as
// well, so the stock cannot take in other rewards.
void EquipmentManager::AddGeneralQuality(const RewardData& data) {
  const auto id = ParseId<RewardID>(data.ID);
  if (!id || !IsGeneralCombineRes(*id)) {
    engine::log::Errorf("“{}”不是通用合成材料,无法加入", data.ID);
    return;
  }
  auto same = std::find_if(_generalCombineRes.begin(), _generalCombineRes.end(),
                           [&](const RewardData& s) { return s.ID == data.ID; });
  if (same != _generalCombineRes.end()) same->Reward += data.Reward;
  else _generalCombineRes.push_back(data);
  SaveGeneralQualities();
}

// Returns copies, at most one since ids are merged; changing them leaves the stock as it is.
std::vector<RewardData> EquipmentManager::GetGeneralQualities(RewardID id) const {
  std::vector<RewardData> list;
  const std::string_view name = IdName(id);
  for (const RewardData& r : _generalCombineRes)
    if (r.ID == name) list.push_back(r);
  return list;
}

int EquipmentManager::GeneralQualityCount(RewardID id) const {
  const std::string_view name = IdName(id);
  for (const RewardData& r : _generalCombineRes)
    if (r.ID == name) return std::max(r.Reward, 0);
  return 0;
}

// Stops at zero without reporting a shortfall: using 5 of 3 leaves 0. A caller that needs the full
// count must check GeneralQualityCount first. A used-up entry stays in the list at 0.
void EquipmentManager::UseGeneralQuality(RewardID id, int count) {
  const std::string_view name = IdName(id);
  for (RewardData& r : _generalCombineRes)
    if (r.ID == name) {
      r.Reward = std::max(0, r.Reward - count);
      break;
    }
  SaveGeneralQualities();
}

std::shared_ptr<EquipmentData> EquipmentManager::AddEquipmentTest(EquipmentID equipmentID, int quality) {
  auto row = GameEntry::Data()->GetEquipmentData(equipmentID);
  return row ? GetNewEquipment(*row, quality) : nullptr;
}

// Each row is a full grant, with its own save and event.
void EquipmentManager::AddAllEquipmentTest() {
  for (const EquipmentData& row : GameEntry::Data()->GetAllEquipmentData()) GetNewEquipment(row, row.QualityLv());
}

// Returns a table row, not an owned item; null when there are no S-grade rows. With 5 rows the
// index runs from 0 to 4.
EquipmentData* EquipmentManager::GetRandomSEquipment() {
  if (_sEquipment.empty()) {
    engine::log::Error("没有S级装备可供随机");
    return nullptr;
  }
  return _sEquipment[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(_sEquipment.size())))];
}

}  // namespace Ostrel
