#pragma once
// Drivers of the equipment, pet and traveler records without their screens,
// run from the developer console. After each command the readout fields
// hold the record's current values. They write the player's real saved
// state through the records' own operations.
#include <memory>
#include <string>
#include <vector>

#include "data/tables/equipment_tables.h"
#include "data/tables/pet_tables.h"
#include "data/tables/reward_tables.h"
#include "ids/equipment_ids.h"
#include "ids/pet_ids.h"
#include "ids/reward_ids.h"
#include "ids/traveler_ids.h"

namespace Ostrel {

class DevCommands;
struct TravelerData;

class EquipmentTest {
 public:
  static constexpr std::string_view kGuidKey = "testGuid";

  EquipmentID ID = EquipmentID::None;
  std::shared_ptr<EquipmentData> Data;
  int power = 0;
  int quality = 0;
  int level = 0;
  int maxlevel = 0;
  int upgraderes = 0, usedupgraderes = 0;
  int evolutionRes = 0, usedevolutionRes = 0;
  int oneclickupgraderes = 0;
  float atk = 0, def = 0, hp = 0, combo = 0, counter = 0, weaponcrit = 0, skilldmg = 0;
  bool ismaxlevel = false;
  bool ismaxquality = false;
  int curgeneralcombineresid = 0;
  RewardData usedcombineRes;
  RewardData usedcombineequip;

  static std::string guid();
  static void set_guid(const std::string& value);

  // What the component does at its first frame: binds a copy of row ID to
  // the kept test GUID (a new one when none is kept). False without a row.
  bool Start();
  void LevelUp();
  void OnClickUp();
  void StateUp();
  void QualityDown();
  void Reset();
  bool New();
  static void DoEquipment(EquipmentID id);

  void Refresh();
  std::string Readout() const;

 private:
  bool Bind(bool newGuid);
};

class PetTest {
 public:
  ::Ostrel::PetID PetID = ::Ostrel::PetID::None;
  ::Ostrel::PetData* PetData = nullptr;
  int usedselfcount = 0, usedpetcookiecount = 0, needselfcount = 0, needpetcookiecount = 0;
  int addatk = 0, addhp = 0, adddef = 0;
  int selfcount = 0, petcookiecount = 0;
  int curatk = 0, curhp = 0, curdef = 0, level = 0;
  std::vector<CultivationData> curcultivations, tempcultivations;

  static bool DoSetPet(::Ostrel::PetID id, int index);
  static void DoUnloadPet(int index);
  static void SetSuperPet(::Ostrel::PetID id);
  void TestPet();
  void DoLevelUp();
  void DoOnClickLevelUp();
  void ResetPet();
  void GetCultivation();
  void SetCultivation();
  void LockCultivation(CultivationData data, const std::string& guid);
  void UnlockCultivation(CultivationData data, const std::string& guid);

  void Refresh();
  std::string Readout() const;

 private:
  // Logs and says no when no pet is under test.
  bool HasPet() const;
};

class TravlerTest {
 public:
  ::Ostrel::TravelerID TravelerID = ::Ostrel::TravelerID::None;
  ::Ostrel::TravelerData* TravelerData = nullptr;

  void SetTravel();
  static void UnloadTravel();
  void UpdateTravel();
  void UpdateStar();
};

// The console commands of the three drivers (one of each kind, kept for
// the session): "EquipmentTest.ID <row>", "EquipmentTest.LevelUp", ...
void AddTestBehaviourCommands(DevCommands& commands);

}  // namespace Ostrel
