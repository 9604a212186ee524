#pragma once
// Row classes of the configuration tables: travelers and talents.
#include <memory>
#include <string>
#include <vector>

#include "ids/core_ids.h"
#include "ids/traveler_ids.h"
#include "data/tables/row.h"

namespace Ostrel {

struct TalentData : BaseData {
  int State = 0;
  int Level = 0;
  int UpgradeCount = 0;
  float UpgradePrice = 0;
  float BasicHpAdd = 0;
  float BasicAtkAdd = 0;
  float BasicDefAdd = 0;
  float StateHpAdd = 0;
  float StateAtkAdd = 0;
  float StateDefAdd = 0;
  double CoinReward = 0;
  std::string EffectId;
};
OSTREL_ROW(TalentData, ID, State, Level, UpgradeCount, UpgradePrice, BasicHpAdd, BasicAtkAdd, BasicDefAdd, StateHpAdd, StateAtkAdd, StateDefAdd, CoinReward, EffectId)

struct TalentEffectData : BaseData {
  std::string IconName;
  std::string Name;
  std::string Des;
};
OSTREL_ROW(TalentEffectData, ID, IconName, Name, Des)

struct TravelerData : BaseData {
  std::string Name;
  std::string AssetName;
  std::string IconFrame;
  std::string IconName;
  std::string RectangleIcon;
  std::string PieceId;
  int Rare = 0;
  std::vector<float> HP;
  std::vector<float> ATK;
  std::vector<float> DEF;
  float STR = 0;
  float CON = 0;
  float END = 0;
  std::string OldSkillId;
  std::string NewSkillId;
  std::vector<std::string> NewSkillDes;
  std::vector<std::string> NewSkillPreviewDes;
  std::vector<std::string> Skills;
  std::vector<std::string> SkillDes;
  std::vector<std::string> SkillName;
  std::vector<std::string> SkillIcon;
  std::vector<int> UpgradeCost;
  int HasWeapon = 0;
  int BasicAtkDistance = 0;
  int RageAtkDistance = 0;
  int RoleAtkDistance = 0;
  int UnlockType = 0;

  // UnlockType of the travelers sold in the store, and the product that sells them.
  static constexpr int kUnlockByPurchase = 2;
  static constexpr MyIAPID kStoreProduct = MyIAPID::冒险者斯巴达;
  // Owned ("TravelerHasGet" + ID); a traveler sold in the store is owned once
  // its product is bought, wherever the purchase completed.
  bool HasGet() const;
  void SetHasGet(bool value) const;
};
OSTREL_ROW(TravelerData, ID, Name, AssetName, IconFrame, IconName, RectangleIcon, PieceId, Rare, HP, ATK, DEF, STR, CON, END, OldSkillId, NewSkillId, NewSkillDes, NewSkillPreviewDes, Skills, SkillDes, SkillName, SkillIcon, UpgradeCost, HasWeapon, BasicAtkDistance, RageAtkDistance, RoleAtkDistance, UnlockType)

}  // namespace Ostrel
