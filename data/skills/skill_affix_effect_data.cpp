/*
 * Turns a skill's lifecycle id into a call on the matching hook. Init copies the lifecycle row and
 * parses its id once; DoExecute then switches on that id and unpacks the untyped arguments. The
 * positions read in the switch are the contract with whoever raises the moment: a missing or
 * mistyped attribute or number throws instead of becoming a default.
 */
#include "data/skills/skill_affix_effect_data.h"

#include <fmt/format.h>

#include <stdexcept>

#include "data/skills/skill_lifecycle_data.h"
#include "engine/core/random.h"

namespace Ostrel {

// Starts from the shared empty row, so LifecycleData has something to point at until Init replaces
// it.
SkillAffixEffectData::SkillAffixEffectData() : LifecycleData(SkillLifecycleData::Empty()) {}

void SkillAffixEffectData::Init(CharacterBase* battleData, const SkillLifecycleData& lifecycleData) {
  Character = battleData;
  // Keeps its own constant copy without the effects, so the caller's row need not outlive this
  // object.
  LifecycleData = std::make_shared<const SkillLifecycleData>(lifecycleData.WithoutEffects());
  LifecycleID = ParseIdOr<SkillLifecycleID>(lifecycleData.ID);
}

void ThrowBadSkillArg(std::size_t i, std::string_view expected) {
  throw std::invalid_argument(fmt::format("技能触发参数[{}]缺失或类型不是{}", i, expected));
}

// any_cast matches exact types only, so float, double and int are tried in turn: an int 5 comes
// back as 5.0f, while a long or a string throws.
float SkillFloatArg(const SkillArgs& param, std::size_t i) {
  if (i < param.size()) {
    const std::any& a = param[i];
    if (auto* f = std::any_cast<float>(&a)) return *f;
    if (auto* d = std::any_cast<double>(&a)) return static_cast<float>(*d);
    if (auto* n = std::any_cast<int>(&a)) return static_cast<float>(*n);
  }
  ThrowBadSkillArg(i, "float");
}

namespace {
AttributeID AttributeArg(const SkillArgs& param, std::size_t i) {
  if (i < param.size()) {
    // Accepts the enum itself or a plain int holding its value.
    if (auto* id = std::any_cast<AttributeID>(&param[i])) return *id;
    if (auto* n = std::any_cast<int>(&param[i])) return static_cast<AttributeID>(*n);
  }
  ThrowBadSkillArg(i, "AttributeID");
}
}  // namespace

void SkillAffixEffectData::DoExecute(const SkillArgs& param) {
  using L = SkillLifecycleID;
  switch (LifecycleID) {
    case L::获得技能时: OnGet(); break;
    case L::回合开始时: OnRoundStart(); break;
    case L::连击时: OnCombo(SkillHitArg(param, 0)); break;
    case L::伤害达到指定次数时: OnHitCountAt(); break;
    case L::反击时: OnCounter(SkillHitArg(param, 0)); break;
    case L::死亡时: OnDead(); break;
    case L::血量首次小于指定百分百时: OnHpLessThanAt(); break;
    case L::普攻时: OnBasicAttack(SkillHitArg(param, 0)); break;
    case L::普攻暴击时: OnBasicAttackCritical(); break;
    case L::技能暴击时: OnSkillAttackCritical(); break;
    case L::释放怒气技时: OnRageSkillAttack(SkillPointerArg<EquipmentData>(param, 0, true)); break;
    case L::受击时: OnTakeBasicAttack(SkillHitArg(param, 0)); break;
    case L::闪避时: OnDodge(); break;
    case L::触发闪电时: OnLightSkill(); break;
    case L::闪电达到指定次数时: OnLightHitCountAt(); break;
    case L::触发飞刀时: OnKnifeSkill(); break;
    case L::触发冰刺时: OnIceSkill(); break;
    case L::触发火焰波时: OnFireSkill(); break;
    case L::触发剑气时: OnSwordSkill(); break;
    case L::触发光枪时: OnSpearSkill(); break;
    case L::回合结束时: OnRoundEnd(); break;
    case L::击败敌人时: OnKillEmeny(); break;
    case L::战斗结束时: OnBattleEnd(); break;
    case L::结算伤害时: {
      DMGData& hit = SkillHitArg(param, 0);
      OnDMGResult(hit, SkillPointerArg<CharacterBase>(param, 1, true));
      break;
    }
    case L::属性改变时: {
      // Read in its own statement because C++ leaves the evaluation order of call arguments open;
      // with both arguments bad, the error then names index 0.
      const AttributeID id = AttributeArg(param, 0);
      OnAttributeChanged(id, SkillFloatArg(param, 1));
      break;
    }
    case L::宠物回合时: OnPetRound(SkillPointerArg<PetBase>(param, 0, true)); break;
    case L::神器攻击时: OnArtifactAttack(SkillPointerArg<ArtifactBase>(param, 0, true)); break;
    case L::反击前: BeforeCounter(SkillHitArg(param, 0)); break;
    case L::技能释放后: OnCharacterSkill(SkillHitArg(param, 0)); break;
    // Moments with no hook: equipment worn, pet carried, pet attack,
    // artifact worn, shield gained; and anything unbound or unknown.
    default: break;
  }
}

int SkillAffixEffectData::GetRandom() { return engine::Random::Range(0, 100); }

std::string SkillAffixEffectData::GetGreenMsg(std::string_view msg) {
  // The text goes between the colour tags unescaped, so markup inside it stays active.
  return fmt::format("<color=green>{}</color>", msg);
}

}  // namespace Ostrel
