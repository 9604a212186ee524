#pragma once
// The pet skills' affixes: each hears the pet phase for every deployed pet
// and, in its rounds, queues the attack of its own pet at the end of the
// hero's queue. What the attack does belongs to the pet.
#include "data/skills/skill_affix_effect_data.h"
#include "ids/pet_ids.h"

namespace Ostrel {

// Round r's remainder by the interval i, with the sign of r; an interval of
// 0 leaves r itself (so 0 means the first round only, 1 and -1 never).
constexpr int PetRoundRemainder(int r, int i) { return i == 0 ? r : (i == 1 || i == -1) ? 0 : r % i; }

// The interval rule: the pet attacks when the round leaves the remainder 1.
template <PetID kPet>
struct PetIntervalAffix : SkillAffixEffectData {
  void OnPetRound(PetBase* pet) override;
};

// The start rule of 飞天豚: the start round, and every interval from it,
// before it as after it.
struct SkillAffixEffect_飞天豚技能 : SkillAffixEffectData {
  void OnPetRound(PetBase* pet) override;
};

// 艾拉 attacks in every pet phase.
struct SkillAffixEffect_艾拉技能 : SkillAffixEffectData {
  void OnPetRound(PetBase* pet) override;
};

// The pets whose skill follows the interval rule.
// clang-format off
#define OSTREL_INTERVAL_PETS(X) \
  X(浅蓝猫咪) \
  X(小鹦鹉) \
  X(熊猫达达) \
  X(粉红猫咪) \
  X(小黄鸭) \
  X(萝卜侠) \
  X(水晶蟹) \
  X(双刀螳螂) \
  X(白菜拳手) \
  X(小幽灵) \
  X(水母宝宝) \
  X(小木乃伊) \
  X(寒冰雪宝) \
  X(火焰火宝) \
  X(泡泡蝾螈) \
  X(招财猫) \
  X(神话小宝) \
  X(极电飞鸟) \
  X(舞狮小猪) \
  X(菲尔)
// clang-format on

#define OSTREL_PET_AFFIX(pet) \
  struct SkillAffixEffect_##pet##技能 : PetIntervalAffix<PetID::pet> {};
OSTREL_INTERVAL_PETS(OSTREL_PET_AFFIX)
#undef OSTREL_PET_AFFIX

// The statues: the pet's own attack adds their effect once its super level
// is above 0, so they only mark the skill.
struct SkillAffixEffect_神话小宝雕像技能0 : SkillAffixEffectData {};
struct SkillAffixEffect_极电飞鸟雕像技能0 : SkillAffixEffectData {};
struct SkillAffixEffect_舞狮小猪雕像技能0 : SkillAffixEffectData {};
struct SkillAffixEffect_菲尔雕像技能0 : SkillAffixEffectData {};
struct SkillAffixEffect_艾拉雕像技能0 : SkillAffixEffectData {};

}  // namespace Ostrel
