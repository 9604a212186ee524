// EquipmentData as one owned item: its stored state, its stats and power,
// its skills, putting it on and taking it off, and the upgrades, combine,
// demotion and reset.
#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_data_store.h"
#include "core/kernel/game_entry.h"
#include "core/localization/localization_manager.h"
#include "data/data_access.h"
#include "data/data_manager.h"
#include "data/managers/equipment_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/managers/skill_manager.h"
#include "data/records/record_hooks.h"
#include "data/tables/equipment_tables.h"
#include "engine/core/log.h"

namespace Ostrel {

namespace {

// Keeps an owned item's quality, stage, level and worn flag in the store under its GUID, and works
// out stats, power, skills and prices from them on demand. Putting the item on adds its shares to
// the player's sheet, and taking it off subtracts shares computed afresh, so both must see the
// same stored state. Upgrades, combining, demotion and reset therefore run through OnValueChanged,
// which takes a worn item off, makes the change and puts it back on. Paid changes are checked
// first, then charged, then applied.
float At(const std::vector<float>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : 0.0f;
}

// The quality skill ids in the order they unlock, with the quality each needs.
struct QualitySkill {
  std::string EquipmentData::*id;
  int quality;
};
// The thresholds are the qualities at which QuiltyColorIndex first reaches 1, 2, 3, 4 and 5. Each
// entry holds a pointer to member, so one loop can read the right id from whichever item it runs
// on.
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
  // Only skills unlocked at the stored quality are reached. When the quality of a worn item
  // changes, the take-off hooks run for the old set of skills and the put-on hooks for the new
  // one.
  e.DoQualityEvent([putOn](SkillData& skill) {
    ForEachAccountAffix(skill, [putOn](SkillAffixEffectData& effect) {
      if (putOn) effect.OnSetEquipment();
      else effect.OnUnloadEquipment();
    });
  });
}

}  // namespace

// These accessors hold no value of their own: the setters are const because they write to the
// store, and two objects with the same GUID share one state. With nothing stored, quality is 3
// when IsSSR is 1, else 0, and stage and level are both 1.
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
  // With base 10, gains 1, 2, 3 and stage 3 at level 4, the loop adds 10 + 2 and 20 + 3, and the
  // line after it 4 x 3, giving 57 before the quality factor. A stage beyond the list adds
  // nothing, since At returns 0 there.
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
  // Defence 10, attack 20 and HP 70 make 70 + 140 + 40 = 250 before the stage bonus. Skill power
  // is added after that bonus, so the stage does not scale it.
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
  // The rage skill needs no quality and comes first, ahead of the quality skills in unlock order.
  // Ids the manager cannot resolve are left out.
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
  // The flag is cleared before the take-off hooks run, just as DoEquip sets it before the put-on
  // hooks, so a hook that reads IsEquipped sees the new state.
  SetIsEquipped(false);
  RunQualityHooks(*this, false);
}

// ------------------------------------------------------- costs and upgrades

namespace {

// The count of the upgrade row of a level (1..100), by position when the
// table is in order, else by name; 0 when the table lacks it.
int UpgradeCount(int level) {
  auto& rows = Data().GetAllEquipmentUpgradeData();
  const std::string id = "Level" + std::to_string(level);
  if (level >= 1 && level <= static_cast<int>(rows.size()) && rows[static_cast<std::size_t>(level - 1)].ID == id)
    return rows[static_cast<std::size_t>(level - 1)].Count;
  const EquipmentUpgradeData* row = Data().GetEquipmentUpgradeData(id);
  return row ? row->Count : 0;
}

int EvolutionCount(int state) {
  auto& rows = Data().GetAllEquipmentEvolutionData();
  const std::string id = "Evolution" + std::to_string(state);
  if (state >= 1 && state <= static_cast<int>(rows.size()) && rows[static_cast<std::size_t>(state - 1)].ID == id)
    return rows[static_cast<std::size_t>(state - 1)].Count;
  const EquipmentEvolutionData* row = Data().GetEquipmentEvolutionData(id);
  return row ? row->Count : 0;
}

std::string Localized(std::string_view key) {
  const LocalizationManager* loc = GameEntry::Localization();
  return loc ? loc->GetValue(key) : std::string(key);
}

// One decimal at most, without a trailing ".0" (the ".#" pattern).
std::string OneDecimal(double value) {
  std::string text = fmt::format("{:.1f}", value);
  if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
  return text;
}

}  // namespace

