#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "core/singleton.h"
#include "data/tables/equipment_tables.h"

namespace Ostrel {

class EquipmentManager : public Singleton<EquipmentManager> {
 public:
  // Runs once the launch preload is done; the equipment manager brings the real work.
  void Init() { ++InitCount; }
  int InitCount = 0;

  // ---- Owned items (defined in data/rewards/equipment_holding.cpp)
  // Owned items in order of creation, saved as "PlayEquipments".
  std::vector<std::shared_ptr<EquipmentData>>& CurPlayerEquipments() { return _equipments; }
  // A new owned item: a deep copy of data with a new GUID at qualityLv,
  // appended, saved, announced with RefreshEquipmentData.
  std::shared_ptr<EquipmentData> GetNewEquipment(const EquipmentData& data, int qualityLv);
  // The owned item with that GUID; null for an empty GUID or one not owned.
  std::shared_ptr<EquipmentData> GetEquipmentByGUID(std::string_view guid) const;
  // A random S-grade table row; null (and an error) when the table has none.
  EquipmentData* GetRandomSEquipment();
  void LoadOwnedEquipments();

 private:
  std::vector<std::shared_ptr<EquipmentData>> _equipments;
  std::vector<EquipmentData*> _sEquipment;

 protected:
  void OnSingletonInit() override { LoadOwnedEquipments(); }
};

}  // namespace Ostrel
