// The attacks of a fighter: approach and return, basic attack with combos,
// rage attacks, the counter of the defender, the hit steps that the
// animation events run, the ranged variant, and the small triggers.
#include <cmath>
#include <utility>

#include "battle/sim/character_base.h"
#include "battle/sim/hp_bar_base.h"
#include "core/audio/audio_manager.h"
#include "core/kernel/game_entry.h"
#include "core/pool/pool_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/tables/equipment_tables.h"
#include "data/tables/traveler_tables.h"
#include "engine/assets/templates.h"
#include "engine/core/log.h"
#include "engine/fx/particle_effect.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"

namespace Ostrel {

namespace {

// The run to a target: 10 world units a second, a world unit being a tenth
// of the reference canvas's height.
constexpr float kApproachSpeed = 10 * 192.0f;
// These two are durations, unlike the approach speed: the way back and the arrow take the same
// time over any distance.
constexpr float kSettleSeconds = 0.15f;
constexpr float kArrowSeconds = 0.15f;

void PlaySound(std::string_view name) {
  if (AudioManager* audio = GameEntry::Audio()) audio->PlaySound(name);
}

}  // namespace

// ---- Approach and return

void CharacterBase::Move2AttakcPos(CharacterBase* target, std::function<void()> onComplete, bool isRage, bool isEx) {
  // isEx takes precedence over isRage. A distance of 1 sends the figure to the target; with other
  // values it settles at its own place, and onComplete still follows.
  const int distance = isEx ? _exDiatance : isRage ? _rageDiatance : _atkDistance;
  // The old move is killed first, since two tweens would pull the figure's x in different
  // directions.
  moveTween_.Kill();
  if (!_character) {
    if (onComplete) onComplete();
    return;
  }
  if (distance == 1 && target && target->AttakcPos) {
    // With SetSpeedBased the third argument is a speed, so a gap of 960 at 1920 a second takes
    // half a second.
    moveTween_ = engine::DOMoveX(_character, target->AttakcPos->position().x, kApproachSpeed)
                     .SetSpeedBased()
                     .SetEase(engine::Ease::Linear)
                     .OnComplete(std::move(onComplete));
  } else {
    moveTween_ = engine::DOLocalMoveX(_character, 0, kSettleSeconds)
                     .SetEase(engine::Ease::Linear)
                     .OnComplete(std::move(onComplete));
  }
}

// Undoes the approach chosen by the same isRage flag. A fighter whose distance is not 1 has
// nothing to undo, so onComplete runs at once, inside this call.
void CharacterBase::Back2DefaultPos(std::function<void()> onComplete, bool isRage) {
  const int distance = isRage ? _rageDiatance : _atkDistance;
  if (distance == 1 && _character) {
    moveTween_.Kill();
    moveTween_ = engine::DOLocalMoveX(_character, 0, kSettleSeconds)
                     .SetEase(engine::Ease::Linear)
                     .OnComplete(std::move(onComplete));
  } else if (onComplete) {
    onComplete();
  }
}

// ---- Playing an attack

void CharacterBase::PlayAttack(std::string_view animName, std::function<void()> hit, std::function<void()> done,
                               bool anyHitEvent) {
  // The delegate is cleared before done runs, because done may start another animation whose own
  // delegate must not be wiped afterwards.
  AnimCallback complete = [this, done = std::move(done)](engine::anim::TrackEntry&) {
    _curTrackDelegate = nullptr;
    done();
  };
  AnimEventCallback onEvent = [this, hit = std::move(hit), anyHitEvent](engine::anim::TrackEntry&,
                                                                        const engine::anim::EventData& e) {
    // With anyHitEvent a name such as "hit2" also strikes, so one animation can land several
    // blows. A "fire" event hands the same hit step to an arrow, which runs it on landing.
    const bool isHit = anyHitEvent ? e.name.find("hit") != std::string::npos : e.name == "hit";
    if (isHit) hit();
    else if (e.name == "fire") AtkByArrow(hit);
  };
  PlayAnim(animName, std::move(complete), std::move(onEvent));
  // A figure without animations never raises the events: the blow lands and the attack ends at once.
  if (!SpAnim) {
    if (_curTrackDelegate) {
      // The callback clears _curTrackDelegate, and a std::function must not be destroyed while it
      // is running, so a copy is called.
      AnimCallback pending = _curTrackDelegate;
      engine::anim::TrackEntry none;
      pending(none);
    }
  }
}

// ---- Basic attack and combos

engine::Routine CharacterBase::OnBasicAttack() {
  // The routine itself ends once the move has started. From there callbacks carry the attack on:
  // arrival plays the animation, its events run BasicAttackHit, and its completion leads through
  // WaitTaskComplete to AfterBasic.
  co_await engine::WaitUntil([this] { return CheckIsReadyDoNextAction(); });
  LogTyped("普通攻击");
  // Only the opening attack resets the name; OnCombo plays whatever atkAnimName holds by then.
  atkAnimName = defaultAtkAnimName;
  Move2AttakcPos(Target, [this] {
    PlayWeaponVFX(0);
    PlayAttack(
        atkAnimName, [this] { BasicAttackHit(); },
        [this] {
          PlayAnim(idleAnimName, true);
          _curWaitAction = engine::StartRoutine(this, WaitTaskComplete([this] { AfterBasic(); }));
        });
  });
}

engine::Routine CharacterBase::OnCombo() {
  co_await engine::WaitUntil([this] { return CheckIsReadyDoNextAction(); });
  LogTyped("触发连击");
  ShowInfoUI("连击", DMGColor::Physics);
  // Counted before the blow, so the check in AfterBasic already includes this combo. With a limit
  // of 2, counts 0 and 1 allow another combo and 2 does not.
  ++CurComboCount;
  Move2AttakcPos(Target, [this] {
    PlayWeaponVFX(0);
    PlayAttack(
        atkAnimName, [this] { ComboHit(); },
        [this] {
          PlayAnim(idleAnimName, true);
          _curWaitAction = engine::StartRoutine(this, WaitTaskComplete([this] { AfterBasic(); }));
        });
  });
}

// Decides what follows a basic attack or a combo. Freezing comes first and ends the round even
// with full rage; then a combo is tried, and only without one does the fighter go back and look at
// its rage.
void CharacterBase::AfterBasic() {
  if (CheckHasBuffData(BattleBuffID::冻结)) {
    Back2DefaultPos([this] { RoundEndNow(); });
    return;
  }
  const int r = GetRandom();
  const int maxCombo = static_cast<int>(GetCurAttributeValue(AttributeID::连击次数上限));
  const float ignore = Target ? Target->GetCurAttributeValue(AttributeID::忽视连击率) : 0;
  // With a combo rate of 30 and 10 ignored by the target, a draw below 20 passes. The combo starts
  // without a return, so the fighter stays at its target between blows.
  if (CurComboCount < maxCombo && GetCurAttributeValue(AttributeID::连击率) - ignore > static_cast<float>(r)) {
    StartProcess(OnCombo());
    return;
  }
  Back2DefaultPos([this] {
    // Rage is read on arrival, not when the return begins, so rage gained on the way counts.
    if (RageValue >= 100) StartProcess(OnRageSkillAttack());
    else RoundEndNow();
  });
}

// ---- Rage attack

engine::Routine CharacterBase::OnRageSkillAttack() {
  if (CheckHasBuffData(BattleBuffID::冻结) || IsDead) co_return;
  co_await engine::WaitUntil([this] { return CheckIsReadyDoNextAction(); });
  LogTyped("释放怒气技");
  Move2AttakcPos(
      Target,
      [this] {
        PlayWeaponVFX(1);
        // Only the hero cries its traveler's rage sound.
        if (CharacterType == ::Ostrel::CharacterType::Player)
          if (PlayerDataManager* player = GameEntry::PlayerData())
            if (const TravelerData* traveler = player->CurTraveler()) {
              if (traveler->GetTravelerID() == TravelerID::斯巴达) PlaySound("YX_SBDskill");
              else if (traveler->GetTravelerID() == TravelerID::黑武士) PlaySound("YX_HWSskill");
            }
        PlayAttack(
            rageSkillAnimName, [this] { RageHit(); },
            [this] {
              PlayAnim(idleAnimName, true);
              _curWaitAction = engine::StartRoutine(this, WaitTaskComplete([this] { AfterRage(); }));
            });
      },
      true);
}

void CharacterBase::AfterRage() {
  if (CheckHasBuffData(BattleBuffID::冻结)) {
    Back2DefaultPos([this] { RoundEndNow(); });
    return;
  }
  Back2DefaultPos(
      [this] {
        // RageHit empties the bar, so after a hit a further rage attack needs 100 rage gained
        // anew.
        if (RageValue >= 100) StartProcess(OnRageSkillAttack());
        else RoundEndNow();
      },
      true);
}

// ---- Counter

engine::Routine CharacterBase::OnCounter() {
  // Runs on the defender, whose Target is the attacker, although the attacker's queue holds the
  // routine. The checks precede StopAction, so a counter that cannot take place does not halt the
  // attacker.
  if (CheckHasBuffData(BattleBuffID::冻结) || IsDead || !Target) co_return;
  CharacterBase* attacker = Target;
  attacker->StopAction();
  co_await engine::WaitUntil([this] { return CheckIsReadyDoNextAction(); });
  LogTyped("触发反击");
  ShowInfoUI("反击", DMGColor::Physics);
  DMGData dmg = DMGCalculator.GetCounterDMG(*this, *attacker);
  // Handlers receive a pointer to dmg and can change it before the lambdas below copy it. They
  // need copies, because this routine and its locals are gone when the blow lands.
  DoExecute(SkillLifecycleID::反击前, MakeEventArgs(&dmg));
  Move2AttakcPos(attacker, [this, attacker, dmg] {
    PlayWeaponVFX(0);
    PlayAttack(
        atkAnimName, [this, dmg] { CounterHit(dmg, true); },
        [this, attacker] {
          PlayAnim(idleAnimName, true);
          _curWaitAction = engine::StartRoutine(this, WaitTaskComplete([this, attacker] {
                                                  // The attacker resumes only once the defender is
                                                  // back in place. It is captured by pointer, so the
                                                  // one that was stopped is the one continued, even if
                                                  // Target has changed.
                                                  Back2DefaultPos([attacker] { attacker->ContinueAction(); });
                                                }));
        },
        true);
  });
}

// ---- Hit steps

void CharacterBase::BasicAttackHit() {
  CharacterBase* defender = Target;
  // A miss ends the step here: no sound, no damage, no rage and no counter.
  if (!defender || defender->CheckIsMiss()) return;
  PlayHitSound();
  DMGData dmg = DMGCalculator.GetBasicAttackDMG(*this, *defender);
  BeforeBasicAttack(dmg);
  defender->TakeBasicAttackDGM(dmg);
  DoExecute(SkillLifecycleID::普攻时, MakeEventArgs(&dmg));
  // Of the hit steps only this one calls RecoveryRage; combos and counters do not.
  RecoveryRage();
  if (GetCurAttributeValue(AttributeID::汲取生命概率) > static_cast<float>(GetRandom())) RecoveryHpByATK(100);
  // With a counter rate of 25 and 10 of it ignored, a draw below 15 queues the counter. It goes on
  // the attacker's queue, so it takes its turn among the attacker's own actions.
  if (defender->GetCurAttributeValue(AttributeID::反击率) - GetCurAttributeValue(AttributeID::忽视反击率) >
      static_cast<float>(GetRandom()))
    AddAction(defender->OnCounter().Named("OnCounter"));
  // Called after the counter and the handlers have queued their routines, so that these get run.
  // The critical trigger below drains again for its own.
  EnsureDraining();
  if (dmg.IsCrit) OnBasicAttackCritical();
}

void CharacterBase::ComboHit() {
  CharacterBase* defender = Target;
  if (!defender || defender->CheckIsMiss()) return;
  PlayHitSound();
  DMGData dmg = DMGCalculator.GetComboDMG(*this, *defender);
  BeforeBasicAttack(dmg);
  defender->TakeComboDGM(dmg);
  DoExecute(SkillLifecycleID::连击时, MakeEventArgs(&dmg));
  if (GetCurAttributeValue(AttributeID::汲取生命概率) > static_cast<float>(GetRandom())) RecoveryHpByATK(100);
  if (defender->GetCurAttributeValue(AttributeID::反击率) - GetCurAttributeValue(AttributeID::忽视反击率) >
      static_cast<float>(GetRandom()))
    AddAction(defender->OnCounter().Named("OnCounter"));
  EnsureDraining();
  if (dmg.IsCrit) OnBasicAttackCritical();
}

// dmg arrives by value, so each hit event of the animation starts from the same prepared damage.
// No counter is rolled here, which keeps two fighters from countering each other without end.
void CharacterBase::CounterHit(DMGData dmg, bool doexecute) {
  CharacterBase* defender = Target;
  if (!defender || defender->CheckIsMiss()) return;
  PlayHitSound();
  BeforeBasicAttack(dmg);
  defender->TakeCounterDGM(dmg);
  if (doexecute) DoExecute(SkillLifecycleID::反击时, MakeEventArgs(&dmg));
  if (GetCurAttributeValue(AttributeID::汲取生命概率) > static_cast<float>(GetRandom())) RecoveryHpByATK(100);
  EnsureDraining();
  if (dmg.IsCrit) OnBasicAttackCritical();
}

void CharacterBase::RageHit() {
  // Emptied before the miss check, so a missed rage attack still costs its rage, and before the
  // handlers run, so rage they give is kept.
  RageValue = 0;
  if (HpComponent) HpComponent->RereshRage(0);
  CharacterBase* defender = Target;
  if (defender && !defender->CheckIsMiss()) {
    PlayHitSound();
    // The plain rage damage is only for a fighter without an identified weapon. Otherwise this
    // step deals none itself and leaves the effect to the handlers of the moment below.
    if (!CurWeapon || CurWeapon->GUID.empty()) {
      DMGData dmg = DMGCalculator.GetRageSkillDMG(*this, *defender);
      defender->TakeRageDGM(dmg);
    }
    // The argument is null for a fighter without a weapon, so handlers must allow for that.
    DoExecute(SkillLifecycleID::释放怒气技时, MakeEventArgs(CurWeapon.get()));
    if (defender->GetCurAttributeValue(AttributeID::反击率) - GetCurAttributeValue(AttributeID::忽视反击率) >
        static_cast<float>(GetRandom()))
      AddAction(defender->OnCounter().Named("OnCounter"));
  }
  // Outside the branch, so the queue is drained after a miss too.
  EnsureDraining();
}

void CharacterBase::PlayHitSound() {
  PlaySound(CharacterType == ::Ostrel::CharacterType::Player ? "YX_Weapon" : "YX_ChenHit");
}

// ---- Ranged attack

void CharacterBase::AtkByArrow(std::function<void()> onHit) {
  CharacterBase* target = Target;
  PoolManager* pool = GameEntry::Pool();
  PoolObj* arrow = nullptr;
  if (pool && !_arrowAssetName.empty() && engine::Templates::Has(_arrowAssetName))
    arrow = pool->CreateObj<PoolObj>(_arrowAssetName, _weaponBonePos ? _weaponBonePos : transform());
  if (!arrow || !target || !target->_middleBonePos) {
    // Nothing to fly: the blow lands at once.
    PlayHitSound();
    if (onHit) onHit();
    return;
  }
  engine::RectTransform* t = arrow->transform();
  t->set_localPosition({0, 0, 0});
  // The arrow starts at the weapon bone but then hangs from the fighter, so the rest of the swing
  // does not drag it along.
  t->SetParent(transform(), true);
  // The end point is fixed at launch; the arrow does not follow a target that moves.
  const engine::Vec3 end = target->_middleBonePos->position();
  auto land = [this, arrow, target, onHit = std::move(onHit)] {
    // Cleared before the arrow returns to the pool, so its next flight does not begin with the old
    // trail.
    if (auto* trail = arrow->gameObject()->GetComponent<engine::fx::TrailEffect>()) trail->Clear();
    arrow->RecycleSelf();
    if (!_arrowVfxName.empty() && engine::Templates::Has(_arrowVfxName) && target->_middleBonePos)
      if (PoolObj* vfx = GameEntry::Pool()->CreateObj<PoolObj>(_arrowVfxName, target->_middleBonePos)) {
        vfx->transform()->set_localPosition({0, 0, 0});
        vfx->transform()->set_localScale({1, 1, 1});
        vfx->AutoRecycle(3);
      }
    PlayHitSound();
    if (onHit) onHit();
  };
  if (_isArrowJump) {
    t->set_localEulerAngles({0, 0, 0});
    // Shared, because the update callback outlives this function and needs the previous position
    // from frame to frame.
    auto last = std::make_shared<engine::Vec3>(t->position());
    engine::DOJump(t, end, 0.5f, 1, kArrowSeconds)
        .SetDelay(0.01f)
        .SetEase(engine::Ease::Linear)
        .OnUpdate([t, last] {
          const engine::Vec3 now = t->position();
          const float dx = now.x - last->x, dy = now.y - last->y;
          // The heading follows the last step, in degrees, plus a half turn: a step of (1, 1)
          // gives 45 + 180 = 225. A frame without movement keeps the old angle, as atan2(0, 0)
          // would snap it to 180.
          if (dx != 0 || dy != 0) t->set_localEulerAngles({0, 0, std::atan2(dy, dx) * 57.29578f + 180});
          *last = now;
        })
        .OnComplete(std::move(land));
  } else {
    // A straight flight needs its heading only once: from (0, 0) to (100, 100) it is 45 degrees,
    // without the half turn.
    const engine::Vec3 from = t->position();
    t->set_localEulerAngles({0, 0, std::atan2(end.y - from.y, end.x - from.x) * 57.29578f});
    engine::DOMove(t, end, kArrowSeconds).SetEase(engine::Ease::Linear).OnComplete(std::move(land));
  }
}

// ---- Triggers

// A trigger fires its moment, logs it and makes sure what it queued runs.
void CharacterBase::FireTrigger(SkillLifecycleID moment, std::string_view text) {
  DoExecute(moment);
  LogTyped(text);
  EnsureDraining();
}

void CharacterBase::OnBasicAttackCritical() { FireTrigger(SkillLifecycleID::普攻暴击时, "触发普攻暴击"); }

void CharacterBase::OnSkillAttackCritical() { FireTrigger(SkillLifecycleID::技能暴击时, "触发技能暴击"); }

void CharacterBase::OnLightSkill() {
  DoExecute(SkillLifecycleID::触发闪电时);
  LogTyped("触发闪电");
  // The count moment follows the lightning moment and its log line, which is why FireTrigger is
  // not used here.
  OnLightHitCountAt();
  EnsureDraining();
}

void CharacterBase::OnLightHitCountAt() {
  // Does nothing outside an execution, also when called from OnLightSkill.
  if (!InExecute) return;
  DoExecute(SkillLifecycleID::闪电达到指定次数时);
  EnsureDraining();
}

void CharacterBase::OnKnifeSkill() { FireTrigger(SkillLifecycleID::触发飞刀时, "触发飞刀"); }

void CharacterBase::OnIceSkill() { FireTrigger(SkillLifecycleID::触发冰刺时, "触发冰刺"); }

void CharacterBase::OnFireSkill() { FireTrigger(SkillLifecycleID::触发火焰波时, "触发火焰波"); }

void CharacterBase::OnSwordSkill() { FireTrigger(SkillLifecycleID::触发剑气时, "触发剑气"); }

void CharacterBase::OnSpearSkill() { FireTrigger(SkillLifecycleID::触发光枪时, "触发光枪"); }

void CharacterBase::OnKillEmeny() {
  // Unlike the triggers above, this does not drain the queue itself; routines queued by its
  // handlers wait for the next drain.
  DoExecute(SkillLifecycleID::击败敌人时);
  LogTyped("击败敌人");
}

}  // namespace Ostrel
