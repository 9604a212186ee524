#pragma once
// Row classes of the configuration tables: equipment and its upgrade rows.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ids/equipment_ids.h"
#include "data/tables/row.h"

namespace Ostrel {

struct SkillData;
struct RewardData;
struct EquipmentRageSkillData;

// The preview of an item's next combine: (stat label, gain text) in the
// order the stats are shown, the skill line, and the feed units needed
// besides the item itself.
struct CombineInfo {
  std::vector<std::pair<std::string, std::string>> AttributeInfos;
  std::string SkillInfo;
  int NeedCount = 1;
};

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
  // The seven stats as they were after the last change.
  float AddAtk = 0;
  float AddDef = 0;
  float AddHp = 0;
  float AddCombo = 0;
  float AddCounter = 0;
  float AddWeaponCrit = 0;
  float AddSkillDMG = 0;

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
  bool IsMaxLevel() const { return State() * 10 + StateLevel() == 110; }
  bool IsReady2Evolution() const {
    const int lv = StateLevel();
    return lv != 0 && lv % 10 == 0;
  }

  // Binds a copy to its GUID and stores its quality (nothing stored for an
  // empty GUID), then takes the stat snapshot.
  void Init(const std::string& guid, int quality);

  // ---- Quality bands: 0, 1 and 2 alone, then 3-5, 6-9 and 10-14.
  int QuiltyColorIndex() const;
  // The step inside a band ("+n"), 0 on a band floor.
  int CombineIndex() const;
  // The next combine leaves the band (or a single quality).
  bool IsColorChange() const;
  bool IsCanDowngradeQuality() const;
  bool IsMaxQuality() const { return QualityLv() == static_cast<int>(QualityBonus.size()) - 1; }

  // ---- Costs, in upgrade stones and blueprints.
  int CurUpgradeRes() const;
  int UsedUpgradeRes() const;
  int CurEvolutionRes() const;
  int UsedEvolutionRes() const;
  // The current level and every following one up to the next evolution.
  int CurOneClickUpgradeRes() const;
  bool IsCanOnClickLevelUp() const;
  // The upgrade hint of a worn item.
  bool CanUp() const;

  // ---- Upgrades. Each refuses with an error (false, nothing spent) when
  // not allowed or not affordable.
  bool DoLevelUp();
  bool DoOnClickLevelUp();
  bool DoStateUp();
  // Combine: the feeds leave the owned list, the general material is spent,
  // quality + 1. Refused, changing nothing, unless the feeds are distinct
  // candidates of this item and they plus the material's units make up
  // NeedCount, with the material in stock.
  bool DoQualityUp(const std::vector<std::shared_ptr<EquipmentData>>& equipments,
                   const std::optional<RewardData>& combineRes);
  // Demotion to the band floor, refunding what the band's combines used.
  bool DoQualityDown();
  // Back to level 1, refunding the stones and blueprints spent.
  void ResetLevel();

  CombineInfo CurCombineInfo() const;
  // What a demotion gives back: the item (two at quality 9) at the band
  // floor, and the general material the band's combines used (none when
  // none was).
  RewardData UsedCombineEquipments() const;
  std::optional<RewardData> UsedGeneralCombineRes() const;
  // The RewardID value of the item's general combine material; 0 for none.
  int GetRewardId() const;
  int CurGeneralCombineResId() const { return GetRewardId(); }

  // The rage row named by RageSkillID (looked up once); null without one.
  const EquipmentRageSkillData* RageData() const;

  // One change of the item: a worn item comes off and goes on again around
  // it, with ChangePower; then the gains are logged, RefreshEquipmentData
  // sent and the snapshot retaken.
  void OnValueChanged(const std::function<void()>& action);
  void SetAttribute();
  void GetAttribute() const;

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

 private:
  mutable const EquipmentRageSkillData* rageData_ = nullptr;
  mutable bool rageLooked_ = false;
};
// EquipmentKey is never read; GUID and the stat snapshot belong to an owned
// copy (saved with it), never to the table.
OSTREL_ROW_OPTIONAL(EquipmentData, "EquipmentKey", "GUID", "AddAtk", "AddDef", "AddHp", "AddCombo", "AddCounter",
                    "AddWeaponCrit", "AddSkillDMG")
OSTREL_ROW(EquipmentData, ID, IconName, Name, WeaponVFXName, SlotName, SlotWeaponName, BasicAtkClipName, RageClipName,
           ArrowName, ArrowSlot, WeaponType, PartId, BasicAtkDistance, RageAtkDistance, BasicATK, BasicDef, BasicHp,
           AtkUp, DefUp, HpUp, BasicCombo, BasicCounter, BasicWeaponCrit, BasicSkillDMG, EquipmentKey, RageSkillID,
           GreenSkillID, BlueSkillID, PurpleSkillID, GoldSkillID, RedSkillID, IsSSR, GUID, AddAtk, AddDef, AddHp,
           AddCombo, AddCounter, AddWeaponCrit, AddSkillDMG)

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