void EquipmentData::Init(const std::string& guid, int quality) {
  // The GUID has to be set before the quality, because it is part of the store key. An empty guid
  // leaves the current one and its stored quality alone, and only the snapshot of the stats is
  // taken.
  if (!guid.empty()) {
    GUID = guid;
    SetQualityLv(quality);
  }
  SetAttribute();
}

int EquipmentData::QuiltyColorIndex() const {
  const int q = QualityLv();
  return q < 3 ? q : q <= 5 ? 3 : q <= 9 ? 4 : 5;
}

// Counts the steps above the first quality of the colour: quality 8 is two above 6 and gives 2.
// Qualities that begin a colour, and values outside the list, give 0.
int EquipmentData::CombineIndex() const {
  switch (QualityLv()) {
    case 4:
    case 7:
    case 11: return 1;
    case 5:
    case 8:
    case 12: return 2;
    case 9:
    case 13: return 3;
    case 14: return 4;
    default: return 0;
  }
}

bool EquipmentData::IsColorChange() const {
  // True at the last quality of a colour, where one more step raises QuiltyColorIndex. DoQualityUp
  // takes no general material at these steps.
  const int q = QualityLv();
  return q == 0 || q == 1 || q == 2 || q == 5 || q == 9;
}

bool EquipmentData::IsCanDowngradeQuality() const {
  const int q = QualityLv();
  return q == 4 || q == 5 || (q >= 7 && q <= 9) || (q >= 11 && q <= 14);
}

// The price of leaving a level is filed under that level: at level 4 this is row Level4, and
// UsedUpgradeRes counts Level1 to Level3 as already paid.
int EquipmentData::CurUpgradeRes() const { return UpgradeCount(CurLevel()); }

int EquipmentData::UsedUpgradeRes() const {
  int sum = 0;
  for (int lv = 1; lv < CurLevel(); ++lv) sum += UpgradeCount(lv);
  return sum;
}

int EquipmentData::CurEvolutionRes() const { return EvolutionCount(State()); }

int EquipmentData::UsedEvolutionRes() const {
  int sum = 0;
  for (int s = 1; s < State(); ++s) sum += EvolutionCount(s);
  return sum;
}

int EquipmentData::CurOneClickUpgradeRes() const {
  const int level = CurLevel();
  int sum = UpgradeCount(level);
  // Stops before the next multiple of ten, where the stage ends: from level 13 it sums the rows of
  // 13 to 19. The start level is added outside the loop because it may itself be a multiple of
  // ten.
  for (int lv = level + 1; lv % 10 != 0 && lv <= 100; ++lv) sum += UpgradeCount(lv);
  return sum;
}

bool EquipmentData::IsCanOnClickLevelUp() const {
  return !IsMaxLevel() && !IsReady2Evolution() && Data().EquipmentStone() >= CurOneClickUpgradeRes();
}

bool EquipmentData::CanUp() const {
  if (!IsEquipped() || IsMaxLevel()) return false;
  if (!IsReady2Evolution()) return Data().EquipmentStone() >= CurUpgradeRes();
  return Data().EquipmentDrawing() >= CurEvolutionRes();
}

bool EquipmentData::DoLevelUp() {
  if (IsMaxLevel()) return engine::log::Error("已是最高等级,请检查UI代码"), false;
  if (IsReady2Evolution()) return engine::log::Error("需要先进阶才可以继续升级,请检查UI代码"), false;
  // Read before the change, because the price follows the stored level.
  const int cost = CurUpgradeRes();
  if (Data().EquipmentStone() < cost) return engine::log::Error("装备强化不足，无法升级"), false;
  Data().UseEquipmentStone(cost);
  OnValueChanged([this] { SetStateLevel(StateLevel() + 1); });
  return true;
}

