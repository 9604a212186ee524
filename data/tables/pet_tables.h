#pragma once
// Row classes of the configuration tables: pets and their upgrade, egg and cultivation rows.
#include <memory>
#include <string>
#include <vector>

#include "ids/pet_ids.h"
#include "data/tables/row.h"

namespace Ostrel {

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
