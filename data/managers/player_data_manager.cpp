/*
 * Keeps what the hero wears in the key-value store, and uses the items' own operations to move
 * their share on the attribute sheet. Slots are not cached: each getter reads the store again, so
 * a list held across an unload is stale. A typical change reads Power, takes the old occupant off,
 * puts the new one on, writes the slot, then sends ChangePower with both readings. Slot text and
 * sheet are separate states, so a caller that writes a slot directly leaves the sheet as it was.
 * DefaultSkills turns the same loadout into a fight's starting skills.
 */
#include "data/managers/player_data_manager.h"

#include <nlohmann/json.hpp>

#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_data_store.h"
#include "core/kernel/game_entry.h"
#include "core/kernel/game_manager.h"
#include "data/data_manager.h"
#include "data/managers/equipment_manager.h"
#include "data/managers/skill_manager.h"
#include "data/tables/artifact_tables.h"
#include "data/tables/equipment_tables.h"
#include "data/tables/pet_tables.h"
#include "data/tables/traveler_tables.h"
#include "engine/core/log.h"

namespace Ostrel {

namespace {

constexpr const char* kPetsKey = "PetsInEquipped";
constexpr const char* kArtifactsKey = "ArtifactsInEquipped";
constexpr const char* kMainArtifactKey = "MainArtifact";
constexpr const char* kTravelerKey = "CurTravelerId";
constexpr int kUltimateSkills = 5;

// The enum value is the index into kGearKeys, so GearSlot and that array must keep the same order;
// reordering one would read a saved weapon from another slot's key.
std::string_view GearKey(GearSlot slot) { return PlayerDataManager::kGearKeys[static_cast<std::size_t>(slot)]; }

// Sends even when both readings are equal, so listeners must accept a change of zero.
void SendPower(float before, float after) { EventManager::Send(EventID::ChangePower, MakeEventArgs(before, after)); }
void SendChangeEquip(const PlayerDataManager::EquipmentPtr& item) {
  EventManager::Send(EventID::ChangeEquip, MakeEventArgs(item));
}

// Guards an index before it subscripts a slot vector: 0, 1 and 2 pass, while -1 and 3 are logged
// and refused.
bool ValidIndex(int index, std::string_view what) {
  if (index >= 0 && index < kCompanionSlotCount) return true;
  engine::log::Errorf("{}槽位{}不存在(0..{})", what, index, kCompanionSlotCount - 1);
  return false;
}

// Slot lists are saved as whole records in a list record; a slot is its
// row by ID, an empty or unknown ID an empty slot.
template <class Row>
std::vector<Row*> ReadSlots(const char* key, Row* (DataManager::*lookup)(std::string_view)) {
  std::vector<Row*> slots(kCompanionSlotCount, nullptr);
  // Empty text gives three null slots without a log line; only text that is broken or has the
  // wrong shape is logged.
  const std::string text = Store().GetString(key);
  if (text.empty()) return slots;
  // The false turns parse exceptions off: broken text gives a discarded value, which is not an
  // object and so ends in the error branch below.
  const nlohmann::json saved = nlohmann::json::parse(text, nullptr, false);
  // contains has to come before the subscript, because saved is const and a const json may not be
  // indexed with a key it lacks.
  const nlohmann::json* list = saved.is_object() && saved.contains("Data") ? &saved["Data"] : nullptr;
  if (!list || !list->is_array()) {
    engine::log::Errorf("{}记录损坏,按空槽位读取", key);
    return slots;
  }
  DataManager& data = *GameEntry::Data();
  // Bounded by both lengths: a saved list of two leaves the last slot null, and entries past the
  // third are ignored.
  for (std::size_t i = 0; i < slots.size() && i < list->size(); ++i) {
    const nlohmann::json& e = (*list)[i];
    if (!e.is_object()) continue;
    auto id = e.find("ID");
    // Only the ID is taken from the saved record. The row comes from the table, so the other saved
    // fields are not read back.
    if (id == e.end() || !id->is_string() || id->get_ref<const std::string&>().empty()) continue;
    slots[i] = (data.*lookup)(id->get_ref<const std::string&>());
  }
  return slots;
}

// Writes exactly three entries whatever the length of slots: missing ones become null and extra
// ones are dropped. A position in the list is the slot index, so nulls must be written too;
// skipping them would move a pet saved in slot 1 to slot 0 on the next read.
template <class Row>
void WriteSlots(const char* key, const std::vector<Row*>& slots) {
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0; i < kCompanionSlotCount; ++i) {
    Row* row = i < static_cast<int>(slots.size()) ? slots[static_cast<std::size_t>(i)] : nullptr;
    if (row) list.push_back(*row);
    else list.push_back(nullptr);
  }
  Store().SetString(key, nlohmann::json{{"Data", std::move(list)}}.dump());
}

// Empties every slot that holds id; whether one did.
template <class Row>
bool EmptySlotsOf(std::vector<Row*>& slots, const std::string& id) {
  // Goes through the whole list instead of stopping at the first match, so an ID saved twice
  // leaves no second entry behind.
  bool found = false;
  for (Row*& row : slots)
    if (row && row->ID == id) {
      row = nullptr;
      found = true;
    }
  return found;
}

// The taken-off item hands the higher level to the one put on: when old is
// at least as high, the two swap stage and level.
void ExchangeLevels(const EquipmentData& old, const EquipmentData& item) {
  // With old at level 30 and item at 12, item ends at 30 and old at 12. With old at 12 and item at
  // 30 the method returns here and both keep their own.
  if (old.CurLevel() < item.CurLevel()) return;
  const int state = old.State(), level = old.StateLevel();
  old.SetState(item.State());
  old.SetStateLevel(item.StateLevel());
  item.SetState(state);
  item.SetStateLevel(level);
}

}  // namespace