bool EquipmentData::DoOnClickLevelUp() {
  if (IsMaxLevel()) return engine::log::Error("已是最高等级,请检查UI代码"), false;
  if (IsReady2Evolution()) return engine::log::Error("需要先进阶才可以继续升级,请检查UI代码"), false;
  const int cost = CurOneClickUpgradeRes();
  if (Data().EquipmentStone() < cost) return engine::log::Error("装备强化不足，无法一键升级"), false;
  Data().UseEquipmentStone(cost);
  OnValueChanged([this] { SetStateLevel(10); });
  return true;
}

bool EquipmentData::DoStateUp() {
  if (IsMaxLevel()) return engine::log::Error("已是最高等级,请检查UI代码"), false;
  if (!IsReady2Evolution()) return engine::log::Error("未满足进阶条件,请检查UI代码"), false;
  const int cost = CurEvolutionRes();
  if (Data().EquipmentDrawing() < cost) return engine::log::Error("装备图纸不足，无法进阶"), false;
  Data().UseEquipmentDrawing(cost);
  OnValueChanged([this] {
    SetState(State() + 1);
    // Starting at level 0 loses no stats, because MainStat credits a finished stage with the first
    // gain of the next. With gains 1 and 2, stage 1 at level 10 adds 10 to the base, and stage 2
    // at level 0 adds 10 + 2.
    SetStateLevel(0);
  });
  return true;
}

int EquipmentData::GetRewardId() const {
  if (PartId < kWeapon || PartId > kJewelry) return 0;
  const int q = QualityLv();
  if (q < 0 || q >= 15) return 0;
  const int base = static_cast<int>(RewardID::紫色武器通用合成材料) + PartId - 1;
  // The materials must sit in RewardID in runs of four, one per part, with the three tiers in
  // order: PartId 2 at quality 7 lands 1 + 4 = 5 past the first one.
  return base + (q < 6 ? 0 : q < 10 ? 4 : 8);
}

CombineInfo EquipmentData::CurCombineInfo() const {
  CombineInfo info;
  const int q = QualityLv();
  int b = 1;
  int digit = 0;
  // Here b counts the gain in units of 50 percent, and digit is the skill level to announce, with
  // 0 for none. At quality 5 the gain is 3 x 50 = 150% and the text names level 3. Cases that set
  // no NeedCount keep the default of CombineInfo.
  switch (q) {
    case 0: info.NeedCount = 2; break;
    case 1: info.NeedCount = 2, digit = 1; break;
    case 2: info.NeedCount = 2, digit = 2; break;
    case 5: info.NeedCount = 2, b = 3, digit = 3; break;
    case 6:
    case 7:
    case 8: b = 2; break;
    case 9: info.NeedCount = 2, b = 4, digit = 4; break;
    default: b = q >= 10 ? 2 : 1; break;
  }
  if (digit) {
    std::string text = Localized("装备技能升至X级");
    if (auto at = text.find("XX"); at != std::string::npos) text.replace(at, 2, std::to_string(digit));
    info.SkillInfo = std::move(text);
  }
  const std::string gain = fmt::format("+{}%", 50 * b);
  auto add = [&](std::string_view label, std::string value) {
    info.AttributeInfos.emplace_back(Localized(label), std::move(value));
  };
  switch (PartId) {
    case kWeapon: {
      add("攻击力", gain);
      // A rate the weapon lacks has a base of 0 and gets no line. With b at 2, a base of 0.025
      // reads as 2 x 0.025 x 0.5 x 100, or +2.5%.
      const std::pair<float, std::string_view> rates[] = {{BasicCombo, "连击率"},
                                                          {BasicCounter, "反击率"},
                                                          {BasicWeaponCrit, "武器暴击率"},
                                                          {BasicSkillDMG, "技能伤害"}};
      // The rates are fractions; the gain reads in percent.
      for (const auto& [base, label] : rates)
        if (base > 0) add(label, "+" + OneDecimal(static_cast<double>(b) * base * 0.5 * 100) + "%");
      break;
    }
    case kCloth: add("生命", gain); break;
    case kRing: add("攻击力", gain), add("防御", gain); break;
    case kJewelry: add("生命", gain), add("防御", gain); break;
    default: break;
  }
  return info;
}

