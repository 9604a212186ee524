// The turn of a fighter: the phases of its round, the queue drained between
// them, the round limit, pause and resume, and the walk back after a fight.
#include <algorithm>
#include <memory>
#include <utility>

#include "battle/sim/character_base.h"
#include "battle/sim/artifact_base.h"
#include "battle/sim/companion_base.h"
#include "battle/sim/hp_bar_base.h"
#include "battle/sim/pet_base.h"
#include "core/format/color_helper.h"
#include "core/kernel/event_manager.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween.h"

namespace Ostrel {

void CharacterBase::LogTyped(std::string_view text) const { engine::log::Infof("{}{}", TypeName(), text); }

bool CharacterBase::CheckIsReadyDoNextAction() const {
  return IsInBattle && CurAnimName() == idleAnimName && _queueActions.empty();
}

engine::Routine CharacterBase::WaitTaskComplete(std::function<void()> action) {
  co_await engine::WaitUntil([this] { return CheckIsReadyDoNextAction() && !IsStop; });
  if (action) action();
  _curWaitAction = {};
}

void CharacterBase::StartProcess(engine::Routine phase) {
  if (!gameObject()->activeInHierarchy()) return;
  _curProcess = engine::StartRoutine(this, std::move(phase));
}

void CharacterBase::ChangePhase(std::function<void()> next) {
  _curAction.Stop();
  _curAction = {};
  if (!gameObject()->activeInHierarchy()) return;
  engine::RoutineHandle drain = engine::StartRoutine(this, Delay2DoAction(std::move(next)));
  // A drain that ended at once has forgotten itself already.
  if (drain.IsRunning()) _curAction = drain;
}

void CharacterBase::DoFight(bool isMyRound) {
  ResetData();
  PlayAnim(idleAnimName, true);
  if (HpComponent) HpComponent->SetShown(true);
  IsInBattle = true;
  BattleAtk = CurAtk();
  InExecute = false;
  if (isMyRound) {
    if (MainArtifact) MainArtifact->gameObject()->SetActive(false);
    if (gameObject()->activeInHierarchy()) _curAction = engine::StartRoutine(this, OnArtifactAttack());
  }
}

engine::Routine CharacterBase::OnArtifactAttack() {
  co_await engine::WaitUntil([this] { return CheckIsReadyDoNextAction(); });
  LogTyped("神器回合开始");
  if (CurRounds == MaxRound) {
    EventManager::Send(EventID::GameOver, EventArgs{});
    co_return;
  }
  InExecute = true;
  ++CurRounds;
  CurComboCount = 0;
  HitCount = 0;
  LightHitCount = 0;
  transform()->SetAsLastSibling();
  if (CharacterType == ::Ostrel::CharacterType::Player) {
    for (ArtifactBase* a : Artifacts)
      if (a) a->gameObject()->SetActive(false);
    const std::size_t slot = static_cast<std::size_t>((CurRounds - 1) % 3);
    if (slot < Artifacts.size() && Artifacts[slot]) {
      ArtifactBase* artifact = Artifacts[slot];
      artifact->gameObject()->SetActive(true);
      DoExecute(SkillLifecycleID::神器攻击时, MakeEventArgs(artifact));
    }
    EventManager::Send(EventID::NextDay, MakeEventArgs(CurRounds));
  }
  ChangePhase([this] { StartProcess(OnPetAttack()); });
}

engine::Routine CharacterBase::OnPetAttack() {
  co_await engine::WaitUntil([this] { return CheckIsReadyDoNextAction(); });
  LogTyped("宠物回合开始");
  for (PetBase* pet : Pets)
    if (pet) DoExecute(SkillLifecycleID::宠物回合时, MakeEventArgs(pet));
  ChangePhase([this] { StartProcess(OnRoundStart()); });
}

engine::Routine CharacterBase::OnRoundStart() {
  co_await engine::WaitUntil([this] { return CheckIsReadyDoNextAction(); });
  LogTyped("角色回合开始");
  _usedBuff.clear();
  std::vector<BattleBuffID> expired;
  for (const auto& buff : CurBuffs) {
    const BattleBuffID id = buff->BuffID();
    if (id == BattleBuffID::中毒 || id == BattleBuffID::灼烧 || id == BattleBuffID::眩晕 || id == BattleBuffID::冻结)
      continue;
    if (buff->StartRound + buff->ContinueRound <= CurRounds) expired.push_back(id);
  }
  for (BattleBuffID id : expired) RemoveBuff(id);
  AddAction(ReduceDotDMG());
  DoExecute(SkillLifecycleID::回合开始时);
  ChangePhase([this] {
    if (CheckHasBuffData(BattleBuffID::眩晕) || CheckHasBuffData(BattleBuffID::冻结)) StartProcess(OnRoundEnd());
    else StartProcess(OnBasicAttack());
  });
}

void CharacterBase::RoundEndNow() { StartProcess(OnRoundEnd()); }

engine::Routine CharacterBase::OnRoundEnd() {
  LogTyped("等待回合结束");
  co_await engine::WaitUntil([this] { return CheckIsReadyDoNextAction(); });
  DoExecute(SkillLifecycleID::回合结束时);
  LogTyped("回合结束");
  InExecute = false;
  RemoveBuff(BattleBuffID::眩晕);
  RemoveBuff(BattleBuffID::冻结);
  RoundEndEvent();
  PlayAnim(idleAnimName, true);
  // The next fighter's turn runs here and is recorded by neither fighter.
  ChangePhase([this] {
    if (Next && gameObject()->activeInHierarchy()) engine::StartRoutine(this, Next->OnArtifactAttack());
  });
}

void CharacterBase::StopAction() {
  IsStop = true;
  engine::log::Infof(
      "{}", ColorHelper::ToColorText(std::string(TypeName()) + "行为中断", ColorHelper::EColorType::DangerousText));
}

void CharacterBase::ContinueAction() {
  engine::log::Infof(
      "{}", ColorHelper::ToColorText(std::string(TypeName()) + "继续", ColorHelper::EColorType::DangerousText));
  IsStop = false;
  // A fighter that died while paused (a counter's follow-up can kill the
  // fighter it paused) keeps its "die": idling here would cut off the
  // death handling that ends its fight.
  if (IsDead) return;
  engine::log::Infof("curTrackDelegate:{}", _curTrackDelegate ? "pending" : "");
  engine::log::Infof("curTrackEntry:{}", _curTrackEntry ? _curTrackEntry->animationName() : std::string());
  if (_curTrackDelegate) {
    AnimCallback pending = _curTrackDelegate;
    engine::anim::TrackEntryPtr entry = _curTrackEntry;
    if (!entry) entry = std::make_shared<engine::anim::TrackEntry>();
    pending(*entry);
  }
  PlayAnim(idleAnimName, true);
  for (PetBase* pet : Pets)
    if (pet) pet->ContinueAction();
}

// The end of a fight (defeat or win) rides on this walk back. A later move
// of the fighter kills the walk's tween before it completes, so however the
// walk ends, the callback runs: once, and never from inside the move that
// cut it short.
void CharacterBase::Back(std::function<void()> callback) {
  ResetData();
  auto pending = std::make_shared<std::function<void()>>([this, callback = std::move(callback)] {
    PlayAnim("idle", true);
    if (callback) callback();
    ClearAllBuff();
  });
  Back2DefaultPos([pending] {
    if (auto f = std::exchange(*pending, nullptr)) f();
  });
  if (!moveTween_.IsActive()) return;
  moveTween_.OnKill([pending, self = engine::Weak<CharacterBase>(this)] {
    if (!*pending) return;  // completed
    engine::Tweens::Timer(0).OnComplete([pending, self] {
      if (!self.Get()) return;
      if (auto f = std::exchange(*pending, nullptr)) f();
    });
  });
}

}  // namespace Ostrel
