#pragma once
// Row classes of the configuration tables: equipment and its upgrade rows.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ids/equipment_ids.h"
#include "data/tables/row.h"

namespace Ostrel {

struct SkillData;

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

  // Parts (PartId).
  static constexpr int kWeapon = 1;
  static constexpr int kCloth = 2;
  static constexpr int kRing = 3;
  static constexpr int kJewelry = 4;
  // The stat factor of each quality and the power factor of each stage (State - 1).
  static constexpr std::array<float, 15> QualityBonus{1, 1.5f, 2, 2.5f, 3, 3.5f, 5, 6, 7, 8, 10, 11, 12, 13, 15};
  static constexpr std::array<float, 15> PowerBonus{1,    1.02f, 1.1f, 1.2f, 1.2f, 1.2f, 1.4f, 1.4f,
                                                    1.4f, 1.4f,  1.6f, 1.6f, 1.6f, 1.6f, 1.6f};

  // ---- The owned item (defined in data/records/equipment_record.cpp). Its
  // state lives in the store under keys of the GUID and is read on each call.
  EquipmentID GetEquipmentID() const { return ParseIdOr<EquipmentID>(ID); }
  // 0..14; an S-grade row starts at 3.
  int QualityLv() const;
  void SetQualityLv(int value) const;
  // The stage 1..10 and the level inside it 0..10.
  int State() const;
  void SetState(int value) const;
  int StateLevel() const;
  void SetStateLevel(int value) const;
  bool IsLocked() const;
  void SetIsLocked(bool value) const;
  bool IsEquipped() const;
  void SetIsEquipped(bool value) const;
  // 1 for a new item, 100 at most.
  int CurLevel() const { return State() * 10 + StateLevel() - 10; }
  int CurMaxLevel() const { return State() * 10; }

  float CurAtk() const;
  float CurDef() const;
  float CurHp() const;
  float CurCombo() const;
  float CurCounter() const;
  float CurWeaponCrit() const;
  float CurSkillDMG() const;
  // The item's stats weighted by its stage, plus the power of its unlocked quality skills.
  double Power() const;

  // Copies of the rage skill (when set) and of the unlocked quality skills.
  std::vector<std::shared_ptr<SkillData>> Skills() const;
  // Calls action with a copy of each unlocked quality skill the catalogue
  // knows, from green up.
  void DoQualityEvent(const std::function<void(SkillData&)>& action) const;

  // Put on: the item's stats go onto the hero's sheet and its quality
  // skills' equipment hooks run. Take off undoes exactly that. Each does
  // nothing when the item already is in that state, so a share is never
  // counted twice or taken off without having been put on.
  void DoEquip() const;
  void DoUnEquip() const;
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
