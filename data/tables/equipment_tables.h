#pragma once
// Row classes of the configuration tables: equipment and its upgrade rows.
#include <memory>
#include <string>
#include <vector>

#include "ids/equipment_ids.h"
#include "data/tables/row.h"

namespace Ostrel {

// A table row, and (as a deep copy with a GUID) one owned item.
struct EquipmentData : BaseData {
  std::string IconName;
  std::string Name;
  std::vector<std::string> WeaponVFXName;
  std::vector<std::string> SlotName;
  std::vector<std::string> SlotWeaponName;
  std::string BasicAtkClipName;
  std::string RageClipName;
  std::string ArrowName;
  std::vector<std::string> ArrowSlot;
  int WeaponType = 0;
  int PartId = 0;
  int BasicAtkDistance = 0;
  int RageAtkDistance = 0;
  float BasicATK = 0;
  float BasicDef = 0;
  float BasicHp = 0;
  std::vector<float> AtkUp;
  std::vector<float> DefUp;
  std::vector<float> HpUp;
  float BasicCombo = 0;
  float BasicCounter = 0;
  float BasicWeaponCrit = 0;
  float BasicSkillDMG = 0;
  std::vector<float> EquipmentKey;
  std::string RageSkillID;
  std::string GreenSkillID;
  std::string BlueSkillID;
  std::string PurpleSkillID;
  std::string GoldSkillID;
  std::string RedSkillID;
  int IsSSR = 0;
  std::string GUID;
};
// EquipmentKey is never read; GUID is the identity of an owned copy, never in the table.
OSTREL_ROW_OPTIONAL(EquipmentData, "EquipmentKey", "GUID")
OSTREL_ROW(EquipmentData, ID, IconName, Name, WeaponVFXName, SlotName, SlotWeaponName, BasicAtkClipName, RageClipName, ArrowName, ArrowSlot, WeaponType, PartId, BasicAtkDistance, RageAtkDistance, BasicATK, BasicDef, BasicHp, AtkUp, DefUp, HpUp, BasicCombo, BasicCounter, BasicWeaponCrit, BasicSkillDMG, EquipmentKey, RageSkillID, GreenSkillID, BlueSkillID, PurpleSkillID, GoldSkillID, RedSkillID, IsSSR, GUID)

struct EquipmentEvolutionData : BaseData {
  int Count = 0;
};
OSTREL_ROW(EquipmentEvolutionData, ID, Count)

struct EquipmentExtractData : BaseData {
  std::vector<std::string> Equipments;
};
OSTREL_ROW(EquipmentExtractData, ID, Equipments)

struct EquipmentRageSkillData : BaseData {
  std::string Name;
  std::string Des;
  float SkillDMG = 0;
  float DMGUp = 0;
  float Value = 0;
  float ValupUp = 0;
  int IsAOE = 0;

  // Rage damage as a fraction and the special value, by item quality.
  float GetDMG(int quality) const { return (SkillDMG + DMGUp * static_cast<float>(quality)) / 100.0f; }
  float GetSpecialValue(int quality) const { return Value + ValupUp * static_cast<float>(quality); }
};
OSTREL_ROW(EquipmentRageSkillData, ID, Name, Des, SkillDMG, DMGUp, Value, ValupUp, IsAOE)

struct EquipmentUpgradeData : BaseData {
  int Count = 0;
};
OSTREL_ROW(EquipmentUpgradeData, ID, Count)

}  // namespace Ostrel
