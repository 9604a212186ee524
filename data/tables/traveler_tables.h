#pragma once
// Row classes of the configuration tables: travelers and talents.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ids/core_ids.h"
#include "ids/traveler_ids.h"
#include "data/tables/row.h"

namespace Ostrel {

struct SkillData;
struct TalentEffectData;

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

  // ---- Progress of the stage (defined in data/managers/talent_manager.cpp)
  // Trainings done in the stage, all stats together.
  int TotalLv() const;
  void SetTotalLv(int value) const;
  // Trainings of each stat; setting one counts one training (CheckGetStateReward).
  int HpLv() const;
  void SetHpLv(int value) const;
  int AtkLv() const;
  void SetAtkLv(int value) const;
  int DefLv() const;
  void SetDefLv(int value) const;
  // Trainings of each stat in the stage.
  int Step() const { return UpgradeCount / 3; }
  bool IsMaxHpLv() const { return HpLv() >= Step(); }
  bool IsMaxAtkLv() const { return AtkLv() >= Step(); }
  bool IsMaxDefLv() const { return DefLv() >= Step(); }
  // The row of EffectId; null when there is none.
  TalentEffectData* EffectData() const;
  // The row's 0-based position: the number in the ID minus 1 (-1 when the ID has none).
  int StateLevel() const;
  // The overall training counts at the end of the stage, at its coin
  // milestone and at its effect.
  int StageValue() const;
  int CoinValue() const { return StageValue() - 2 * Step(); }
  int EffectValue() const { return StageValue() - Step(); }
  // "<stage name>-<Level>", the stage name localized.
  std::string StageName() const;
  // Counts one training: milestones, the bar turn and the effect.
  void CheckGetStateReward() const;
};
OSTREL_ROW(TalentData, ID, State, Level, UpgradeCount, UpgradePrice, BasicHpAdd, BasicAtkAdd, BasicDefAdd, StateHpAdd,
           StateAtkAdd, StateDefAdd, CoinReward, EffectId)

struct TalentEffectData : BaseData {
  std::string IconName;
  std::string Name;
  std::string Des;

  TalentEffectID GetTalentEffectID() const { return ParseIdOr<TalentEffectID>(ID); }
  // Applies the effect (defined in data/managers/talent_manager.cpp).
  void DoUnlock() const;
};
OSTREL_ROW(TalentEffectData, ID, IconName, Name, Des)

