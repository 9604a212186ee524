#pragma once
// Row classes of the configuration tables: pets and their upgrade, egg and cultivation rows.
#include <memory>
#include <string>
#include <vector>

#include "ids/attribute_ids.h"
#include "ids/pet_ids.h"
#include "data/tables/row.h"

namespace Ostrel {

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
  bool IsEquipped() const;
  void SetIsEquipped(bool value) const;
  // Entry type (0 copies, 1 cookies, 2 attack, 3 defence, 4 HP) of the
  // upgrade row of stored level level, for the pet's rarity and super level.
  int GetValue(int type, int level) const;
  int CurHp() const { return GetValue(4, Level()); }
  int CurAtk() const { return GetValue(2, Level()); }
  int CurDef() const { return GetValue(3, Level()); }
  // The applied cultivation lines ("PetCultivationDatas" + ID).
  std::vector<CultivationData> CultivationDatas() const;
  void SetCultivationDatas(const std::vector<CultivationData>& lines) const;
  // A copy of the catalogue skill named PetSkill; null when there is none.
  std::shared_ptr<SkillData> Skill() const;
  // Deploy: flat HP, attack and defence and the applied lines go onto the
  // sheet; withdraw takes the same off. Neither announces the change (the
  // loadout does), and each does nothing when the pet already is in that state.
  void DoEquip() const;
  void DoUnEquip() const;
};
// Carried in the data; nothing reads it.
OSTREL_ROW_OPTIONAL(PetData, "SuperPetSkill")
OSTREL_ROW(PetData, ID, Name, PetSkill, SuperPetSkill, IconFrame, IconName, IconSuper, Rare, AssetName, SuperAssetName, SkillKey, DescribeKey, PetAtkDistance)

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
