#pragma once
// Row classes of the configuration tables: pets and their upgrade, egg and cultivation rows.
#include <memory>
#include <string>
#include <vector>

#include "ids/attribute_ids.h"
#include "ids/pet_ids.h"
#include "data/tables/row.h"

namespace Ostrel {

struct AttributeShare;
struct RewardData;
struct SkillData;

// One cultivation line of a pet: an amount added to one stat while the pet
// is deployed.
struct CultivationData {
  int QualityLv = 0;
  Ostrel::AttributeID AttributeID = Ostrel::AttributeID::None;
  float ValueUp = 0;
  float MaxValue = 0;
  bool IsLock = false;
  std::string GUID;
};
// Saved with the stat as its number; a missing field keeps its default.
void to_json(nlohmann::json& j, const CultivationData& t);
void from_json(const nlohmann::json& j, CultivationData& t);

struct PetData : BaseData {
  std::string Name;
  std::string PetSkill;
  std::vector<std::string> SuperPetSkill;
  std::string IconFrame;
  std::string IconName;
  std::string IconSuper;
  int Rare = 0;
  std::string AssetName;
  std::string SuperAssetName;
  std::vector<std::string> SkillKey;
  std::string DescribeKey;
  int PetAtkDistance = 0;

  // The player's pet of this kind, kept in the store under keys built from
  // the ID (defined in data/rewards/pet_holding.cpp).
  bool IsGet() const;
  int SelfCount() const;
  void SetSelfCount(int value) const;
  int SuperLv() const;
  // Gains copies: the first copy of an unowned pet makes it owned, the rest
  // are spare copies; sends RefreshPet with the record.
  void AddSelfCount(int count);

  // ---- The pet's level and deployment (defined in data/records/pet_record.cpp)
  PetID GetPetId() const { return ParseIdOr<PetID>(ID); }
  // Stored level 0..99 (shown as Level + 1).
  int Level() const;
  void SetLevel(int value) const;
  int CurLevel() const { return Level() + 1; }
  bool IsMaxLevel() const { return Level() > 98; }
  bool IsEquipped() const;
  void SetIsEquipped(bool value) const;
  void SetSuperLv(int value) const;
  // Entry type (0 copies, 1 cookies, 2 attack, 3 defence, 4 HP) of the
  // upgrade row of stored level level, for the pet's rarity and super level.
  int GetValue(int type, int level) const;
  int CurHp() const { return GetValue(4, Level()); }
  int CurAtk() const { return GetValue(2, Level()); }
  int CurDef() const { return GetValue(3, Level()); }
  // What the next level costs.
  int CurNeedSelfCount() const { return GetValue(0, Level() + 1); }
  int CurNeedPetCookieCount() const { return GetValue(1, Level() + 1); }
  // What stored levels 0..Level cost, at the current super level.
  int CurUsedSelfCount() const;
  int CurUsedPetCookieCount() const;
  // The shown level that the copies and cookies owned would reach.
  int LvPreview() const;
  // The skill's step (0..4) by stored level; the fighters read it.
  int SkillLv() const;
  // Percent passives by stored level: they count for every owned pet,
  // deployed or not (attributes 8, 9 and 7).
  int BasicOtherValue() const;
  int OtherAtk() const;
  int OtherDef() const;
  int OtherHp() const;
  // The applied cultivation lines ("PetCultivationDatas" + ID) and the
  // rolled ones not yet applied ("TempPetCultivationDatas" + ID).
  std::vector<CultivationData> CultivationDatas() const;
  void SetCultivationDatas(const std::vector<CultivationData>& lines) const;
  std::vector<CultivationData> TempCultivationDatas() const;
  void SetTempCultivationDatas(const std::vector<CultivationData>& lines) const;
  // A copy of the catalogue skill named PetSkill; null when there is none.
  std::shared_ptr<SkillData> Skill() const;
  // Deploy: flat HP, attack and defence and the applied lines go onto the
  // sheet; withdraw takes the same off. Neither announces the change (the
  // loadout does), and each does nothing when the pet already is in that state.
  void DoEquip() const;
  void DoUnEquip() const;