bool EquipmentData::DoQualityUp(const std::vector<std::shared_ptr<EquipmentData>>& equipments,
                                const std::optional<RewardData>& combineRes) {
  if (IsMaxQuality()) return engine::log::Error("已经是最高品质"), false;
  EquipmentManager& manager = *GameEntry::Equipment();
  // Everything is checked before anything is spent.
  const auto candidates = manager.GetCombineEquipments(*this);
  // A feed must be non-null, different from this item, among the manager's candidates and absent
  // from the earlier entries. The last test stops one item listed twice from counting as two
  // materials.
  for (std::size_t i = 0; i < equipments.size(); ++i) {
    const auto& feed = equipments[i];
    const bool eligible = feed && feed.get() != this &&
                          std::find(candidates.begin(), candidates.end(), feed) != candidates.end() &&
                          std::find(equipments.begin(), equipments.begin() + static_cast<std::ptrdiff_t>(i), feed) ==
                              equipments.begin() + static_cast<std::ptrdiff_t>(i);
    if (!eligible) {
      engine::log::Errorf("装备{}不能用于合成{}", feed ? feed->GUID : std::string(), GUID);
      return false;
    }
  }
  int units = 0;
  std::optional<RewardID> material;
  // A count of 0 or less is treated as no general material. Otherwise the id must parse and match
  // GetRewardId, which ties it to this item's part and tier.
  if (combineRes && combineRes->Reward > 0) {
    material = ParseId<RewardID>(combineRes->ID);
    if (IsColorChange() || !material || static_cast<int>(*material) != GetRewardId()) {
      engine::log::Errorf("“{}”不能用于合成{}", combineRes->ID, ID);
      return false;
    }
    if (manager.GeneralQualityCount(*material) < combineRes->Reward) {
      engine::log::Errorf("通用合成材料“{}”不足{}", combineRes->ID, combineRes->Reward);
      return false;
    }
    units = combineRes->Reward;
  }
  // The sum must be exact, since a surplus would be used up too: at quality 0 the need is 2, so
  // one feed and three feeds are both refused.
  const int need = CurCombineInfo().NeedCount;
  if (static_cast<int>(equipments.size()) + units != need) {
    engine::log::Errorf("合成{}需要{}件材料,给了{}件", ID, need, static_cast<int>(equipments.size()) + units);
    return false;
  }
  for (const auto& feed : equipments) manager.RemoveEquipment(*feed);
  if (material) manager.UseGeneralQuality(*material, units);
  OnValueChanged([this] { SetQualityLv(QualityLv() + 1); });
  return true;
}

RewardData EquipmentData::UsedCombineEquipments() const {
  const int q = QualityLv();
  // Demotion lands on the first quality of the colour: 3, 6 or 10. Quality 9 gives back two items,
  // this one and a new one at 6, and with the two units from UsedGeneralCombineRes that accounts
  // for its CombineIndex of 3.
  const int floor = q < 6 ? 3 : q < 10 ? 6 : 10;
  return RewardData(GetEquipmentID(), q == 9 ? 2 : 1, floor);
}

std::optional<RewardData> EquipmentData::UsedGeneralCombineRes() const {
  int amount = 0;
  switch (QualityLv()) {
    case 4:
    case 7:
    case 11: amount = 1; break;
    case 5:
    case 8:
    case 9:
    case 12: amount = 2; break;
    case 13: amount = 3; break;
    case 14: amount = 4; break;
    default: return std::nullopt;
  }
  const int id = GetRewardId();
  if (id == 0) return std::nullopt;
  return RewardData(static_cast<RewardID>(id), amount);
}

bool EquipmentData::DoQualityDown() {
  if (!IsCanDowngradeQuality()) return engine::log::Error("不满足降低品质条件,请检查UI代码"), false;
  OnValueChanged([this] {
    // Both refunds are derived from the current quality, so they have to be taken before
    // SetQualityLv lowers it.
    const RewardData items = UsedCombineEquipments();
    const std::optional<RewardData> material = UsedGeneralCombineRes();
    std::vector<RewardData> shown{items};
    if (material) shown.push_back(*material);
    EventManager::Send(EventID::AddReward, MakeEventArgs(shown));
    EquipmentManager& manager = *GameEntry::Equipment();
    if (material) manager.AddGeneralQuality(*material);
    // The first item in the count is this one, demoted in place, so just the second has to be
    // created.
    if (items.Reward > 1) manager.GetNewEquipment(*this, items.QualityLv);
    SetQualityLv(items.QualityLv);
  });
  return true;
}

