/*
 * Queues a pet's attack on its master when the pet phase reaches the right pet in the right round.
 * The hook may be handed another affix's pet, so the ID is compared before the round rule is
 * tried.
 */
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
  // Interval 3 attacks in rounds 1, 4 and 7.
  if (PetRoundRemainder(Character->CurRounds, LifecycleData->IntervalRound) == 1) QueueAttack(*Character, *pet);
}

#define OSTREL_PET_AFFIX(pet) template struct PetIntervalAffix<PetID::pet>;
OSTREL_INTERVAL_PETS(OSTREL_PET_AFFIX)
#undef OSTREL_PET_AFFIX

void SkillAffixEffect_飞天豚技能::OnPetRound(PetBase* pet) {
  SkillAffixEffectData::OnPetRound(pet);
  if (!pet || pet->ID != PetID::飞天豚 || !Character) return;
  const int r = Character->CurRounds;
  const int s = LifecycleData->StartRound;
  // With start 5 and interval 3, round 2 attacks too, as -3 leaves remainder 0.
  if (r == s || PetRoundRemainder(r - s, LifecycleData->IntervalRound) == 0) QueueAttack(*Character, *pet);
}

void SkillAffixEffect_艾拉技能::OnPetRound(PetBase* pet) {
  SkillAffixEffectData::OnPetRound(pet);
  if (pet && pet->ID == PetID::艾拉 && Character) QueueAttack(*Character, *pet);
}

}  // namespace Ostrel