void PlayerDataManager::OnSingletonInit() { LoadingDataOnInit(); }

void PlayerDataManager::LoadingDataOnInit() {
  DataManager* data = GameEntry::Data();
  // The rows must be loaded before the lookups below, as the shortcuts point into the sheet. Code
  // that loads the sheet again has to repeat the lookups too.
  sheet_.Load(data->GetAllAttributeData());
  using A = AttributeID;
  BasicHpData = sheet_.Find(A::生命);
  BasicDefData = sheet_.Find(A::防御);
  BasicAtkData = sheet_.Find(A::攻击力);
  PCTHpData = sheet_.Find(A::生命值百分比);
  PCTAtkData = sheet_.Find(A::攻击力百分比);
  PCTDefData = sheet_.Find(A::防御百分比);
  GlobalHpData = sheet_.Find(A::全局生命值百分比);
  GlobalAtkData = sheet_.Find(A::全局攻击力百分比);
  GlobalDefData = sheet_.Find(A::全局防御百分比);
  BasicWeaponCritData = sheet_.Find(A::武器暴击率);
  BasicComboData = sheet_.Find(A::连击率);
  BasicCounterData = sheet_.Find(A::反击率);
  BasicSkillDMGData = sheet_.Find(A::技能伤害);
}

// ------------------------------------------------------------------ gear

std::string PlayerDataManager::GearGUID(GearSlot slot) const { return Store().GetString(GearKey(slot)); }

void PlayerDataManager::SetGearGUID(GearSlot slot, std::string_view guid) { Store().SetString(GearKey(slot), guid); }

PlayerDataManager::EquipmentPtr PlayerDataManager::GearData(GearSlot slot) const {
  const std::string guid = GearGUID(slot);
  EquipmentManager* equipment = GameEntry::Equipment();
  if (guid.empty() || !equipment) return nullptr;
  return equipment->GetEquipmentByGUID(guid);
}

