#pragma once
// The damage and power formulas over one sheet of attribute rows. The
// account sheet has one calculator (read through PlayerDataManager); every
// fighter of a fight gets its own over its own copied rows. The attacker's
// calculator computes an outgoing hit, the defender's then reduces it.
//
// All arithmetic is single precision. Percent stats hold whole percents:
// up(v) = 1 + v / 100, down(v) = 1 - v / 100. Outgoing hits read battle
// values; each draws one integer 0..99 for its crit roll, crit or no crit
// possible, so the random stream advances once per hit.
//
// No hit heals: every amount is clamped at 0 when it leaves an outgoing and
// an incoming step (negative up-stats or reductions above 100 % give 0, not
// a negative hit).
#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

#include "data/attributes/attribute.h"
#include "data/formulas/dmg_data.h"

namespace engine {
class Rng;
}

namespace Ostrel {

class DMGCalculator {
 public:
  float Def_Factor = 700;
  float BasicAttackDMGReduce_Factor = 3;
  float ComboDMGReduce_Factor = 1.5f;
  float CounterDMGReduce_Factor = 1.2f;
  float SkillDMGReduce_Factor = 5;
  float LightningDMG_Factor = 0.4f;
  float KnifeDMG_Factor = 0.48f;
  float SwordDMG_Factor = 1.1f;
  float SpearDMG_Factor = 0.45f;
  float FireWaveDMG_Factor = 0.4f;
  float IceDMG_Factor = 0.4f;
  float PoisonDotDMG_Factor = 0.2f;
  float FireDotDMG_Factor = 0.2f;
  float ThunderstormDMG_Factor = 0.5f;
  float RageSkillDMG_Factor = 0.2f;
  float FirecrackerDMG_Factor = 0.6f;

  // The bound rows, one per stat the formulas read (AttributeID in the
  // comment). Never null: a stat missing from the list is bound to a stand-in
  // row of the calculator's own that reads 0.
  AttributeData* BasicHp = nullptr;             // 1
  AttributeData* Constitution = nullptr;        // 5
  AttributeData* Hp_PCT = nullptr;              // 7
  AttributeData* GlobalHp_PCT = nullptr;        // 10
  AttributeData* BasicAtk = nullptr;            // 3
  AttributeData* Strength = nullptr;            // 4
  AttributeData* Atk_PCT = nullptr;             // 8
  AttributeData* GlobalAtk_PCT = nullptr;       // 11
  AttributeData* BasicDef = nullptr;            // 2
  AttributeData* Stamina = nullptr;             // 6
  AttributeData* Def_PCT = nullptr;             // 9
  AttributeData* GlobalDef_PCT = nullptr;       // 12
  AttributeData* CRIT = nullptr;                // 13
  AttributeData* CRIT_Weapon = nullptr;         // 14
  AttributeData* CRIT_BasicAttack = nullptr;    // 15
  AttributeData* CRIT_Skill = nullptr;          // 16
  AttributeData* CRIT_Dot = nullptr;            // 17
  AttributeData* CRIT_DMG = nullptr;            // 19
  AttributeData* CRIT_BasicDMG = nullptr;       // 20
  AttributeData* CRIT_SkillDMG = nullptr;       // 21
  AttributeData* CRIT_KnifeDMG = nullptr;       // 23
  AttributeData* CRIT_DMGReduce = nullptr;      // 22
  AttributeData* DMGUp = nullptr;               // 32
  AttributeData* GlobalDMGUp = nullptr;         // 38
  AttributeData* DMGReduce = nullptr;           // 33
  AttributeData* GlobalDMGReduce = nullptr;     // 39
  AttributeData* BasicAtkDMG = nullptr;         // 34
  AttributeData* BasicAtkReduce = nullptr;      // 35
  AttributeData* SkillDMG = nullptr;            // 40
  AttributeData* SkillDMGReduce = nullptr;      // 41
  AttributeData* RageSkillDMG = nullptr;        // 36
  AttributeData* RageSkillDMGReduce = nullptr;  // 37
  AttributeData* ComboDMG = nullptr;            // 26
  AttributeData* ComboDMGReduce = nullptr;      // 27
  AttributeData* CounterDMG = nullptr;          // 30
  AttributeData* CounterDMGReduce = nullptr;    // 31
  AttributeData* LightningDMG = nullptr;        // 48
  AttributeData* LightningDMGReduce = nullptr;  // 49
  AttributeData* KnifeDMG = nullptr;            // 54
  AttributeData* KnifeDMGReduce = nullptr;      // 55
  AttributeData* SwordDMG = nullptr;            // 50
  AttributeData* SwordDMGReduce = nullptr;      // 51
  AttributeData* SpearDMG = nullptr;            // 52
  AttributeData* SpearDMGReduce = nullptr;      // 53
  AttributeData* FireDMG = nullptr;             // 46
  AttributeData* FireDMGReduce = nullptr;       // 47
  AttributeData* IceDMG = nullptr;              // 44
  AttributeData* IceDMGReduce = nullptr;        // 45
  AttributeData* PoisonDMG = nullptr;           // 78
  AttributeData* PoisonDMGReduce = nullptr;     // 79
  AttributeData* DotDMG = nullptr;              // 42
  AttributeData* DotDMGReduce = nullptr;        // 43
  AttributeData* PetDMG = nullptr;              // 57
  AttributeData* PetDMGReduce = nullptr;        // 58
  AttributeData* SiBaDaDMG = nullptr;           // 99

