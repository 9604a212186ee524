// TalentManager with its stage rows (TalentData) and effect rows (TalentEffectData).
#include "data/managers/talent_manager.h"

#include <cmath>
#include <charconv>
#include <string>

#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_data_store.h"
#include "core/kernel/game_entry.h"
#include "core/sdk/sdk_manager.h"
#include "data/data_manager.h"
#include "data/managers/player_data_manager.h"
#include "engine/core/log.h"

namespace Ostrel {

namespace {

constexpr std::string_view kStagePrefix = "State_";

TalentManager& Talents() { return *GameEntry::Talent(); }

// Row IDs become part of the saved keys, as in "TotalStateLvState_3", so renaming a row's ID
// detaches it from its stored levels.
std::string Key(std::string_view prefix, const std::string& id) { return std::string(prefix) + id; }

// The stage number in "State_<n>"; 0 when the ID has none.
int StageNumber(std::string_view id) {
  // The whole remainder must be a number: "State_12" gives 12, while "State_12a" and "State_" give
  // 0.
  if (!id.starts_with(kStagePrefix)) return 0;
  id.remove_prefix(kStagePrefix.size());
  int n = 0;
  auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), n);
  return ec == std::errc() && end == id.data() + id.size() ? n : 0;
}

std::string StageId(int number) { return std::string(kStagePrefix) + std::to_string(number); }

// The value is added to what the sheet holds, so a negative one lowers the attribute and a
// repeated call stacks.
void AddToStat(AttributeID id, float value) { GameEntry::PlayerData()->Sheet().ApplyShares({{id, value}}, +1); }

float StatValue(AttributeID id) {
  auto* row = GameEntry::PlayerData()->Sheet().Find(id);
  return row ? row->RealData() : 0.0f;
}

}  // namespace

// ------------------------------------------------------------ TalentData

int TalentData::TotalLv() const { return Store().GetInt(Key("TotalStateLv", ID), 0); }
void TalentData::SetTotalLv(int value) const { Store().SetInt(Key("TotalStateLv", ID), value); }
int TalentData::HpLv() const { return Store().GetInt(Key("TalentHpLv", ID), 0); }
int TalentData::AtkLv() const { return Store().GetInt(Key("TalentAtkLv", ID), 0); }
int TalentData::DefLv() const { return Store().GetInt(Key("TalentDefLv", ID), 0); }

// Each call counts as one trained level in CheckGetStateReward, whatever the value: going from 3
// to 5 in one call still adds one to the total. The same holds for the attack and defence setters.
void TalentData::SetHpLv(int value) const {
  Store().SetInt(Key("TalentHpLv", ID), value);
  CheckGetStateReward();
}

void TalentData::SetAtkLv(int value) const {
  Store().SetInt(Key("TalentAtkLv", ID), value);
  CheckGetStateReward();
}

void TalentData::SetDefLv(int value) const {
  Store().SetInt(Key("TalentDefLv", ID), value);
  CheckGetStateReward();
}

TalentEffectData* TalentData::EffectData() const {
  return EffectId.empty() ? nullptr : GameEntry::Data()->GetTalentEffectData(std::string_view(EffectId));
}

// Zero-based: "State_1" gives 0. An ID without a number gives -1, which StageValue answers with 0.
int TalentData::StateLevel() const { return StageNumber(ID) - 1; }

int TalentData::StageValue() const {
  // The list holds running sums, so this is the number of upgrades needed from the first stage
  // through the end of this one.
  const std::vector<int>& list = Talents().LevelList();
  const int i = StateLevel();
  return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : 0;
}

std::string TalentData::StageName() const {
  const auto& names = TalentManager::StageNames;
  const std::string name = State >= 0 && State < static_cast<int>(names.size())
                               ? UtilExtension::AsLocalization(names[static_cast<std::size_t>(State)])
                               : std::string();
  return name + "-" + std::to_string(Level);
}