void EquipmentData::ResetLevel() {
  OnValueChanged([this] {
    // Both sums come from the stored stage and level, so they are taken before those go back to 1.
    // The quality is left as it is.
    const int stones = UsedUpgradeRes();
    const int drawings = UsedEvolutionRes();
    EventManager::Send(EventID::AddReward,
                       MakeEventArgs(std::vector<RewardData>{RewardData(RewardID::装备强化石, stones),
                                                             RewardData(RewardID::装备图纸, drawings)}));
    Data().AddEquipmentStone(stones, false);
    Data().AddEquipmentDrawing(drawings, false);
    SetState(1);
    SetStateLevel(1);
  });
}

const EquipmentRageSkillData* EquipmentData::RageData() const {
  // The flag is kept apart from the pointer so that a missing row is remembered too and not
  // searched for again. A RageSkillID changed after the first call has no effect here.
  if (!rageLooked_) {
    rageLooked_ = true;
    rageData_ = RageSkillID.empty() ? nullptr : Data().GetEquipmentRageSkillData(RageSkillID);
  }
  return rageData_;
}

void EquipmentData::OnValueChanged(const std::function<void()>& action) {
  // The shares are subtracted at the old state and added at the new one. Changing a worn item's
  // state outside this method would make the later take-off subtract other numbers than were put
  // on.
  if (IsEquipped()) {
    PlayerDataManager& player = *GameEntry::PlayerData();
    // Power is taken while the item is still on, so the event compares worn with worn rather than
    // with the sheet lacking the item.
    const float before = player.Power();
    DoUnEquip();
    if (action) action();
    DoEquip();
    EventManager::Send(EventID::ChangePower, MakeEventArgs(before, player.Power()));
  } else if (action) {
    action();
  }
  // Logs the difference from the last snapshot, so it must come before SetAttribute overwrites it.
  // The refresh event in between is sent while the Add fields still hold the earlier stats.
  GetAttribute();
  // The manager's own record, so a screen holding it sees the same object.
  std::shared_ptr<EquipmentData> self;
  if (EquipmentManager* manager = GameEntry::Equipment()) self = manager->GetEquipmentByGUID(GUID);
  // When the manager has no record, or another object holds this GUID, the event carries a copy. A
  // shared pointer built straight from this would try to delete an object it does not own.
  if (!self || self.get() != this) self = std::make_shared<EquipmentData>(*this);
  EventManager::Send(EventID::RefreshEquipmentData, MakeEventArgs(self));
  SetAttribute();
}

void EquipmentData::SetAttribute() {
  AddAtk = CurAtk();
  AddDef = CurDef();
  AddHp = CurHp();
  AddCombo = CurCombo();
  AddCounter = CurCounter();
  AddWeaponCrit = CurWeaponCrit();
  AddSkillDMG = CurSkillDMG();
}

void EquipmentData::GetAttribute() const {
  engine::log::Infof("攻击力增加<color=green>{}</color>\n", CurAtk() - AddAtk);
  engine::log::Infof("防御力增加<color=green>{}</color>\n", CurDef() - AddDef);
  engine::log::Infof("生命值增加<color=green>{}</color>\n", CurHp() - AddHp);
  engine::log::Infof("连击率增加<color=green>{}</color>\n", CurCombo() - AddCombo);
  engine::log::Infof("反击率增加<color=green>{}</color>\n", CurCounter() - AddCounter);
  engine::log::Infof("武器暴击率增加<color=green>{}</color>\n", CurWeaponCrit() - AddWeaponCrit);
  engine::log::Infof("技能伤害增加<color=green>{}</color>", CurSkillDMG() - AddSkillDMG);
}

}  // namespace Ostrel