std::vector<PlayerDataManager::EquipmentPtr> PlayerDataManager::EquipmentDatas() const {
  std::vector<EquipmentPtr> worn;
  for (int i = 0; i < kGearSlotCount; ++i) {
    const auto slot = static_cast<GearSlot>(i);
    // GearData gives null for an empty slot as well as for an unknown GUID, so empty slots are
    // passed over first and only the other case is logged.
    if (GearGUID(slot).empty()) continue;
    if (EquipmentPtr item = GearData(slot)) worn.push_back(std::move(item));
    else engine::log::Warningf("{}中的装备{}不存在", GearKey(slot), GearGUID(slot));
  }
  return worn;
}

bool PlayerDataManager::SetEquipment(const EquipmentPtr& equipmentData, bool needShowPowerUI) {
  EquipmentManager* equipment = GameEntry::Equipment();
  // Looked up again by GUID, so the rest of the method works on the object the manager returns and
  // not on whatever the caller passed.
  EquipmentPtr item = equipmentData && equipment ? equipment->GetEquipmentByGUID(equipmentData->GUID) : nullptr;
  if (!item) {
    engine::log::Errorf("装备{}不在已拥有的装备中,无法穿戴", equipmentData ? equipmentData->GUID : std::string());
    return false;
  }
  // Checks all six slots before anything changes, since the same item put on twice would add its
  // share twice.
  for (int i = 0; i < kGearSlotCount; ++i)
    if (GearGUID(static_cast<GearSlot>(i)) == item->GUID) {
      engine::log::Warningf("装备{}已穿戴在{}", item->GUID, GearKey(static_cast<GearSlot>(i)));
      return false;
    }
  GearSlot slot;
  switch (item->PartId) {
    case EquipmentData::kWeapon: slot = GearSlot::Weapon; break;
    case EquipmentData::kCloth: slot = GearSlot::Cloth; break;
    case EquipmentData::kRing:
    case EquipmentData::kJewelry: {
      const bool ring = item->PartId == EquipmentData::kRing;
      const GearSlot first = ring ? GearSlot::Ring1 : GearSlot::Jewelry1;
      const GearSlot second = ring ? GearSlot::Ring2 : GearSlot::Jewelry2;
      // The item, not the GUID, decides whether a slot is taken, so a slot that names an item not
      // owned counts as empty and may be overwritten.
      const EquipmentPtr a = GearData(first), b = GearData(second);
      if (a && b) {
        // Slot 2 goes only when slot 1's item is at least as good in every way.
        const bool keepFirst = a->IsSSR >= b->IsSSR && a->QualityLv() >= b->QualityLv() && a->Power() > b->Power();
        // With equal SSR flags and quality, powers of 500 and 400 send the new item to slot 2,
        // while 400 and 400 send it to slot 1, as the power test is strict. If slot 1 has the
        // lower quality, it is replaced whatever its power.
        slot = keepFirst ? second : first;
      } else {
        slot = a ? second : first;
      }
      break;
    }
    default: engine::log::Errorf("装备{}的部位{}没有槽位", item->ID, item->PartId); return false;
  }

  // Read before the old item comes off, so the event covers the whole swap and not just the new
  // item's gain.
  const float before = Power();
  if (EquipmentPtr old = GearData(slot)) {
    // The old item leaves the sheet while it still has its own level, and the new one goes on
    // below with the level it was handed. Swapping levels first would take off a different share
    // from the one that was added.
    UnloadEquipment(old, false);
    ExchangeLevels(*old, *item);
  }
  // Replaces the old GUID, which UnloadEquipment leaves in the slot when called with false.
  SetGearGUID(slot, item->GUID);
  item->DoEquip();
  if (needShowPowerUI) SendPower(before, Power());
  // A swap sends ChangeEquip twice, for the old item inside UnloadEquipment and for the new one
  // here. needShowPowerUI holds back only ChangePower.
  SendChangeEquip(item);

  // Runs after the slot is written, so the item just put on is counted. It looks at stored GUIDs
  // only, and asks on each successful call that ends with all six set.
  bool full = true;
  for (int i = 0; i < kGearSlotCount && full; ++i) full = !GearGUID(static_cast<GearSlot>(i)).empty();
  if (full)
    if (GameManager* gm = GameEntry::GM()) gm->ShowReview(1);
  return true;
}