// Runs once per trained level. With a Step of 3, the third level resets AddCount and raises
// LockCount to 1; the sixth raises it to 2, which resets it, advances TypeCount and also unlocks
// the stage's effect. AddCount and LockCount belong to the manager, not the stage, so a
// half-finished pair carries over into the next stage.
void TalentData::CheckGetStateReward() const {
  TalentManager& talents = Talents();
  const int total = TotalLv() + 1;
  SetTotalLv(total);
  talents.SetAddCount(talents.AddCount() + 1);
  const int step = Step();
  // Tested by equality, so the count must grow by exactly one per call or the step would be passed
  // over.
  if (talents.AddCount() == step) {
    talents.SetAddCount(0);
    talents.SetLockCount(talents.LockCount() + 1);
    // The second argument is null when the current stage is the last one.
    EventManager::Send(EventID::TalentShowUI, MakeEventArgs(const_cast<TalentData*>(this), talents.NextTalentData()));
  }
  if (talents.LockCount() == 2) {
    talents.SetLockCount(0);
    EventManager::Send(EventID::TalentRefreshUIBar);
    talents.SetTypeCount(talents.TypeCount() + 1);
  }
  // Equality lets the effect unlock once as the stage's total climbs. DoUnlock only adds, so a
  // second run would stack the bonus.
  if (total == 2 * step)
    if (TalentEffectData* effect = EffectData()) effect->DoUnlock();
  EventManager::Send(EventID::RefreshTalent);
}

// ------------------------------------------------------ TalentEffectData

void TalentEffectData::DoUnlock() const {
  TalentManager& talents = Talents();
  using E = TalentEffectID;
  using A = AttributeID;
  switch (GetTalentEffectID()) {
    // The getter's default is the base the bonus builds on: with nothing stored, the first unlock
    // writes 10 here and 30 for the camp recovery below.
    case E::自愈: talents.SetRecoveryHpWhenLevelUp(talents.RecoveryHpWhenLevelUp() + 5); break;
    case E::荒野求生: talents.SetRecoveryHpByCamp(talents.RecoveryHpByCamp() + 10); break;
    case E::变通: talents.SetResetSkillTimes(talents.ResetSkillTimes() + 1); break;
    case E::幸运儿: AddToStat(A::基础事件金币获取额, 5); break;
    case E::第六感: AddToStat(A::宝藏金币获取额, 5); break;
    case E::宝藏猎人: AddToStat(A::老虎机金币获取额, 5); break;
    case E::求知欲: talents.SetExpUp(talents.ExpUp() + 5); break;
    case E::淘金者: AddToStat(A::战斗金币获取额, 5); break;
    case E::强壮:
      AddToStat(A::基础体力值, 2);
      EventManager::Send(EventID::RefreshDataUI);
      break;
    case E::精力旺盛: {
      // Seconds per energy point, five percent fewer, in whole seconds.
      const int cut = static_cast<int>(static_cast<float>(talents.EnergyRecoverySpeedUp()) * 0.05f);
      AddToStat(A::基础体力恢复速度, -static_cast<float>(cut));
      break;
    }
    case E::冒险家: talents.SetFreeSkillTimes(talents.FreeSkillTimes() + 1); break;
    default: engine::log::Errorf("天赋效果{}没有实现", ID); break;
  }
}

// --------------------------------------------------------- TalentManager

void TalentManager::OnSingletonInit() {
  _talentDatas.clear();
  // Only pointers are kept, so the data manager's rows must stay where they are while this manager
  // uses them.
  for (TalentData& row : GameEntry::Data()->GetAllTalentData()) _talentDatas.push_back(&row);
  _levelList.clear();
  cur_ = nullptr;
  if (_talentDatas.empty()) {
    engine::log::Error("天赋表没有阶段");
    return;
  }
  const int count = static_cast<int>(_talentDatas.size());
  // Finishing the last stage stores an index equal to the row count. With 10 stages that is 10,
  // and the subtraction brings it back to row 9.
  int index = IsMaxLv() ? CurTalentId() - 1 : CurTalentId();
  if (index < 0 || index >= count) {
    engine::log::Errorf("天赋阶段{}超出天赋表(共{}阶),按最近的阶段继续", index, count);
    // A stored index outside the table is clamped for this session only; the stored value itself
    // is not rewritten.
    index = index < 0 ? 0 : count - 1;
  }
  cur_ = _talentDatas[static_cast<std::size_t>(index)];
}

TalentData* TalentManager::GetTalentData(TalentID talentID) const { return GetTalentData(IdText(talentID)); }

TalentData* TalentManager::GetTalentData(std::string_view talentID) const {
  for (TalentData* row : _talentDatas)
    if (row->ID == talentID) return row;
  engine::log::Warning("不存在天赋<color=green>" + std::string(talentID) + "</color>");
  return nullptr;
}

TalentData* TalentManager::NextTalentData() const {
  // The last row is recognised by position, but the following one is looked up by its number. A
  // gap in the numbering therefore ends in a warning and null, even if more rows follow.
  if (!cur_ || cur_ == _talentDatas.back()) return nullptr;
  return GetTalentData(StageId(StageNumber(cur_->ID) + 1));
}

