#pragma once
// An artifact beside the hero: the main one floats there as a display
// figure, the deployed ones are hidden and take turns in the artifact phase.
// Its attack plays the attack animation and, on its "hit" event, strikes
// every living enemy of its master, one a frame. The base strikes nothing;
// the artifact classes (battle/sim/artifacts.h) give the hit.
#include <functional>
#include <string>
#include <string_view>

#include "battle/sim/companion_base.h"
#include "engine/routine/routine.h"
#include "ids/artifact_ids.h"

namespace Ostrel {

struct ArtifactData;

class ArtifactBase : public CompanionBase {
 public:
  using AnimCallback = std::function<void(engine::anim::TrackEntry&)>;
  using AnimEventCallback = std::function<void(engine::anim::TrackEntry&, const engine::anim::EventData&)>;

  // Set by the template.
  ArtifactID ID = ArtifactID::None;
  std::string _audioClip;
  // The shared row of ID, bound at Init.
  const ArtifactData* Data = nullptr;
  AnimCallback _curTrackDelegate;
  std::string _attackName = "attack";
  bool isComplete = false;

  // Binds the artifact to its fighter: its row, its figure, idle. The
  // awakening level is read here once; it does not change during a fight.
  void Init(CharacterBase* master) override;
  // One hit on one enemy.
  virtual void DoHit(CharacterBase* master, CharacterBase* target);
  // Nothing when animName is playing already; otherwise from the setup pose
  // on track 0. The second form plays once, with both callbacks.
  void PlayAnim(std::string_view animName, bool isLoop) override;
  virtual void PlayAnim(std::string_view animName, AnimCallback onComplete, AnimEventCallback onHit);
  // Hooks at the start of an attack and at the end of its animation.
  virtual void BeforeAttack() {}
  virtual void OnCompleteEvent(CharacterBase* master) { (void)master; }
  // Forgets the pending completion (an attack in progress counts as ended)
  // and loops "idle", then runs action.
  void Reset(const std::function<void()>& action = {}) override;

  // The attack routine for the master's action queue: it ends when the
  // attack animation completes (at once, hits struck, without a figure).
  engine::Routine DoAttack();
  // Strikes the master's living targets in order, one a frame.
  engine::Routine AttackTarget(CharacterBase* master);

  // The awakening band of the level read at Init: 0 for 0-1, 1 for 2-3,
  // 2 for 4-6, 3 for 7-9, 4 for 10 and more.
  int Band() const { return band_; }
  static int BandOf(int awakeningLv);

 protected:
  void OnRecycle() override;

 private:
  void OnAttackComplete();
  int band_ = 0;
};

}  // namespace Ostrel
