#pragma once
// Talents: coin-paid training of the hero's basic HP, attack and defence
// through the stages of the "Talent" table, in table order. Each stage
// trains every stat Step times; every Step trainings is a milestone, the
// second one unlocks the stage's effect, and when all three stats are full
// the stage pays its bonus and the next one begins. Progress lives in the
// store; only the current stage and the cumulative counts are kept here.
#include <array>
#include <string_view>
#include <vector>

#include "core/kernel/behaviour_ex.h"
#include "core/localization/loc_key.h"
#include "core/singleton.h"
#include "data/tables/traveler_tables.h"

namespace Ostrel {

class TalentManager : public Singleton<TalentManager, BehaviourEx> {
 public:
  // The stage names, by TalentData::State.
  static constexpr std::array<std::string_view, 7> StageNames{LocKey("学徒"),    LocKey("高手"), LocKey("精英"),
                                                              LocKey("大师"),    LocKey("宗师"), LocKey("武圣"),
                                                              LocKey("武神传承")};

  // The stage being trained (the last one once every stage is done); null
  // only when the table has no stage.
  TalentData* CurTalentData() const { return cur_; }
  // The stage after the current one; null at the last.
  TalentData* NextTalentData() const;
  // The stage before it; null at the first.
  TalentData* PrevTalentData() const;
  // The stage row of that ID; null, with a warning, when there is none.
  TalentData* GetTalentData(TalentID talentID) const;
  TalentData* GetTalentData(std::string_view talentID) const;
  const std::vector<TalentData*>& TalentDatas() const { return _talentDatas; }
  // Entry i: the trainings of stages 0..i together.
  const std::vector<int>& LevelList();

  // One training of a stat of the current stage, paid with its price in
  // coins. False, with nothing changed, when the coins are short (the coin
  // offer opens), the stat is already full or every stage is done.
  bool UpgradeHp();
  bool UpgradeAtk();
  bool UpgradeDef();
  // Completes the current stage when all three stats are full.
  void CheckIsStateUp();

  // The talent screen's bar: which of the three layouts shows, and where
  // the marker stands on it (0..1).
  int StateType() const { return TypeCount() % 3; }
  float ItemPosition() const;

  // ---- Stored progress and the counters the effects raise.
  int CurTalentId() const;
  void SetCurTalentId(int value);
  bool IsMaxLv() const;
  void SetIsMaxLv(bool value);
  int TotalTalentLv() const;
  void SetTotalTalentLv(int value);
  int RecoveryHpWhenLevelUp() const;
  void SetRecoveryHpWhenLevelUp(int value);
  int RecoveryHpByCamp() const;
  void SetRecoveryHpByCamp(int value);
  int ResetSkillTimes() const;
  void SetResetSkillTimes(int value);
  int ExpUp() const;
  void SetExpUp(int value);
  int FreeSkillTimes() const;
  void SetFreeSkillTimes(int value);
  // Trainings since the last milestone, milestones since the last bar turn, bar turns.
  int AddCount() const;
  void SetAddCount(int value);
  int LockCount() const;
  void SetLockCount(int value);
  int TypeCount() const;
  void SetTypeCount(int value);

  // Coin bonuses and the energy figures the effects raise (attributes 88-91, 85, 86).
  float LuckyCoinUp() const;
  float BattleCoinUp() const;
  float TreasureCoinUp() const;
  float SlotMachineCoinUp() const;
  int EnergyLimitUp() const;
  int EnergyRecoverySpeedUp() const;

 protected:
  void OnSingletonInit() override;

 private:
  enum class Stat { Hp, Atk, Def };
  bool Upgrade(Stat stat);

  std::vector<TalentData*> _talentDatas;
  TalentData* cur_ = nullptr;
  std::vector<int> _levelList;
};

}  // namespace Ostrel
