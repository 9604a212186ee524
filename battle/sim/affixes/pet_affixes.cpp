#include "battle/sim/affixes/pet_affixes.h"

#include "battle/sim/character_base.h"
#include "battle/sim/pet_base.h"
#include "data/skills/skill_lifecycle_data.h"

namespace Ostrel {

namespace {

void QueueAttack(CharacterBase& master, PetBase& pet) { master.AddAction(pet.DoAttack().Named("PetAttack"), false); }

}  // namespace

template <PetID kPet>
void PetIntervalAffix<kPet>::OnPetRound(PetBase* pet) {
  SkillAffixEffectData::OnPetRound(pet);
  if (!pet || pet->ID != kPet || !Character) return;
  if (PetRoundRemainder(Character->CurRounds, LifecycleData->IntervalRound) == 1) QueueAttack(*Character, *pet);
}

#define OSTREL_PET_AFFIX(pet) template struct PetIntervalAffix<PetID::pet>;
OSTREL_PET_AFFIX(浅蓝猫咪)
OSTREL_PET_AFFIX(小鹦鹉)
OSTREL_PET_AFFIX(熊猫达达)
OSTREL_PET_AFFIX(粉红猫咪)
OSTREL_PET_AFFIX(小黄鸭)
OSTREL_PET_AFFIX(萝卜侠)
OSTREL_PET_AFFIX(水晶蟹)
OSTREL_PET_AFFIX(双刀螳螂)
OSTREL_PET_AFFIX(白菜拳手)
OSTREL_PET_AFFIX(小幽灵)
OSTREL_PET_AFFIX(水母宝宝)
OSTREL_PET_AFFIX(小木乃伊)
OSTREL_PET_AFFIX(寒冰雪宝)
OSTREL_PET_AFFIX(火焰火宝)
OSTREL_PET_AFFIX(泡泡蝾螈)
OSTREL_PET_AFFIX(招财猫)
OSTREL_PET_AFFIX(神话小宝)
OSTREL_PET_AFFIX(极电飞鸟)
OSTREL_PET_AFFIX(舞狮小猪)
OSTREL_PET_AFFIX(菲尔)
#undef OSTREL_PET_AFFIX

void SkillAffixEffect_飞天豚技能::OnPetRound(PetBase* pet) {
  SkillAffixEffectData::OnPetRound(pet);
  if (!pet || pet->ID != PetID::飞天豚 || !Character) return;
  const int r = Character->CurRounds;
  const int s = LifecycleData->StartRound;
  if (r == s || PetRoundRemainder(r - s, LifecycleData->IntervalRound) == 0) QueueAttack(*Character, *pet);
}

void SkillAffixEffect_艾拉技能::OnPetRound(PetBase* pet) {
  SkillAffixEffectData::OnPetRound(pet);
  if (pet && pet->ID == PetID::艾拉 && Character) QueueAttack(*Character, *pet);
}

}  // namespace Ostrel
