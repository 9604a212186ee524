#include "battle/sim/artifact_base.h"

#include <utility>
#include <vector>

#include "battle/sim/character_base.h"
#include "core/audio/audio_manager.h"
#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "data/tables/artifact_tables.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"

namespace Ostrel {

int ArtifactBase::BandOf(int awakeningLv) {
  if (awakeningLv < 2) return 0;
  if (awakeningLv < 4) return 1;
  if (awakeningLv < 7) return 2;
  if (awakeningLv < 10) return 3;
  return 4;
}

void ArtifactBase::Init(CharacterBase* master) {
  Master = master;
  if (!SpAnim) SpAnim = gameObject()->GetComponentInChildren<engine::anim::SkeletonFigure>(true);
  transform()->set_localPosition({0, 0, 0});
  DataManager* data = GameEntry::Data();
  Data = data && ID != ArtifactID::None ? data->GetArtifactData(ID) : nullptr;
  band_ = BandOf(Data ? Data->AwakeningLv() : 0);
  PlayAnim("idle", true);
}

void ArtifactBase::DoHit(CharacterBase* master, CharacterBase* target) {
  (void)master;
  (void)target;
}

void ArtifactBase::PlayAnim(std::string_view animName, bool isLoop) {
  if (!SpAnim || _curAnimClip == animName) return;
  _curAnimClip.assign(animName);
  SpAnim->SetToSetupPose();
  _curTrackEntry = SpAnim->state().SetAnimation(0, animName, isLoop);
}

void ArtifactBase::PlayAnim(std::string_view animName, AnimCallback onComplete, AnimEventCallback onHit) {
  if (!SpAnim || _curAnimClip == animName) return;
  _curAnimClip.assign(animName);
  SpAnim->SetToSetupPose();
  _curTrackEntry = SpAnim->state().SetAnimation(0, animName, false);
  if (_curTrackEntry) {
    if (onComplete) _curTrackEntry->Complete += onComplete;
    if (onHit) _curTrackEntry->Event += std::move(onHit);
  }
  _curTrackDelegate = std::move(onComplete);
}

void ArtifactBase::Reset(const std::function<void()>& action) {
  // An attack cut short this way is over: its routine must not wait for a
  // completion that the idle loop has dropped.
  if (_curTrackDelegate) isComplete = true;
  _curTrackDelegate = {};
  PlayAnim("idle", true);
  CompanionBase::Reset(action);
}

void ArtifactBase::OnRecycle() {
  _curTrackDelegate = {};
  _curAnimClip.clear();
  _curTrackEntry = nullptr;
  Master = nullptr;
  // Put away mid-attack, it has no attack going: a routine waiting for one ends.
  isComplete = true;
  CompanionBase::OnRecycle();
}

void ArtifactBase::OnAttackComplete() {
  OnCompleteEvent(Master);
  _curTrackDelegate = {};
  PlayAnim("idle", true);
  isComplete = true;
}

engine::Routine ArtifactBase::DoAttack() {
  BeforeAttack();
  isComplete = false;
  if (!_audioClip.empty())
    if (AudioManager* audio = GameEntry::Audio()) audio->PlaySound(_audioClip);
  if (!SpAnim || !gameObject()->activeInHierarchy()) {
    // No figure plays, so nothing would ever complete the attack: strike at once.
    co_await AttackTarget(Master);
    OnAttackComplete();
    co_return;
  }
  // An attack always starts afresh, even over one that never finished.
  _curAnimClip.clear();
  PlayAnim(
      _attackName, [this](engine::anim::TrackEntry&) { OnAttackComplete(); },
      [this](engine::anim::TrackEntry&, const engine::anim::EventData& e) {
        if (e.name == "hit") engine::StartRoutine(this, AttackTarget(Master));
      });
  co_await engine::WaitUntil([this] { return isComplete; });
}

engine::Routine ArtifactBase::AttackTarget(CharacterBase* master) {
  if (!master) co_return;
  // A copy: the list may change while the hits are a frame apart.
  const std::vector<CharacterBase*> targets = master->CurTargets;
  bool first = true;
  for (CharacterBase* enemy : targets) {
    if (!enemy || enemy->IsDead) continue;
    if (!first) co_await engine::NextFrame();
    first = false;
    if (!enemy->IsDead) DoHit(master, enemy);
  }
}

}  // namespace Ostrel