// One blessing slot of a traveler: the skill it replaces and the evolved
// skill it offers instead; both empty when the slot is free.
struct SlotSkillData {
  std::string TravelId;
  std::string OldSkillId;
  std::string NewSkillId;
  SlotSkillData() = default;
  SlotSkillData(std::string oldSkillId, std::string newSkillId)
      : OldSkillId(std::move(oldSkillId)), NewSkillId(std::move(newSkillId)) {}
  bool IsFree() const { return OldSkillId.empty(); }
};
OSTREL_ROW(SlotSkillData, TravelId, OldSkillId, NewSkillId)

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

  // ---- Level, stars, skills and use (defined in data/travelers/traveler_data.cpp)
  TravelerID GetTravelerID() const { return ParseIdOr<TravelerID>(ID); }
  bool IsUsing() const;
  void SetIsUsing(bool value) const;
  // 1..100.
  int Level() const;
  void SetLevel(int value) const;
  int StarCount() const;
  void SetStarCount(int value) const;
  // Percent bonuses every traveler's attack and HP share.
  static int GlobalAtkUp();
  static void SetGlobalAtkUp(int value);
  static int GlobalHpUp();
  static void SetGlobalHpUp(int value);
  // This traveler's own percent bonuses from level and star milestones.
  int AtkUp() const;
  int HpUp() const;
  // What the traveler adds to the sheet while in use.
  float CurAtk() const;
  float CurHp() const;
  float CurDef() const;

  // The three blessing slots ("TravelerSlotSkills" + ID), each free or an
  // old catalogue skill with its evolved form.
  std::vector<SlotSkillData> SlotSkillIds() const;
  void SetSlotSkillIds(const std::vector<SlotSkillData>& slots) const;
  // The catalogue kinds the blessing slots give while the traveler is in use
  // (inUse) or take back. The skill groups are not rebuilt here.
  void ApplySlotSkills(bool inUse) const;

  // Copies of the skills named in Skills that the catalogue has, in order;
  // made on the first call and kept.
  const std::vector<std::shared_ptr<SkillData>>& TravelerSkillDatas() const;
  // The active skills by star count (entries of TravelerSkillDatas).
  std::vector<std::shared_ptr<SkillData>> CurTravelerSkills() const;

  // ---- Progress: level-ups, stars, the evolved skill (data/travelers/traveler_progress.cpp)
  static constexpr int kMaxLevel = 100;
  static constexpr int kMaxStar = 10;
  bool IsMaxLevel() const { return Level() >= kMaxLevel; }
  bool IsMaxStar() const { return StarCount() > 9; }
  // Blessing slots usable at the current level.
  int SkillSlotCount() const;
  int LvAttributeUp() const { return Rare * 5; }
  int StarAttributeUp() const { return Rare * 5 + 5; }
  // 冒险者流沙 for the next level (0 at the top).
  int CurCost() const;
  // Pieces for the unlock, then for each star (0 at the top).
  int CurNeedPieceCount() const;
  int PieceCount() const;
  void AddPiece(int count) const;
  // The shared catalogue entries of OldSkillId and NewSkillId (null when missing).
  std::shared_ptr<SkillData> OldSkill() const;
  std::shared_ptr<SkillData> NewSkill() const;
  // The evolved skill's level ("TravelerSkill" + ID), 1..5.
  int NewSkillLevel() const;
  void SetNewSkillLevel(int value) const;
  bool IsMaxNewSkillLevel() const { return NewSkillLevel() > 4; }
  int CurNeedSkillTicket() const;
  bool CanNewSkillLevelUp() const;
  std::string CurNewSkillDes() const;
  // How many level-ups DoOneClickLevelUp would make now.
  int OnClickLevelUpTimes() const;

  // One level for its cost; false (nothing changed) at the top level or
  // when the cost is not owned.
  bool DoLevelUp() const;
  // As many consecutive levels as the owned 冒险者流沙 pays, up to the top.
  void DoOneClickLevelUp() const;
  // Back to level 1, every level's cost granted back through the reward popup.
  void DoResetLv() const;
  // The first call unlocks the traveler, each later one adds a star; false
  // (nothing changed) at the top star or with too few pieces.
  bool DoStarUp() const;
  bool DoNewSkillLvUp() const;
  // Fills or frees blessing slot index (0..2); an index outside is refused.
  void SetSlotSkill(const SkillData& oldSkill, const SkillData& newSkill, int index) const;
  void UnloadSlotSkill(int index) const;
  // Copies of each slot's evolved skill (null for a free slot).
  std::vector<std::shared_ptr<SkillData>> SlotSkillDatas() const;

  // The skills of each line keyed by the star count that makes them active.
  std::map<int, std::shared_ptr<SkillData>> TravelerSkillDatas_Group1() const;
  std::map<int, std::shared_ptr<SkillData>> TravelerSkillDatas_Group2() const;
  std::map<int, std::shared_ptr<SkillData>> TravelerSkillDatas_Group3() const;
  bool IsUnlockGroup2() const { return StarCount() > 3; }
  bool IsUnlockGroup3() const { return StarCount() > 7; }
  bool IsUnlockSkill(std::string_view id) const;
  // The ten lines of the level and star milestones, localized.
  std::vector<std::string> LvDes() const;
  std::vector<std::string> StarDes() const;

  // Into use: the multipliers, the flat share and the blessing kinds go on
  // and the skill groups are rebuilt. Out of use undoes it. Each does
  // nothing when the traveler already is in that state.
  void DoUseTraveler(bool needSendEvent) const;
  void DoUnUseTraveler(bool needSendEvent) const;

 private:
  mutable std::shared_ptr<std::vector<std::shared_ptr<SkillData>>> skillCache_;
};
OSTREL_ROW(TravelerData, ID, Name, AssetName, IconFrame, IconName, RectangleIcon, PieceId, Rare, HP, ATK, DEF, STR, CON,
           END, OldSkillId, NewSkillId, NewSkillDes, NewSkillPreviewDes, Skills, SkillDes, SkillName, SkillIcon,
           UpgradeCost, HasWeapon, BasicAtkDistance, RageAtkDistance, RoleAtkDistance, UnlockType)

}  // namespace Ostrel