void PlayerDataManager::UnloadEquipment(const EquipmentPtr& equipmentData, bool needSendEvent) {
  if (!equipmentData) return;
  EquipmentPtr item = equipmentData;
  if (needSendEvent) {
    int found = -1;
    // An empty slot reads as an empty string, so an item without a GUID would match it if that
    // case were not ruled out.
    for (int i = 0; i < kGearSlotCount && found < 0; ++i)
      if (!equipmentData->GUID.empty() && GearGUID(static_cast<GearSlot>(i)) == equipmentData->GUID) found = i;
    if (found < 0) {
      engine::log::Warningf("装备{}没有穿戴,无法卸下", equipmentData->GUID);
      return;
    }
    const auto slot = static_cast<GearSlot>(found);
    // Has to be read before the GUID is cleared on the next line, since GearData finds the item
    // through the slot.
    if (EquipmentPtr owned = GearData(slot)) item = owned;
    SetGearGUID(slot, "");
    // Clearing the slot text does not touch the sheet, so this still reads the power with the item
    // on.
    const float before = Power();
    item->DoUnEquip();
    SendPower(before, Power());
  } else {
    item->DoUnEquip();
  }
  SendChangeEquip(item);
}

// ------------------------------------------------------- pets and artifacts

std::vector<PetData*> PlayerDataManager::PetDatas() const {
  return ReadSlots<PetData>(kPetsKey,
                            static_cast<PetData* (DataManager::*)(std::string_view)>(&DataManager::GetPetData));
}

void PlayerDataManager::SetPetDatas(const std::vector<PetData*>& slots) { WriteSlots(kPetsKey, slots); }

std::vector<ArtifactData*> PlayerDataManager::ArtifactDatas() const {
  return ReadSlots<ArtifactData>(
      kArtifactsKey, static_cast<ArtifactData* (DataManager::*)(std::string_view)>(&DataManager::GetArtifactData));
}

void PlayerDataManager::SetArtifactDatas(const std::vector<ArtifactData*>& slots) { WriteSlots(kArtifactsKey, slots); }

// With slots A, B, empty, moving B to index 0 first withdraws A, then takes B out of slot 1, then
// writes B, empty, empty. All refusals come before the first change.
bool PlayerDataManager::SetPet(PetData* data, int index) {
  if (!ValidIndex(index, "宠物")) return false;
  if (!data || !data->IsGet()) {
    engine::log::Warningf("宠物{}未拥有,无法上阵", data ? data->ID : std::string());
    return false;
  }
  const float before = Power();
  const std::vector<PetData*> current = PetDatas();
  PetData* occupant = current[static_cast<std::size_t>(index)];
  // The false keeps the inner call quiet, so the whole move ends in one ChangePower.
  if (occupant) UnloadPet(occupant, false);
  // Read again because UnloadPet has rewritten the store; saving the older list would bring the
  // withdrawn pet back.
  std::vector<PetData*> slots = PetDatas();
  // Either sign is enough: the flag may be set with no slot naming the pet, or a slot may name it
  // with the flag clear. EmptySlotsOf changes only the local list, and UnloadPet writes the store,
  // so slots is read once more.
  if (data->IsEquipped() || EmptySlotsOf(slots, data->ID)) {
    UnloadPet(data, false);
    slots = PetDatas();
  }
  // Comes before SetPetDatas because the row is saved whole, in the state it has at that moment.
  data->DoEquip();
  slots[static_cast<std::size_t>(index)] = data;
  SetPetDatas(slots);
  SendPower(before, Power());
  return true;
}

void PlayerDataManager::UnloadPet(PetData* data, bool needShowPower) {
  if (!data) return;
  const float before = Power();
  std::vector<PetData*> slots = PetDatas();
  // The result is ignored: the pet is taken out of use even when no slot names it.
  EmptySlotsOf(slots, data->ID);
  data->DoUnEquip();
  SetPetDatas(slots);
  if (needShowPower) SendPower(before, Power());
}