  // Bound to an empty list: every stat reads 0.
  DMGCalculator();
  DMGCalculator(const DMGCalculator&) = delete;
  DMGCalculator& operator=(const DMGCalculator&) = delete;
  DMGCalculator(DMGCalculator&&) noexcept = default;
  DMGCalculator& operator=(DMGCalculator&&) noexcept = default;

  // Keeps a reference to list and binds every named row to the first row of
  // the list with that identifier. The list must outlive the calculator and
  // must not grow or be replaced while bound (the rows are referenced).
  void Init(std::vector<AttributeData>& list);
  // The first bound row with that identifier, else a stand-in of this
  // calculator's own (no ID, reads 0).
  AttributeData* GetAttribute(AttributeID id);
  const std::vector<AttributeData>* List() const { return list_; }

  // Crit rolls draw from rng, or from engine::Random when null (the default).
  void SetRandom(engine::Rng* rng) { rng_ = rng; }

  // Final stats over real values, and the same products over battle values.
  float FinalHp() const;
  float FinalAtk() const;
  float FinalDef() const;
  float BattleHp() const;
  float BattleAtk() const;
  float BattleDef() const;
  // The attack weighted by every row's power weight (the _fakeAtk term).
  float FakeAtk() const;
  // Combat power of the sheet: FinalHp x 1.75 + FinalDef x 7 + FakeAtk x 7.
  float Power() const;
  // Power of a monster sheet, over battle values, with no defence term and
  // no attack multipliers.
  float MonsterPower() const;

  // Outgoing hits: killer's CurAtk against target's CurDef.
  DMGData GetBasicAttackDMG(DMGFighter& killer, const DMGFighter& target);
  DMGData GetComboDMG(DMGFighter& killer, const DMGFighter& target);
  DMGData GetCounterDMG(DMGFighter& killer, const DMGFighter& target);
  DMGData GetSpartaAttackDMG(DMGFighter& killer, const DMGFighter& target);
  DMGData GetRageSkillDMG(DMGFighter& killer, const DMGFighter& target);
  DMGData GetLightningDMG(DMGFighter& killer, const DMGFighter& target);
  DMGData GetThunderstormDMG(DMGFighter& killer, const DMGFighter& target);
  DMGData GetSwordDMG(DMGFighter& killer, const DMGFighter& target);
  DMGData GetKnifeDMG(DMGFighter& killer, const DMGFighter& target);
  DMGData GetSpearDMG(DMGFighter& killer, const DMGFighter& target);
  DMGData GetIceDMG(DMGFighter& killer, const DMGFighter& target);
  // The fire wave.
  DMGData GetFireDMG(DMGFighter& killer, const DMGFighter& target);
  DMGData GetFirecrackerDMG(DMGFighter& killer, const DMGFighter& target);
  // tempCrit adds to the crit chance of this one hit.
  DMGData GetPetDMG(DMGFighter& killer, const DMGFighter& target, float tempCrit);
  DMGData GetArtifactDMG(DMGFighter& killer, const DMGFighter& target, float tempCrit);

  // Damage over time, computed at each tick from the attack stored with the
  // status; no killer. A critical tick is multiplied by up(CRIT_DMG), not by
  // 2 + CRIT_DMG / 100.
  DMGData GetPoisonDotDMG(float atk, float def, float IgnoreCrit);
  DMGData GetFireDotDMG(float atk, float def, float IgnoreCrit);
  // Damage proportional to a life amount: hp x hpLimit (x up(CRIT_DMG) when
  // isCrit).
  float GetHpDMG(float hp, float hpLimit, bool isCrit) const;
  // The hit after the target's defence alone.
  float GetBasicDMG(float atk, float monsterDef) const;

  // Incoming hits, over this (the defender's) sheet: the reduced amount,
  // which the caller stores back into data.DMG.
  float TakeBasicAttackDMG(const DMGData& data) const;
  float TakeComboDMG(const DMGData& data) const;
  float TakeCounterDMG(const DMGData& data) const;
  float TakeRageSkillDMG(const DMGData& data) const;
  float TakeLightningDMG(const DMGData& data) const;
  float TakeKnifeDMG(const DMGData& data) const;
  float TakeSwordDMG(const DMGData& data) const;
  float TakeSpearDMG(const DMGData& data) const;
  float TakeFireDMG(const DMGData& data) const;
  float TakeIceDMG(const DMGData& data) const;
  float TakePetDMG(const DMGData& data) const;
  float TakeFirecrackerDMG(const DMGData& data) const;
  float TakeArtifactDMG(const DMGData& data) const;
  float TakePosionDotDMG(const DMGData& data, int count) const;
  float TakeFireDotDMG(const DMGData& data, int count) const;

  // raw(a, d) = a - a x d / (d + Def_Factor).
  float Raw(float atk, float def) const { return atk - atk * def / (def + Def_Factor); }
  // The skill reduction factor S: with s = q(SkillDMGReduce, 5), 1 - s when
  // s <= 1, else s (a stat below -5 amplifies the hit).
  float SkillReduceFactor() const;

 private:
  using Stats = std::initializer_list<const AttributeData*>;
  DMGData Outgoing(DMGFighter& killer, const DMGFighter& target, DMGType type, DMGColor color, float factor, Stats up,
                   Stats critChance, Stats critDamage, float tempCrit = 0);
  DMGData Dot(float atk, float def, float ignoreCrit, float factor, const AttributeData* element, DMGColor color);
  float TakeSkill(const DMGData& data, const AttributeData* kindReduce) const;
  float CritReduced(const DMGData& data, float amount) const;
  int Draw();

  std::vector<AttributeData>* list_ = nullptr;
  std::vector<std::unique_ptr<AttributeData>> standIns_;
  engine::Rng* rng_ = nullptr;
};

}  // namespace Ostrel
