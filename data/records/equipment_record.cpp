// EquipmentData as one owned item: its stored state, its stats and power,
// its skills, and putting it on and taking it off.
#include <algorithm>
#include <exception>
#include <string>

#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "data/managers/player_data_manager.h"
#include "data/managers/skill_manager.h"
#include "data/records/record_hooks.h"
#include "data/tables/equipment_tables.h"
#include "engine/core/log.h"

namespace Ostrel {

namespace {

GameDataManager& Store() { return *GameEntry::GameData(); }

float At(const std::vector<float>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : 0.0f;
}

// The quality skill ids in the order they unlock, with the quality each needs.
struct QualitySkill {
  std::string EquipmentData::*id;
  int quality;
};
constexpr QualitySkill kQualitySkills[] = {
    {&EquipmentData::GreenSkillID, 1}, {&EquipmentData::BlueSkillID, 2}, {&EquipmentData::PurpleSkillID, 3},
    {&EquipmentData::GoldSkillID, 6},  {&EquipmentData::RedSkillID, 10},
};

// What the item adds to the sheet while worn, by part.
void Shares(const EquipmentData& e, AttributeShares& out) {
  using A = AttributeID;
  switch (e.PartId) {
    case EquipmentData::kWeapon:
      out.push_back({A::攻击力, e.CurAtk()});
      out.push_back({A::连击率, e.CurCombo()});
      out.push_back({A::反击率, e.CurCounter()});
      out.push_back({A::武器暴击率, e.CurWeaponCrit()});
      out.push_back({A::技能伤害, e.CurSkillDMG()});
      break;
    case EquipmentData::kCloth: out.push_back({A::生命, e.CurHp()}); break;
    case EquipmentData::kRing:
      out.push_back({A::攻击力, e.CurAtk()});
      out.push_back({A::防御, e.CurDef()});
      break;
    case EquipmentData::kJewelry:
      out.push_back({A::生命, e.CurHp()});
      out.push_back({A::防御, e.CurDef()});
      break;
    default: break;
  }
}

// Runs the put-on or take-off hook of every affix of the item's quality skills.
void RunQualityHooks(const EquipmentData& e, bool putOn) {
  e.DoQualityEvent([putOn](SkillData& skill) {
    ForEachAccountAffix(skill, [putOn](SkillAffixEffectData& effect) {
      if (putOn) effect.OnSetEquipment();
      else effect.OnUnloadEquipment();
    });
  });
}

}  // namespace

int EquipmentData::QualityLv() const { return Store().GetInt("EquipmentQuality" + GUID, IsSSR == 1 ? 3 : 0); }
void EquipmentData::SetQualityLv(int value) const { Store().SetInt("EquipmentQuality" + GUID, value); }
int EquipmentData::State() const { return Store().GetInt("EquipmentState" + GUID, 1); }
void EquipmentData::SetState(int value) const { Store().SetInt("EquipmentState" + GUID, value); }
int EquipmentData::StateLevel() const { return Store().GetInt("EquipmentLv" + GUID, 1); }
void EquipmentData::SetStateLevel(int value) const { Store().SetInt("EquipmentLv" + GUID, value); }
bool EquipmentData::IsLocked() const { return Store().GetBool("EquipmentIsLocked" + GUID, false); }
void EquipmentData::SetIsLocked(bool value) const { Store().SetBool("EquipmentIsLocked" + GUID, value); }
bool EquipmentData::IsEquipped() const { return Store().GetBool("EquipmentIsEquipped" + GUID, false); }
void EquipmentData::SetIsEquipped(bool value) const { Store().SetBool("EquipmentIsEquipped" + GUID, value); }

namespace {

// A stored quality outside the table reads as the nearest one.
float QualityFactor(const EquipmentData& e) {
  const int q = std::clamp(e.QualityLv(), 0, static_cast<int>(EquipmentData::QualityBonus.size()) - 1);
  return EquipmentData::QualityBonus[static_cast<std::size_t>(q)];
}

// Base plus one step of gain per level: each finished stage adds its ten
// levels and the first step of the next, the current stage its levels so far.
float MainStat(const EquipmentData& e, float base, const std::vector<float>& up) {
  if (up.empty()) return 0.0f;
  const int state = e.State();
  float value = base;
  for (int i = 0; i <= state - 2; ++i) value += 10.0f * At(up, i) + At(up, i + 1);
  value += static_cast<float>(e.StateLevel()) * At(up, state - 1);
  return value * QualityFactor(e);
}

}  // namespace

float EquipmentData::CurAtk() const { return MainStat(*this, BasicATK, AtkUp); }
float EquipmentData::CurDef() const { return MainStat(*this, BasicDef, DefUp); }
float EquipmentData::CurHp() const { return MainStat(*this, BasicHp, HpUp); }
float EquipmentData::CurCombo() const { return BasicCombo * QualityFactor(*this); }
float EquipmentData::CurCounter() const { return BasicCounter * QualityFactor(*this); }
float EquipmentData::CurWeaponCrit() const { return BasicWeaponCrit * QualityFactor(*this); }
float EquipmentData::CurSkillDMG() const { return BasicSkillDMG * QualityFactor(*this); }

double EquipmentData::Power() const {
  const int stage = std::clamp(State() - 1, 0, static_cast<int>(PowerBonus.size()) - 1);
  // HP weighs 4/7, in single precision as the stats are.
  const float stats = (7.0f * CurDef() + 7.0f * CurAtk() + CurHp() * 4.0f / 7.0f) *
                      PowerBonus[static_cast<std::size_t>(stage)];
  double power = stats;
  SkillManager* skills = GameEntry::Skill();
  if (!skills) return power;
  const int quality = QualityLv();
  for (const QualitySkill& q : kQualitySkills) {
    const std::string& id = this->*q.id;
    if (quality < q.quality || id.empty()) continue;
    // Only the number is read: the shared entry, no copy.
    if (auto skill = skills->GetRealSkillData(id)) power += skill->Power;
  }
  return power;
}

void EquipmentData::DoQualityEvent(const std::function<void(SkillData&)>& action) const {
  SkillManager* skills = GameEntry::Skill();
  if (!skills || !action) return;
  const int quality = QualityLv();
  for (const QualitySkill& q : kQualitySkills) {
    const std::string& id = this->*q.id;
    if (quality < q.quality || id.empty()) continue;
    std::shared_ptr<SkillData> skill;
    if (skills->TryGetSkillData(id, skill)) action(*skill);
  }
}

std::vector<std::shared_ptr<SkillData>> EquipmentData::Skills() const {
  std::vector<std::shared_ptr<SkillData>> list;
  SkillManager* skills = GameEntry::Skill();
  if (!skills) return list;
  std::shared_ptr<SkillData> rage;
  if (!RageSkillID.empty() && skills->TryGetSkillData(RageSkillID, rage)) list.push_back(std::move(rage));
  const int quality = QualityLv();
  for (const QualitySkill& q : kQualitySkills) {
    const std::string& id = this->*q.id;
    if (quality < q.quality || id.empty()) continue;
    std::shared_ptr<SkillData> skill;
    if (skills->TryGetSkillData(id, skill)) list.push_back(std::move(skill));
  }
  return list;
}

void EquipmentData::DoEquip() const {
  if (IsEquipped()) return;
  SetIsEquipped(true);
  AttributeShares shares;
  Shares(*this, shares);
  GameEntry::PlayerData()->Sheet().ApplyShares(shares, +1);
  RunQualityHooks(*this, true);
}

void EquipmentData::DoUnEquip() const {
  if (!IsEquipped()) return;
  // The same values from the same state as when it went on.
  AttributeShares shares;
  Shares(*this, shares);
  GameEntry::PlayerData()->Sheet().ApplyShares(shares, -1);
  SetIsEquipped(false);
  RunQualityHooks(*this, false);
}

}  // namespace Ostrel