void PlayerDataManager::UnloadPet(int index) {
  if (!ValidIndex(index, "宠物")) return;
  std::vector<PetData*> slots = PetDatas();
  // Held in its own variable, as EmptySlotsOf sets the slot to null before DoUnEquip is called on
  // the pet.
  PetData* occupant = slots[static_cast<std::size_t>(index)];
  if (!occupant) return;
  const float before = Power();
  // A pet counts once however many slots name it.
  EmptySlotsOf(slots, occupant->ID);
  occupant->DoUnEquip();
  SetPetDatas(slots);
  SendPower(before, Power());
}

// Follows SetPet step by step, but switches the artifact with SetIsEquipped. Choosing the slot it
// already holds takes it off and puts it back.
bool PlayerDataManager::SetArtifact(ArtifactData* data, int index) {
  if (!ValidIndex(index, "神器")) return false;
  if (!data || !data->IsGet()) {
    engine::log::Warningf("神器{}未解锁,无法装备", data ? data->ID : std::string());
    return false;
  }
  const float before = Power();
  const std::vector<ArtifactData*> current = ArtifactDatas();
  ArtifactData* occupant = current[static_cast<std::size_t>(index)];
  if (occupant) UnloadArtifact(occupant, false);
  std::vector<ArtifactData*> slots = ArtifactDatas();
  if (data->IsEquipped() || EmptySlotsOf(slots, data->ID)) {
    UnloadArtifact(data, false);
    slots = ArtifactDatas();
  }
  data->SetIsEquipped(true);
  slots[static_cast<std::size_t>(index)] = data;
  SetArtifactDatas(slots);
  SendPower(before, Power());
  return true;
}

void PlayerDataManager::UnloadArtifact(ArtifactData* data, bool needShowPower) {
  if (!data) return;
  const float before = Power();
  std::vector<ArtifactData*> slots = ArtifactDatas();
  EmptySlotsOf(slots, data->ID);
  data->SetIsEquipped(false);
  SetArtifactDatas(slots);
  if (needShowPower) SendPower(before, Power());
}

void PlayerDataManager::UnloadArtifact(int index) {
  if (!ValidIndex(index, "神器")) return;
  std::vector<ArtifactData*> slots = ArtifactDatas();
  ArtifactData* occupant = slots[static_cast<std::size_t>(index)];
  // An empty slot ends here, so nothing is written and no event goes out.
  if (!occupant) return;
  const float before = Power();
  EmptySlotsOf(slots, occupant->ID);
  occupant->SetIsEquipped(false);
  SetArtifactDatas(slots);
  SendPower(before, Power());
}

// ------------------------------------------------- main artifact, traveler

std::string PlayerDataManager::MainArtifactId() const { return Store().GetString(kMainArtifactKey); }
void PlayerDataManager::SetMainArtifactId(std::string_view id) { Store().SetString(kMainArtifactKey, id); }

ArtifactData* PlayerDataManager::MainArtifact() const {
  const std::string id = MainArtifactId();
  return id.empty() ? nullptr : GameEntry::Data()->GetArtifactData(std::string_view(id));
}

std::string PlayerDataManager::TravelerId() const { return Store().GetString(kTravelerKey); }
void PlayerDataManager::SetTravelerId(std::string_view id) { Store().SetString(kTravelerKey, id); }

TravelerData* PlayerDataManager::CurTraveler() const {
  const std::string id = TravelerId();
  return id.empty() ? nullptr : GameEntry::Data()->GetTravelerData(std::string_view(id));
}

