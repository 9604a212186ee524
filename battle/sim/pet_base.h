#pragma once
// A deployed pet: a pooled figure under one of the hero's pet anchors. It
// has no HP and cannot be hit. Its skill affix queues DoAttack on the
// master's action queue; the attack runs the pet to the target (or strikes
// from its place), lands a pet hit worked out from the master's sheet and
// then the pet's own effect. The Pet_* classes override the hit or the
// effect; the others use this one as it is. Without a master (the hero
// widget, the pet screens) it is a figure that only plays its animations.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/sim/companion_base.h"
#include "engine/fx/particle_effect.h"
#include "engine/routine/routine.h"
#include "engine/tween/tween.h"
#include "ids/pet_ids.h"

namespace Ostrel {

struct PetData;
struct PetSkillData;

class PetBase : public CompanionBase {
 public:
  using AnimCallback = std::function<void(engine::anim::TrackEntry&)>;
  using AnimEventCallback = std::function<void(engine::anim::TrackEntry&, const engine::anim::EventData&)>;
  // Handed the rest of the walk home.
  using CompleteStep = std::function<void(std::function<void()> next)>;

  static constexpr std::string_view kAttackSound = "YX_Commonpet";
  static constexpr float kAttackVFXSeconds = 3;

  PetID ID = PetID::None;
  const PetData* Data = nullptr;
  const PetSkillData* SkillData = nullptr;
  std::string AttackVFXName;
  std::string AttackSkeletonVFXName;
  AnimCallback _curTrackDelegate;
  // An extra step of the pet's own attack between its animation and the walk
  // back; none by default. A reset from the master (the start or end of a
  // fight) does not run it.
  CompleteStep _onComplete;
  engine::fx::ParticleEffect* VfxHit = nullptr;
  bool isComplete = false;

  // Binds the pet to master (none for a display figure) and reads its rows.
  void Init(CharacterBase* master) override;
  // One pet hit on one enemy.
  virtual void DoHit(CharacterBase* master, CharacterBase* target);
  void PlayAnim(std::string_view animName, bool isLoop) override;
  // Once, with a completion and an event callback, unless animName plays.
  virtual void PlayAnim(std::string_view animName, AnimCallback onComplete, AnimEventCallback onHit);
  // The pet's effect after its hit; nothing here.
  virtual void OnAttackEvent(CharacterBase* master) { (void)master; }
  void Reset(const std::function<void()>& action = {}) override;

  // The attack for the master's queue: ends when the pet is home again.
  engine::Routine DoAttack();
  void AttackByVFX(CharacterBase* target);
  // Strikes the master's Target, or every living enemy one frame apart for an area pet.
  void AttackTarget(CharacterBase* master);
  void Move2AttakcPos(CharacterBase* target, std::function<void()> onComplete);
  void Back2DefaultPos(std::function<void()> onComplete);
  // Runs the pending completion of an animation cut short by a pause.
  void ContinueAction();

  // ---- The pet's numbers
  // The skill step of the pet's level (0..4).
  int SkillLv() const;
  bool IsSuper() const;
  bool IsAOE() const;
  // Effect value index (0 for P1, 1 for P2): Value[i] + ValupUp[i] x SkillLv.
  float SkillValue(int index) const;
  // The hit factor: (SkillDMG + DMGUp x SkillLv) / 100.
  float HitFactor() const;
  // A roll 0..99.
  static int Roll();

 protected:
  void OnRecycle() override;
  void OnDestroyed() override;
  // The figure that walks to the target.
  engine::RectTransform* Figure() const;
  // Whether the pet runs to the target for its attack.
  bool IsMelee() const;

 private:
  engine::Routine HitAll(CharacterBase* master);

  engine::Tween moveTween_;
  bool inAttack_ = false;
};

// The loadout's pets taken from the pool under their anchors (fallback where
// an anchor is missing), each initialised for its master (none: a display).
std::vector<PetBase*> SpawnLoadoutPets(const std::array<engine::RectTransform*, 3>& anchors,
                                       engine::RectTransform* fallback, CharacterBase* master);

}  // namespace Ostrel
