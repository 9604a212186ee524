/*
 * Turns a sheet of attribute rows into final stats, power and damage amounts. Init binds the stat
 * pointers to rows of the caller's list, or to zero rows owned by the calculator, so the formulas
 * read them without null checks. A hit takes two steps on two calculators: a Get method of the
 * attacker builds a DMGData through Outgoing or Dot, then the matching Take method of the defender
 * scales its DMG down. Both steps end in Clamp0, and the crit flag rolled in the first decides
 * whether crit reduction applies in the second.
 */
#include "data/formulas/dmg_calculator.h"

#include <cmath>

#include "engine/core/random.h"

namespace Ostrel {

namespace {

// Stats are whole percents: Up(25) is 1.25 and Down(25) is 0.75. Down turns negative above 100,
// which the clamp at the end of a step turns into 0.
inline float Up(float v) { return 1 + v / 100; }
inline float Down(float v) { return 1 - v / 100; }
inline float B(const AttributeData* a) { return a->BattleData(); }
inline float R(const AttributeData* a) { return a->RealData(); }
// q(X, F) = X / (X + F).
inline float Q(const AttributeData* a, float f) {
  // Gives diminishing returns: with f = 3 a stat of 3 yields 0.5 and a stat of 9 yields 0.75,
  // approaching 1 as the stat grows.
  const float x = a->BattleData();
  return x / (x + f);
}
// No hit heals. A defence at -Def_Factor divides by zero; the infinite or
// NaN amount that comes of it is no hit either, so it never reaches a life bar.
inline float Clamp0(float v) { return std::isfinite(v) && v > 0 ? v : 0; }

}  // namespace

// Init needs a list to bind to, so an empty static one is passed and then dropped. Resetting list_
// to null makes GetAttribute and the power sums skip their loops and keeps the shared static from
// being exposed through List().
DMGCalculator::DMGCalculator() {
  static std::vector<AttributeData> empty;
  Init(empty);
  list_ = nullptr;
}

AttributeData* DMGCalculator::GetAttribute(AttributeID id) {
  if (list_ && id != AttributeID::None)
    for (AttributeData& row : *list_)
      if (row.GetAttributeID() == id) return &row;
  standIns_.push_back(std::make_unique<AttributeData>());
  return standIns_.back().get();
}

void DMGCalculator::Init(std::vector<AttributeData>& list) {
  list_ = &list;
  standIns_.clear();
  // One pass over the list instead of one search per stat.
  std::array<AttributeData*, IdCount<AttributeID>() + 1> first{};
  for (AttributeData& row : list) {
    const int id = static_cast<int>(row.GetAttributeID());
    // Keeps the first row for an identifier and ignores later duplicates. Index 0 stays unused,
    // which is why the array has one extra element.
    if (id > 0 && !first[id]) first[id] = &row;
  }
  auto bind = [&](AttributeID id) -> AttributeData* {
    if (AttributeData* row = first[static_cast<int>(id)]) return row;
    standIns_.push_back(std::make_unique<AttributeData>());
    return standIns_.back().get();
  };
  using A = AttributeID;
  // A new stat pointer needs a line in this block; otherwise it stays null and the first formula
  // that reads it dereferences null.
  BasicHp = bind(A::生命);
  Constitution = bind(A::体质);
  Hp_PCT = bind(A::生命值百分比);
  GlobalHp_PCT = bind(A::全局生命值百分比);
  BasicAtk = bind(A::攻击力);
  Strength = bind(A::力量);
  Atk_PCT = bind(A::攻击力百分比);
  GlobalAtk_PCT = bind(A::全局攻击力百分比);
  BasicDef = bind(A::防御);
  Stamina = bind(A::耐力);
  Def_PCT = bind(A::防御百分比);
  GlobalDef_PCT = bind(A::全局防御百分比);
  CRIT = bind(A::暴击率);
  CRIT_Weapon = bind(A::武器暴击率);
  CRIT_BasicAttack = bind(A::普攻暴击率);
  CRIT_Skill = bind(A::技能暴击率);
  CRIT_Dot = bind(A::持续伤害暴击率);
  CRIT_DMG = bind(A::暴击伤害);
  CRIT_BasicDMG = bind(A::普攻暴击伤害);
  CRIT_SkillDMG = bind(A::技能暴击伤害);
  CRIT_KnifeDMG = bind(A::飞刀暴击伤害);
  CRIT_DMGReduce = bind(A::暴击伤害减免);
  DMGUp = bind(A::增伤);
  GlobalDMGUp = bind(A::全局伤害);
  DMGReduce = bind(A::减伤);
  GlobalDMGReduce = bind(A::全局伤害减免);
  BasicAtkDMG = bind(A::普攻伤害);
  BasicAtkReduce = bind(A::普攻伤害减免);
  SkillDMG = bind(A::技能伤害);
  SkillDMGReduce = bind(A::技能伤害减免);
  RageSkillDMG = bind(A::怒气技伤害);
  RageSkillDMGReduce = bind(A::怒气技伤害减免);
  ComboDMG = bind(A::连击伤害);
  ComboDMGReduce = bind(A::连击伤害减免);
  CounterDMG = bind(A::反击伤害);
  CounterDMGReduce = bind(A::反击伤害减免);
  LightningDMG = bind(A::电系伤害);
  LightningDMGReduce = bind(A::电系伤害减免);
  KnifeDMG = bind(A::飞刀伤害);
  KnifeDMGReduce = bind(A::飞刀伤害减免);
  SwordDMG = bind(A::剑气伤害);
  SwordDMGReduce = bind(A::剑气伤害减免);
  SpearDMG = bind(A::光枪伤害);
  SpearDMGReduce = bind(A::光枪伤害减免);
  FireDMG = bind(A::火系伤害);
  FireDMGReduce = bind(A::火系伤害减免);
  IceDMG = bind(A::冰系伤害);
  IceDMGReduce = bind(A::冰系伤害减免);
  PoisonDMG = bind(A::毒系伤害);
  PoisonDMGReduce = bind(A::毒系伤害减免);
  DotDMG = bind(A::持续伤害增伤);
  DotDMGReduce = bind(A::持续伤害减免);
  PetDMG = bind(A::宠物伤害);
  PetDMGReduce = bind(A::宠物伤害减免);
  SiBaDaDMG = bind(A::斗魂伤害);
}

// ---- final stats and power ----

float DMGCalculator::FinalHp() const { return R(BasicHp) * Up(R(Hp_PCT)) * R(Constitution) * Up(R(GlobalHp_PCT)); }
// Strength is a plain multiplier, not a percent: 100 attack, 20 %, Strength 1.5 and 10 % global
// give 100 x 1.2 x 1.5 x 1.1 = 198. A sheet without a Strength row therefore has an attack of 0.
// Stamina and Constitution act the same way on defence and life.
float DMGCalculator::FinalAtk() const { return R(BasicAtk) * Up(R(Atk_PCT)) * R(Strength) * Up(R(GlobalAtk_PCT)); }
float DMGCalculator::FinalDef() const { return R(BasicDef) * Up(R(Def_PCT)) * R(Stamina) * Up(R(GlobalDef_PCT)); }
float DMGCalculator::BattleHp() const { return B(BasicHp) * Up(B(Hp_PCT)) * B(Constitution) * Up(B(GlobalHp_PCT)); }
float DMGCalculator::BattleAtk() const { return B(BasicAtk) * Up(B(Atk_PCT)) * B(Strength) * Up(B(GlobalAtk_PCT)); }
float DMGCalculator::BattleDef() const { return B(BasicDef) * Up(B(Def_PCT)) * B(Stamina) * Up(B(GlobalDef_PCT)); }

// Adds Power x value of each row to the basic attack before multiplying: 100 attack and one other
// row of weight 2 and value 5 give 110. The basic attack row is in the list too, so a nonzero
// weight on it counts on top of the starting value.
float DMGCalculator::FakeAtk() const {
  float weighted = R(BasicAtk);
  if (list_)
    for (const AttributeData& row : *list_) weighted += row.Power * row.RealData();
  return weighted * Up(R(Atk_PCT)) * R(Strength) * Up(R(GlobalAtk_PCT));
}

float DMGCalculator::Power() const { return FinalHp() * 1.75f + FinalDef() * 7 + FakeAtk() * 7; }

// Life counts without Constitution or percent bonuses: 1000 life and one other row of weight 1 and
// value 100 give 1750 + 700 = 2450.
float DMGCalculator::MonsterPower() const {
  float power = B(BasicHp) * 1.75f;
  if (list_)
    for (const AttributeData& row : *list_) power += row.Power * row.BattleData() * 7;
  return power;
}

// ---- outgoing ----

int DMGCalculator::Draw() { return rng_ ? rng_->Range(0, 100) : engine::Random::Range(0, 100); }

// Shared path of the direct hits. Entries of up multiply one by one, while those of critChance and
// critDamage are summed first. With 1000 attack, 700 defence and factor 1, Raw leaves 500; one up
// stat of 20 makes it 600, and a crit with 50 crit damage makes it 1500.
DMGData DMGCalculator::Outgoing(DMGFighter& killer, const DMGFighter& target, DMGType type, DMGColor color,
                                float factor, Stats up, Stats critChance, Stats critDamage, float tempCrit) {
  const float atk = killer.CurAtk();
  const float def = target.CurDef();
  float ups = 1;
  // Separate factors compound: 20 and 10 give 1.32, not 1.3.
  for (const AttributeData* a : up) ups *= Up(B(a));
  const int r = Draw();
  DMGData data;
  data.Killer = &killer;
  data.Type = type;
  data.Color = color;
  float chance = 0;
  for (const AttributeData* a : critChance) chance += B(a);
  chance += tempCrit;
  chance -= target.CritIgnoreValue();
  float amount = factor * Raw(atk, def) * ups;
  // The comparison is strict because r starts at 0: a chance of 0 or less cannot crit, 1 crits on
  // r = 0 alone, and 100 crits on any roll.
  if (chance > static_cast<float>(r)) {
    data.IsCrit = true;
    float critDmg = 0;
    for (const AttributeData* a : critDamage) critDmg += B(a);
    amount *= 2 + critDmg / 100;
  }
  data.DMG = Clamp0(amount);
  return data;
}

DMGData DMGCalculator::GetBasicAttackDMG(DMGFighter& k, const DMGFighter& t) {
  return Outgoing(k, t, DMGType::BasicAtk, DMGColor::Physics, 1, {BasicAtkDMG, DMGUp, GlobalDMGUp},
                  {CRIT, CRIT_BasicAttack, CRIT_Weapon}, {CRIT_DMG, CRIT_BasicDMG});
}
// Differs from the basic attack in reading ComboDMG instead of BasicAtkDMG and in leaving
// CRIT_Weapon out of the chance.
DMGData DMGCalculator::GetComboDMG(DMGFighter& k, const DMGFighter& t) {
  return Outgoing(k, t, DMGType::BasicAtk, DMGColor::Physics, 1, {ComboDMG, DMGUp, GlobalDMGUp},
                  {CRIT, CRIT_BasicAttack}, {CRIT_DMG, CRIT_BasicDMG});
}
DMGData DMGCalculator::GetCounterDMG(DMGFighter& k, const DMGFighter& t) {
  return Outgoing(k, t, DMGType::BasicAtk, DMGColor::Physics, 1, {CounterDMG, DMGUp, GlobalDMGUp},
                  {CRIT, CRIT_BasicAttack}, {CRIT_DMG, CRIT_BasicDMG});
}
DMGData DMGCalculator::GetSpartaAttackDMG(DMGFighter& k, const DMGFighter& t) {
  return Outgoing(k, t, DMGType::BasicAtk, DMGColor::Physics, 1, {SiBaDaDMG, DMGUp, GlobalDMGUp},
                  {CRIT, CRIT_BasicAttack, CRIT_Weapon}, {CRIT_DMG, CRIT_BasicDMG});
}
// The factor is a bonus on top of the full hit, so 0.2 means 1.2 times. RageSkillDMG and SkillDMG
// both multiply, and this is the one Skill hit that counts CRIT_Weapon.
DMGData DMGCalculator::GetRageSkillDMG(DMGFighter& k, const DMGFighter& t) {
  return Outgoing(k, t, DMGType::Skill, DMGColor::Physics, 1 + RageSkillDMG_Factor,
                  {RageSkillDMG, DMGUp, SkillDMG, GlobalDMGUp}, {CRIT, CRIT_Skill, CRIT_Weapon},
                  {CRIT_DMG, CRIT_SkillDMG});
}
DMGData DMGCalculator::GetLightningDMG(DMGFighter& k, const DMGFighter& t) {
  return Outgoing(k, t, DMGType::Skill, DMGColor::Lightning, LightningDMG_Factor,
                  {SkillDMG, LightningDMG, DMGUp, GlobalDMGUp}, {CRIT, CRIT_Skill}, {CRIT_DMG, CRIT_SkillDMG});
}
// Scales a finished lightning hit, so it shares that hit's single roll and crit flag; with the
// default factors it deals 0.4 x 0.5 = 0.2 of the raw hit.
DMGData DMGCalculator::GetThunderstormDMG(DMGFighter& k, const DMGFighter& t) {
  DMGData data = GetLightningDMG(k, t);
  data.DMG = Clamp0(data.DMG * ThunderstormDMG_Factor);
  return data;
}
DMGData DMGCalculator::GetSwordDMG(DMGFighter& k, const DMGFighter& t) {
  return Outgoing(k, t, DMGType::Skill, DMGColor::Physics, SwordDMG_Factor, {SkillDMG, SwordDMG, DMGUp, GlobalDMGUp},
                  {CRIT, CRIT_Skill}, {CRIT_DMG, CRIT_SkillDMG});
}
// CRIT_KnifeDMG joins the crit damage sum: 50, 20 and 30 give a multiplier of 2 + 1 = 3.
DMGData DMGCalculator::GetKnifeDMG(DMGFighter& k, const DMGFighter& t) {
  return Outgoing(k, t, DMGType::Skill, DMGColor::Physics, KnifeDMG_Factor, {SkillDMG, KnifeDMG, DMGUp, GlobalDMGUp},
                  {CRIT, CRIT_Skill}, {CRIT_DMG, CRIT_SkillDMG, CRIT_KnifeDMG});
}
DMGData DMGCalculator::GetSpearDMG(DMGFighter& k, const DMGFighter& t) {
  return Outgoing(k, t, DMGType::Skill, DMGColor::Physics, SpearDMG_Factor, {SkillDMG, SpearDMG, DMGUp, GlobalDMGUp},
                  {CRIT, CRIT_Skill}, {CRIT_DMG, CRIT_SkillDMG});
}
DMGData DMGCalculator::GetIceDMG(DMGFighter& k, const DMGFighter& t) {
  return Outgoing(k, t, DMGType::Skill, DMGColor::Ice, IceDMG_Factor, {SkillDMG, IceDMG, DMGUp, GlobalDMGUp},
                  {CRIT, CRIT_Skill}, {CRIT_DMG, CRIT_SkillDMG});
}
DMGData DMGCalculator::GetFireDMG(DMGFighter& k, const DMGFighter& t) {
  return Outgoing(k, t, DMGType::Skill, DMGColor::Fire, FireWaveDMG_Factor, {SkillDMG, FireDMG, DMGUp, GlobalDMGUp},
                  {CRIT, CRIT_Skill}, {CRIT_DMG, CRIT_SkillDMG});
}
DMGData DMGCalculator::GetFirecrackerDMG(DMGFighter& k, const DMGFighter& t) {
  return Outgoing(k, t, DMGType::Skill, DMGColor::Physics, FirecrackerDMG_Factor, {SkillDMG, DMGUp, GlobalDMGUp},
                  {CRIT, CRIT_Skill}, {CRIT_DMG, CRIT_SkillDMG});
}
DMGData DMGCalculator::GetPetDMG(DMGFighter& k, const DMGFighter& t, float tempCrit) {
  return Outgoing(k, t, DMGType::Skill, DMGColor::Physics, 1, {SkillDMG, PetDMG, DMGUp, GlobalDMGUp},
                  {CRIT, CRIT_Skill}, {CRIT_DMG, CRIT_SkillDMG}, tempCrit);
}
DMGData DMGCalculator::GetArtifactDMG(DMGFighter& k, const DMGFighter& t, float tempCrit) {
  return Outgoing(k, t, DMGType::Skill, DMGColor::Physics, 1, {SkillDMG, DMGUp, GlobalDMGUp}, {CRIT, CRIT_Skill},
                  {CRIT_DMG, CRIT_SkillDMG}, tempCrit);
}

// Reads neither DMGUp, GlobalDMGUp nor SkillDMG, and takes its chance from CRIT_Dot without the
// general CRIT. With 1000 attack, 700 defence and factor 0.2 a tick is 100 before bonuses.
DMGData DMGCalculator::Dot(float atk, float def, float ignoreCrit, float factor, const AttributeData* element,
                           DMGColor color) {
  const float ups = Up(B(element)) * Up(B(DotDMG));
  const int r = Draw();
  DMGData data;
  data.Type = DMGType::Skill;
  data.Color = color;
  float amount = factor * Raw(atk, def) * ups;
  if (B(CRIT_Dot) - ignoreCrit > static_cast<float>(r)) {
    data.IsCrit = true;
    amount *= Up(B(CRIT_DMG));
  }
  data.DMG = Clamp0(amount);
  return data;
}

DMGData DMGCalculator::GetPoisonDotDMG(float atk, float def, float IgnoreCrit) {
  return Dot(atk, def, IgnoreCrit, PoisonDotDMG_Factor, PoisonDMG, DMGColor::Poison);
}
DMGData DMGCalculator::GetFireDotDMG(float atk, float def, float IgnoreCrit) {
  return Dot(atk, def, IgnoreCrit, FireDotDMG_Factor, FireDMG, DMGColor::Fire);
}

// hpLimit multiplies directly, so a tenth is passed as 0.1, not 10. No roll is drawn here; the
// caller decides isCrit.
float DMGCalculator::GetHpDMG(float hp, float hpLimit, bool isCrit) const {
  float amount = hp * hpLimit;
  if (isCrit) amount *= Up(B(CRIT_DMG));
  return Clamp0(amount);
}

// With the default Def_Factor a defence of 700 halves the hit and 2100 quarters it; a defence of
// -350 doubles it.
float DMGCalculator::GetBasicDMG(float atk, float monsterDef) const { return Clamp0(Raw(atk, monsterDef)); }

// ---- incoming ----

float DMGCalculator::SkillReduceFactor() const {
  const float s = Q(SkillDMGReduce, SkillDMGReduce_Factor);
  // For s above 1 the usual 1 - s would be negative and clamp the hit to 0. A stat of 5 gives 0.5;
  // a stat of -10 gives s = 2 and doubles the hit.
  return s <= 1 ? 1 - s : s;
}

// Last step of the Take methods. The crit reduction scales the whole critical amount, not just the
// part the crit added.
float DMGCalculator::CritReduced(const DMGData& data, float amount) const {
  if (data.IsCrit) amount *= Down(B(CRIT_DMGReduce));
  return Clamp0(amount);
}

// kindReduce may be null for kinds without a reduction stat. A hit of 1000 with SkillDMGReduce 5,
// DMGReduce 20, GlobalDMGReduce 10 and a kind reduction of 50 goes 500, 400, 360, 180.
float DMGCalculator::TakeSkill(const DMGData& data, const AttributeData* kindReduce) const {
  float amount = data.DMG * SkillReduceFactor() * Down(B(DMGReduce)) * Down(B(GlobalDMGReduce));
  if (kindReduce) amount *= Down(B(kindReduce));
  return CritReduced(data, amount);
}

float DMGCalculator::TakeBasicAttackDMG(const DMGData& data) const {
  return CritReduced(data, data.DMG * (1 - Q(BasicAtkReduce, BasicAttackDMGReduce_Factor)) * Down(B(DMGReduce)) *
                               Down(B(GlobalDMGReduce)));
}
// Two curves multiply: ComboDMGReduce 1.5 and BasicAtkReduce 3 each halve the hit, leaving a
// quarter. Counter hits work the same with their own factor.
float DMGCalculator::TakeComboDMG(const DMGData& data) const {
  return CritReduced(data, data.DMG * (1 - Q(ComboDMGReduce, ComboDMGReduce_Factor)) *
                               (1 - Q(BasicAtkReduce, BasicAttackDMGReduce_Factor)) * Down(B(DMGReduce)) *
                               Down(B(GlobalDMGReduce)));
}
float DMGCalculator::TakeCounterDMG(const DMGData& data) const {
  return CritReduced(data, data.DMG * (1 - Q(CounterDMGReduce, CounterDMGReduce_Factor)) *
                               (1 - Q(BasicAtkReduce, BasicAttackDMGReduce_Factor)) * Down(B(DMGReduce)) *
                               Down(B(GlobalDMGReduce)));
}
float DMGCalculator::TakeRageSkillDMG(const DMGData& data) const {
  return CritReduced(data, data.DMG * SkillReduceFactor() * Down(B(RageSkillDMGReduce)) * Down(B(DMGReduce)) *
                               Down(B(GlobalDMGReduce)));
}
// The caller must pick the method that matches the hit: knife, sword and spear hits carry the same
// Type and Color, so DMGData cannot tell them apart.
float DMGCalculator::TakeLightningDMG(const DMGData& data) const { return TakeSkill(data, LightningDMGReduce); }
float DMGCalculator::TakeKnifeDMG(const DMGData& data) const { return TakeSkill(data, KnifeDMGReduce); }
float DMGCalculator::TakeSwordDMG(const DMGData& data) const { return TakeSkill(data, SwordDMGReduce); }
float DMGCalculator::TakeSpearDMG(const DMGData& data) const { return TakeSkill(data, SpearDMGReduce); }
float DMGCalculator::TakeFireDMG(const DMGData& data) const { return TakeSkill(data, FireDMGReduce); }
float DMGCalculator::TakeIceDMG(const DMGData& data) const { return TakeSkill(data, IceDMGReduce); }
float DMGCalculator::TakePetDMG(const DMGData& data) const { return TakeSkill(data, PetDMGReduce); }
float DMGCalculator::TakeFirecrackerDMG(const DMGData& data) const { return TakeSkill(data, nullptr); }
float DMGCalculator::TakeArtifactDMG(const DMGData& data) const { return TakeSkill(data, nullptr); }

// The general and skill reductions are not applied. count scales the one computed tick, crit
// included: 100 damage, reductions of 20 and 50 and a count of 3 give 120, and a count of 0 gives
// 0.
float DMGCalculator::TakePosionDotDMG(const DMGData& data, int count) const {
  return CritReduced(data, data.DMG * Down(B(DotDMGReduce)) * Down(B(PoisonDMGReduce)) * static_cast<float>(count));
}
float DMGCalculator::TakeFireDotDMG(const DMGData& data, int count) const {
  return CritReduced(data, data.DMG * Down(B(DotDMGReduce)) * Down(B(FireDMGReduce)) * static_cast<float>(count));
}

}  // namespace Ostrel