bool PlayerDataManager::SetMainArtifact(ArtifactData* data) {
  // Ownership is tested on the table's row for this ID, and that same row is put into use,
  // whichever object the caller holds.
  ArtifactData* row = data ? GameEntry::Data()->GetArtifactData(std::string_view(data->ID)) : nullptr;
  if (!row || !row->IsGet()) {
    engine::log::Warningf("神器{}未解锁,无法出战", data ? data->ID : std::string());
    return false;
  }
  const float before = Power();
  // Needs the old ID, so it runs before SetMainArtifactId. Choosing the current main artifact
  // again takes it out of use first, which keeps its share from being added twice.
  if (ArtifactData* main = MainArtifact()) main->DoUnUse();
  SetMainArtifactId(row->ID);
  row->DoUse();
  EventManager::Send(EventID::RefreshArtifact);
  SendPower(before, Power());
  return true;
}

void PlayerDataManager::UnloadMainArtifact() {
  const float before = Power();
  // The row is found through the stored ID, so it is taken out of use before the ID is cleared.
  // With no main artifact set, both events are still sent.
  if (ArtifactData* main = MainArtifact()) main->DoUnUse();
  SetMainArtifactId("");
  EventManager::Send(EventID::RefreshArtifact);
  SendPower(before, Power());
}

bool PlayerDataManager::SetTraveler(TravelerData* data) {
  TravelerData* row = data ? GameEntry::Data()->GetTravelerData(std::string_view(data->ID)) : nullptr;
  if (!row || !row->HasGet()) {
    engine::log::Warningf("冒险者{}未拥有,无法使用", data ? data->ID : std::string());
    return false;
  }
  const float before = Power();
  // Both traveler calls get false, and this method sends the single ChangePower itself.
  if (TravelerData* cur = CurTraveler()) cur->DoUnUseTraveler(false);
  SetTravelerId(row->ID);
  row->DoUseTraveler(false);
  SendPower(before, Power());
  return true;
}

void PlayerDataManager::UnloadTraveler() {
  // Passes true where SetTraveler and RefreshTravelerPower pass false and send ChangePower
  // themselves; this method sends none of its own.
  if (TravelerData* cur = CurTraveler()) cur->DoUnUseTraveler(true);
  SetTravelerId("");
}

void PlayerDataManager::RefreshTravelerPower(const std::function<void()>& action) {
  TravelerData* cur = CurTraveler();
  if (!cur) {
    if (action) action();
    return;
  }
  const float before = Power();
  // The share comes off with the old values, action changes them, and the share goes back with the
  // new ones. If action raised it from 100 to 120, running it first would take off 120 where 100
  // had been added. cur is fetched once, so action must not switch the traveler in use.
  cur->DoUnUseTraveler(false);
  if (action) action();
  cur->DoUseTraveler(false);
  SendPower(before, Power());
}

// ------------------------------------------------------------ fight skills

PlayerDataManager::SkillList PlayerDataManager::DefaultSkills() {
  SkillList skills;
  auto add = [&skills](std::shared_ptr<SkillData> s) {
    if (s) skills.push_back(std::move(s));
  };
  for (const EquipmentPtr& item : EquipmentDatas())
    for (auto& s : item->Skills()) add(std::move(s));
  for (PetData* pet : PetDatas())
    if (pet && !pet->ID.empty()) add(pet->Skill());
  // Without a skill manager the artifacts add nothing, but the other sources still count.
  SkillManager* catalogue = GameEntry::Skill();
  if (catalogue) {
    for (ArtifactData* artifact : ArtifactDatas()) {
      if (!artifact || artifact->ID.empty()) continue;
      add(catalogue->GetSkillData(artifact->SkillId));
      // The number is appended to the ID: an UltimateId of U asks for U1 to U5, and add drops a
      // null result.
      for (int k = 1; k <= kUltimateSkills; ++k) add(catalogue->GetSkillData(artifact->UltimateId + std::to_string(k)));
    }
  }
  if (TravelerData* traveler = CurTraveler()) {
    // Has to run before the traveler's skills are read below, so that the copies are made from
    // skills it has already changed.
    traveler->ApplySlotSkills(true);
    // A fight's own copies: what it does to them stays in it.
    for (const auto& s : traveler->CurTravelerSkills())
      if (s) add(s->Clone());
  }
  return skills;
}

}  // namespace Ostrel