  // One level for its copies and cookies; false (nothing changed) at the
  // top level or when either is short.
  bool DoLevelUp();
  // As many consecutive levels as the copies and cookies pay for.
  void OnClickLevelUp();
  // Back to stored level 0, the copies and cookies of every level refunded;
  // the refund list for the screen to show.
  std::vector<RewardData> ResetPet();
  // Super level + 1 (a pet album item starred up): no cost.
  void DoSuperLevelUp();
  // Stores a rolled list as the pending lines, keeping every locked applied
  // line at its own index.
  void ChangeTempCultivationData(std::vector<CultivationData> datas);
  // The pending lines become the applied ones.
  void ChangeCultivationData();
  // Locks the applied line with data's GUID; false when that would leave no
  // line unlocked.
  bool LockCultivationData(const CultivationData& data);
  void UnlockCultivationData(const CultivationData& data);
  // Snapshot of the flat stats; then the gains since it, logged.
  void SetAttribute();
  void GetAttribute();
  // The passive step texts: all twenty, one by shown level, the next one.
  std::vector<std::string> GetAllPassive() const;
  std::string GetPassiveByLevel(int level) const;
  std::string GetNextStepPassiveText() const { return GetPassiveByLevel(Level() + 6); }

  // Flat stats before a level change, for the change log.
  int AddAtk = 0;
  int AddDef = 0;
  int AddHp = 0;

 private:
  // The level-dependent share: flat stats while deployed, passives always.
  void LevelShares(std::vector<AttributeShare>& out) const;
  void LevelTo(int level);
  std::string PassiveStepText(int step) const;
};
// Carried in the data; nothing reads it.
OSTREL_ROW_OPTIONAL(PetData, "SuperPetSkill")
OSTREL_ROW(PetData, ID, Name, PetSkill, SuperPetSkill, IconFrame, IconName, IconSuper, Rare, AssetName, SuperAssetName,
           SkillKey, DescribeKey, PetAtkDistance)

struct PetCultivationData : BaseData {
  std::string AttributeId;
  std::vector<float> NUp;
  std::vector<float> RUp;
  std::vector<float> SUp;
  std::vector<float> SRUp;
  std::vector<float> SSRUp;
  std::vector<float> URUp;
  std::vector<float> MRUp;
  std::vector<float> ZBUp;
};
OSTREL_ROW(PetCultivationData, ID, AttributeId, NUp, RUp, SUp, SRUp, SSRUp, URUp, MRUp, ZBUp)

struct PetCultivationProbabilityData : BaseData {
  int PetStone = 0;
  int AttributeCount = 0;
  float NP = 0;
  float RP = 0;
  float SP = 0;
  float SRP = 0;
  float SSRP = 0;
  float URP = 0;
  float MRP = 0;
  float ZBP = 0;
};
OSTREL_ROW(PetCultivationProbabilityData, ID, PetStone, AttributeCount, NP, RP, SP, SRP, SSRP, URP, MRP, ZBP)

struct PetEggProbabilityData : BaseData {
  int PetEgg = 0;
  float NP = 0;
  float RP = 0;
  float SP = 0;
  float SRP = 0;
  float SSRP = 0;
  float URP = 0;
  float MRP = 0;

  std::vector<float> ToArray() const { return {NP, RP, SP, SRP, SSRP, URP, MRP}; }
};
OSTREL_ROW(PetEggProbabilityData, ID, PetEgg, NP, RP, SP, SRP, SSRP, URP, MRP)

struct PetSkillData : BaseData {
  std::string Des;
  std::string SuperDes;
  float SkillDMG = 0;
  float DMGUp = 0;
  std::vector<float> Value;
  std::vector<float> ValupUp;
  int IsAOE = 0;
};
OSTREL_ROW(PetSkillData, ID, Des, SuperDes, SkillDMG, DMGUp, Value, ValupUp, IsAOE)

struct PetUpgradeData : BaseData {
  std::vector<int> NPet;
  std::vector<int> RPet;
  std::vector<int> SPet;
  std::vector<int> SRPet;
  std::vector<int> SSRPet;
  std::vector<int> URPet;
  std::vector<int> MRPet;
};
OSTREL_ROW(PetUpgradeData, ID, NPet, RPet, SPet, SRPet, SSRPet, URPet, MRPet)

}  // namespace Ostrel