TalentData* TalentManager::PrevTalentData() const {
  if (!cur_) return nullptr;
  const int number = StageNumber(cur_->ID);
  // The first stage has none before it.
  return number > 1 ? GetTalentData(StageId(number - 1)) : nullptr;
}

const std::vector<int>& TalentManager::LevelList() {
  // Rebuilt only when the sizes differ, so a changed UpgradeCount alone is not noticed. Upgrade
  // counts of 9, 12 and 15 give 9, 21 and 36.
  if (_levelList.size() != _talentDatas.size()) {
    _levelList.clear();
    int sum = 0;
    for (const TalentData* row : _talentDatas) {
      sum += row->UpgradeCount;
      _levelList.push_back(sum);
    }
  }
  return _levelList;
}

bool TalentManager::UpgradeHp() { return Upgrade(Stat::Hp); }
bool TalentManager::UpgradeAtk() { return Upgrade(Stat::Atk); }
bool TalentManager::UpgradeDef() { return Upgrade(Stat::Def); }

bool TalentManager::Upgrade(Stat stat) {
  // Held in a local because CheckIsStateUp may move cur_ to the next stage before this method
  // ends.
  TalentData* stage = cur_;
  if (!stage) return false;
  const bool full = stat == Stat::Hp    ? stage->IsMaxHpLv()
                    : stat == Stat::Atk ? stage->IsMaxAtkLv()
                                        : stage->IsMaxDefLv();
  // Tested before the payment, so a refused upgrade costs nothing.
  if (IsMaxLv() || full) {
    engine::log::Warningf("天赋{}的这一项已满级,无法继续训练", stage->ID);
    return false;
  }
  // The last point of refusal: up to here no level, attribute or counter has changed.
  if (!GameEntry::Data()->UseCoin(stage->UpgradePrice)) return false;
  PlayerDataManager& pd = *GameEntry::PlayerData();
  // Taken before any attribute moves, since the ChangePower event below carries the power before
  // and after.
  const float before = pd.Power();
  SetTotalTalentLv(TotalTalentLv() + 1);
  switch (stat) {
    case Stat::Hp:
      // The setter also advances the reward counters and may unlock the stage's effect, all before
      // the attribute itself rises.
      stage->SetHpLv(stage->HpLv() + 1);
      AddToStat(AttributeID::生命, stage->BasicHpAdd);
      break;
    case Stat::Atk:
      stage->SetAtkLv(stage->AtkLv() + 1);
      AddToStat(AttributeID::攻击力, stage->BasicAtkAdd);
      break;
    case Stat::Def:
      stage->SetDefLv(stage->DefLv() + 1);
      AddToStat(AttributeID::防御, stage->BasicDefAdd);
      break;
  }
  // Must follow the stored level, which the full checks read, and precede the ChangePower event,
  // so that the new power includes a stage bonus.
  CheckIsStateUp();
  if (SDKManager* sdk = GameEntry::SDK()) sdk->SendEvent(DataPointID::天赋升级, {TotalTalentLv()});
  EventManager::Send(EventID::ChangePower, MakeEventArgs(before, pd.Power()));
  return true;
}

void TalentManager::CheckIsStateUp() {
  TalentData* stage = cur_;
  if (!stage || IsMaxLv()) return;
  // A stage is complete only when all three lines are full. Its bonus is then added once, because
  // either the current stage moves on or the max flag stops later calls.
  if (!stage->IsMaxHpLv() || !stage->IsMaxAtkLv() || !stage->IsMaxDefLv()) return;
  AddToStat(AttributeID::生命, stage->StateHpAdd);
  AddToStat(AttributeID::攻击力, stage->StateAtkAdd);
  AddToStat(AttributeID::防御, stage->StateDefAdd);
  const int next = CurTalentId() + 1;
  SetCurTalentId(next);
  // With 10 rows, completing index 9 stores 10 and sets the flag. This path returns without a
  // TalentStateUp event.
  if (next >= static_cast<int>(_talentDatas.size())) {
    // Every stage done: the last one stays current.
    SetIsMaxLv(true);
    return;
  }
  cur_ = _talentDatas[static_cast<std::size_t>(next)];
  EventManager::Send(EventID::TalentStateUp);
}

