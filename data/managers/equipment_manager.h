#pragma once
// The player's equipment: the owned items, the S-grade rows for random
// draws and the one stock of general combine materials. Every change of
// the list is saved as "PlayEquipments" at once, of the stock as
// "GeneralQuality".
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/singleton.h"
#include "data/tables/equipment_tables.h"
#include "data/tables/reward_tables.h"

namespace Ostrel {

class EquipmentManager : public Singleton<EquipmentManager> {
 public:
  // First launch only, after the launch preload: the starter weapon is
  // granted and put on before the flag is set, so it unlocks nothing.
  void Init();
  int InitCount = 0;

  // ---- Owned items (defined in data/rewards/equipment_holding.cpp)
  // Owned items in order of creation, saved as "PlayEquipments".
  std::vector<std::shared_ptr<EquipmentData>>& CurPlayerEquipments() { return _equipments; }
  // A new owned item: a deep copy of data with a new GUID at qualityLv,
  // appended, saved, announced with RefreshEquipmentData.
  std::shared_ptr<EquipmentData> GetNewEquipment(const EquipmentData& data, int qualityLv);
  // Removes this very record from the owned list (its stored state stays);
  // an error when it is not owned.
  void RemoveEquipment(const EquipmentData& data);
  // The owned item with that GUID; null for an empty GUID or one not owned.
  std::shared_ptr<EquipmentData> GetEquipmentByGUID(std::string_view guid) const;
  std::vector<std::shared_ptr<EquipmentData>> GetTheSamePartByQuality(int partid, int quality) const;
  // Feed candidates for combining data, in list order: unlocked, unworn, of
  // its part, and of the row and quality its quality asks for. data itself
  // is not left out.
  std::vector<std::shared_ptr<EquipmentData>> GetCombineEquipments(const EquipmentData& data) const;
  // A random S-grade table row; null (and an error) when the table has none.
  EquipmentData* GetRandomSEquipment();
  void LoadOwnedEquipments();

  // ---- General combine materials (RewardID 14..25), one entry per id.
  std::vector<RewardData>& CurGeneralCombineRes() { return _generalCombineRes; }
  void AddGeneralQuality(const RewardData& data);
  std::vector<RewardData> GetGeneralQualities(RewardID id) const;
  // The stock of one material (0 when none is held).
  int GeneralQualityCount(RewardID id) const;
  // Spends count units, never below 0.
  void UseGeneralQuality(RewardID id, int count);
  static bool IsGeneralCombineRes(RewardID id);

  // The GUID every preview copy shares; made once.
  std::string GlobalPreviewGUID() const;

  // Developer grants.
  std::shared_ptr<EquipmentData> AddEquipmentTest(EquipmentID equipmentID, int quality);
  void AddAllEquipmentTest();

 private:
  void LoadGeneralQualities();
  void SaveGeneralQualities() const;

  std::vector<std::shared_ptr<EquipmentData>> _equipments;
  std::vector<EquipmentData*> _sEquipment;
  std::vector<RewardData> _generalCombineRes;

 protected:
  void OnSingletonInit() override;
};

}  // namespace Ostrel