float TalentManager::ItemPosition() const {
  // Guards the divisions by Step below and answers with the position where a bar starts.
  if (!cur_ || cur_->Step() <= 0) return 0.1f;
  const float t = static_cast<float>(cur_->TotalLv());
  const float s = static_cast<float>(cur_->Step());
  // Each case spans two steps, the first running from 0.1 to 0.4 and the second from 0.4 to 0.8.
  // With s = 3, case 0 gives 0.1 at t = 0, 0.4 at 3 and 0.8 at 6. Case 1 crosses a stage border:
  // 0.1 at 6 and 0.4 at 9, then on from 0.4 at t = 0 of the next stage to 0.8 at 3. The default
  // case covers t from 3 to 9.
  switch (StateType()) {
    case 0: return t > s ? (t - s) / s * 0.4f + 0.4f : t / s * 0.3f + 0.1f;
    case 1: return t < 2 * s ? t / s * 0.4f + 0.4f : (t - 2 * s) / s * 0.3f + 0.1f;
    default: return t > 2 * s ? (t - 2 * s) / s * 0.4f + 0.4f : (t - s) / s * 0.3f + 0.1f;
  }
}

// A zero-based position in _talentDatas, not the number in the row's ID: the row at index 0 is the
// start for a new player.
int TalentManager::CurTalentId() const { return Store().GetInt("CurTalentData", 0); }
void TalentManager::SetCurTalentId(int value) { Store().SetInt("CurTalentData", value); }
bool TalentManager::IsMaxLv() const { return Store().GetBool("IsMaxTalentLv", false); }
void TalentManager::SetIsMaxLv(bool value) { Store().SetBool("IsMaxTalentLv", value); }
int TalentManager::TotalTalentLv() const { return Store().GetInt("TotalTalentLv", 0); }
void TalentManager::SetTotalTalentLv(int value) { Store().SetInt("TotalTalentLv", value); }
// The default applies only while nothing is stored. Changing it does not reach players whose
// unlock has already written a total.
int TalentManager::RecoveryHpWhenLevelUp() const { return Store().GetInt("RecoveryHpWhenLevelUp", 5); }
void TalentManager::SetRecoveryHpWhenLevelUp(int value) { Store().SetInt("RecoveryHpWhenLevelUp", value); }
int TalentManager::RecoveryHpByCamp() const { return Store().GetInt("RecoveryHpByCamp", 20); }
void TalentManager::SetRecoveryHpByCamp(int value) { Store().SetInt("RecoveryHpByCamp", value); }
int TalentManager::ResetSkillTimes() const { return Store().GetInt("ResetSkillTimes", 0); }
void TalentManager::SetResetSkillTimes(int value) { Store().SetInt("ResetSkillTimes", value); }
int TalentManager::ExpUp() const { return Store().GetInt("ExpUp", 0); }
void TalentManager::SetExpUp(int value) { Store().SetInt("ExpUp", value); }
int TalentManager::FreeSkillTimes() const { return Store().GetInt("FreeSkillTimes", 0); }
void TalentManager::SetFreeSkillTimes(int value) { Store().SetInt("FreeSkillTimes", value); }
// Levels trained since the last full step, counted across stages and not per stage like TotalLv.
int TalentManager::AddCount() const { return Store().GetInt("TalentManager_AddCount", 0); }
void TalentManager::SetAddCount(int value) { Store().SetInt("TalentManager_AddCount", value); }
int TalentManager::LockCount() const { return Store().GetInt("TalentManager_LockCount", 0); }
void TalentManager::SetLockCount(int value) { Store().SetInt("TalentManager_LockCount", value); }
int TalentManager::TypeCount() const { return Store().GetInt("TalentManager_TypeCount", 0); }
void TalentManager::SetTypeCount(int value) { Store().SetInt("TalentManager_TypeCount", value); }

// The coin bonuses are read from the attribute sheet, where DoUnlock adds them, so they include
// whatever else has changed those attributes.
float TalentManager::LuckyCoinUp() const { return StatValue(AttributeID::基础事件金币获取额); }
float TalentManager::BattleCoinUp() const { return StatValue(AttributeID::战斗金币获取额); }
float TalentManager::TreasureCoinUp() const { return StatValue(AttributeID::宝藏金币获取额); }
float TalentManager::SlotMachineCoinUp() const { return StatValue(AttributeID::老虎机金币获取额); }
int TalentManager::EnergyLimitUp() const { return static_cast<int>(StatValue(AttributeID::基础体力值)); }
// Goes down as 精力旺盛 is unlocked, since DoUnlock subtracts its cut from this attribute. The cast
// drops any fraction.
int TalentManager::EnergyRecoverySpeedUp() const { return static_cast<int>(StatValue(AttributeID::基础体力恢复速度)); }

}  // namespace Ostrel
