// The defender's side of every hit: its own reductions, the dodge, the
// status and boss bonuses, the affix hooks of both sides, the number, the HP
// bar, the hit reaction and the death check; death with its outcomes, the
// revive, and the heals and shields.
#include <algorithm>
#include <cmath>
#include <utility>

#include "battle/revive_offer.h"
#include "battle/sim/character_base.h"
#include "battle/sim/floating_widgets.h"
#include "battle/sim/hp_bar_base.h"
#include "battle/sim/skeleton_effect.h"
#include "core/audio/audio_manager.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/kernel/game_manager.h"
#include "core/pool/pool_manager.h"
#include "data/data_manager.h"
#include "data/tables/equipment_tables.h"
#include "engine/core/log.h"
#include "engine/fx/particle_effect.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"

namespace Ostrel {

namespace {

bool IsHero(const CharacterBase& c) { return c.CharacterType == CharacterType::Player; }

}  // namespace

// ---- The intake family

void CharacterBase::TakeBasicAttackDGM(DMGData& data) {
  // Pattern of the whole family: the calculator turns the attacker's number into the one for this
  // kind of damage, then TakeDMG applies it. The data is changed in place, so the caller can read
  // the final number afterwards.
  data.DMG = DMGCalculator.TakeBasicAttackDMG(data);
  TakeDMG(data);
}

void CharacterBase::TakeComboDGM(DMGData& data) {
  data.DMG = DMGCalculator.TakeComboDMG(data);
  // The weapon's verdict mark makes its owner's combos hit harder.
  if (CheckHasBuffData(BattleBuffID::裁决之刃) && Target && Target->CurWeapon)
    if (DataManager* tables = GameEntry::Data())
      if (const EquipmentRageSkillData* rage = tables->GetEquipmentRageSkillData(Target->CurWeapon->RageSkillID))
        data.DMG *= 1 + rage->GetSpecialValue(Target->CurWeapon->QualityLv()) / 100;
  TakeDMG(data);
}

void CharacterBase::TakeCounterDGM(DMGData& data) {
  data.DMG = DMGCalculator.TakeCounterDMG(data);
  TakeDMG(data);
}

void CharacterBase::TakeRageDGM(DMGData& data) {
  data.DMG = DMGCalculator.TakeRageSkillDMG(data);
  TakeDMG(data);
}

void CharacterBase::TakeLightningDGM(DMGData& data) {
  data.DMG = DMGCalculator.TakeLightningDMG(data);
  TakeDMG(data);
}

// The action is handed on to TakeDMG and runs only if the hit lands and the fighter is alive after
// it; a dodge or a death drops it.
void CharacterBase::TakeIceDGM(DMGData& data, std::function<void()> action) {
  data.DMG = DMGCalculator.TakeIceDMG(data);
  TakeDMG(data, std::move(action));
}

void CharacterBase::TakeFirecrackerDGM(DMGData& data, std::function<void()> action) {
  data.DMG = DMGCalculator.TakeFirecrackerDMG(data);
  TakeDMG(data, std::move(action));
}

void CharacterBase::TakeFireWaveDGM(DMGData& data, std::function<void()> action) {
  data.DMG = DMGCalculator.TakeFireDMG(data);
  TakeDMG(data, std::move(action));
}

void CharacterBase::TakeSwordDGM(DMGData& data) {
  data.DMG = DMGCalculator.TakeSwordDMG(data);
  TakeDMG(data);
}

void CharacterBase::TakeKnifeDGM(DMGData& data) {
  data.DMG = DMGCalculator.TakeKnifeDMG(data);
  TakeDMG(data);
}

void CharacterBase::TakeSpearDGM(DMGData& data) {
  data.DMG = DMGCalculator.TakeSpearDMG(data);
  TakeDMG(data);
}

void CharacterBase::TakePetAttackDGM(DMGData& data) {
  data.DMG = DMGCalculator.TakePetDMG(data);
  TakeDMG(data);
}

void CharacterBase::TakeArtifactAttackDGM(DMGData& data) {
  data.DMG = DMGCalculator.TakeArtifactDMG(data);
  TakeDMG(data);
}

// ---- The intake step

void CharacterBase::TakeDMG(DMGData& data, std::function<void()> action) {
  // The death test comes first, so a dead fighter makes no dodge roll. On a dodge nothing below
  // happens: no hit count, no hooks of the hit, no action.
  if (IsDead || CheckIsMiss()) return;
  // The current Target counts as the source of whatever arrives here, poison and burn ticks
  // included. It may be null, and then the bonuses read as 0.
  CharacterBase* attacker = Target;
  const auto attackerValue = [attacker](AttributeID id) { return attacker ? attacker->GetCurAttributeValue(id) : 0; };
  // The bonuses multiply one another. 200 damage on a fighter that is both iced and burning, with
  // 20 and 10 on the attacker, becomes 200 * 1.2 * 1.1 = 264.
  if (CheckHasBuffData(BattleBuffID::冰冻)) data.DMG *= 1 + attackerValue(AttributeID::对冰冻目标额外伤害) / 100;
  if (CheckHasBuffData(BattleBuffID::灼烧)) data.DMG *= 1 + attackerValue(AttributeID::对灼烧目标额外伤害) / 100;
  if (IsBoss()) data.DMG *= 1 + attackerValue(AttributeID::对首领伤害) / 100;
  // The attacker's hooks run before the defender's, on the same data, so the defender's see what
  // the attacker's made of it. Both come before the number is shown and taken, which keeps the
  // text and the HP loss in agreement.
  if (attacker) attacker->OnDMGResult(data, this);
  OnDMGResult(data, this);
  ShowDMGUI(data);

  // Kept for the event below, which reports the old and the new HP.
  const float oldHp = HpComponent ? HpComponent->CurHp : 0;
  if (attacker) {
    // Raised before OnHitCountAt, which reads it; the attacker's count hooks therefore run before
    // this hit's HP loss.
    ++attacker->HitCount;
    attacker->OnHitCountAt();
  }
  if (HpComponent) HpComponent->TakeDMG(data.DMG);
  PlayVFX(kPosMiddle, "Hit");
  if (VFXHit) VFXHit->Play();

  if (!IsHero(*this)) {
    // A hit on an enemy reports the combo count, one on the hero reports the HP change, and the
    // latter only if HP really moved.
    EventManager::Send(EventID::HitCountUp, MakeEventArgs(attacker ? attacker->HitCount : 0));
  } else if (HpComponent && HpComponent->CurHp != oldHp) {
    EventManager::Send(EventID::ChangeAttribute, MakeEventArgs(AttributeID::生命, oldHp, HpComponent->CurHp));
  }

  // The reaction: a frozen fighter only shivers.
  reactTween_.Kill();
  if (CheckHasBuffData(BattleBuffID::冻结) && _character) {
    // Only the shiver is replaced: a walk of the figure under way carries
    // the fighter's next step in its end.
    _character->set_localScale({1, 1, 1});
    // Squeezes out and back in 0.15 seconds each. The scale was set to 1 first, because a killed
    // shiver would otherwise leave the figure deformed and the next one would start from there.
    reactTween_ = engine::DOScale(_character, engine::Vec3{0.97f, 1.03f, 1}, 0.15f)
                      .SetLoops(2, engine::LoopType::Yoyo)
                      .OnComplete([this] { EndReaction(true); });
  } else {
    PlayAnim("attacked", [this](engine::anim::TrackEntry&) { EndReaction(false); });
    // Without a skeleton no animation end will ever arrive, so the reaction is ended right here;
    // otherwise whatever waits on it would hang.
    if (!SpAnim) EndReaction(false);
  }

  // The shield effect goes once the shield is used up. The two names are those RecoveryShield can
  // play, and one effect is taken off per hit.
  if (!HpComponent || HpComponent->CurShield <= 0) {
    if (_dicVfx.contains("SpiritShield")) RecycleFirstVFX("SpiritShield");
    else if (_dicVfx.contains("xianyudun")) RecycleFirstVFX("xianyudun");
  }
  ChangeMateial2White();
  // Death is settled before the HP threshold hooks, which skip a fighter below 1 HP.
  CheckIsDead();
  OnHpLessThanAt();
  // Asked again because this hit may have killed, and because a death hook may already have
  // cleared IsDead; a fighter revived that way counts as a survivor.
  if (!IsDead) {
    if (action) action();
    OnTakeBasicAttack(data);
  }
}

// Hands the turn on after a reaction. A callback of an animation the reaction cut short is run
// now, otherwise the fighter goes idle. With idleUnlessDead set a dead fighter is not put into the
// idle, so the shiver's end can't replace its death pose.
void CharacterBase::EndReaction(bool idleUnlessDead) {
  if (_curTrackDelegate) {
    // Copied first, since the callback may start an animation and overwrite the member it was
    // called from.
    AnimCallback pending = _curTrackDelegate;
    engine::anim::TrackEntryPtr entry = _curTrackEntry;
    if (!entry) entry = std::make_shared<engine::anim::TrackEntry>();
    pending(*entry);
  } else if (!idleUnlessDead || !IsDead) {
    PlayAnim(idleAnimName, true);
  }
}

// ---- Dodge

bool CharacterBase::CheckIsMiss() {
  // A frozen fighter can't dodge, whatever its rate.
  if (CheckHasBuffData(BattleBuffID::冻结)) return false;
  const int r = GetRandom();
  const float ignore = Target ? Target->GetCurAttributeValue(AttributeID::忽视闪避率) : 0;
  // The attacker's 忽视闪避率 is subtracted from the rate and the rest must be strictly above the roll:
  // with 30 against 10, a roll of 19 dodges and a roll of 20 is hit.
  if (!(GetCurAttributeValue(AttributeID::闪避率) - ignore > static_cast<float>(r))) return false;
  if (AudioManager* audio = GameEntry::Audio()) audio->PlaySound("YX_ShanBi");
  OnDodge();
  ShowInfoUI("闪避", DMGColor::Physics);
  if (engine::RectTransform* figure = FigureTransform()) {
    // Running tweens of the figure are stopped and x goes back to 0, so that the sidestep starts
    // and ends at the resting place even when dodges follow closely.
    engine::DOKill(figure);
    engine::Vec3 p = figure->localPosition();
    p.x = 0;
    figure->set_localPosition(p);
    reactTween_.Kill();
    // A sidestep of 50 units whose direction follows the sign of _vfxAngle, 0.075 seconds out and
    // 0.075 back. Its end goes through EndReaction, so a waiting callback isn't lost.
    reactTween_ = engine::DOLocalMoveX(figure, _vfxAngle >= 0 ? -50.0f : 50.0f, 0.075f)
                      .SetEase(engine::Ease::Linear)
                      .SetLoops(2, engine::LoopType::Yoyo)
                      .OnComplete([this] { EndReaction(false); });
  }
  return true;
}

void CharacterBase::OnDodge() {
  DoExecute(SkillLifecycleID::闪避时);
  LogTyped("触发闪避");
  EnsureDraining();
}

// Runs once on each side of a hit. The hooks get a pointer to the data and can change DMG, and
// target is the fighter being hit, which tells the sides apart. The log line comes after the hooks
// and shows their result.
void CharacterBase::OnDMGResult(DMGData& data, CharacterBase* target) {
  DoExecute(SkillLifecycleID::结算伤害时, MakeEventArgs(&data, target));
  engine::log::Infof("{}结算最终伤害:<color=yellow>{}</color>", TypeName(), data.DMG);
  EnsureDraining();
}

// ---- Floating texts and the flash

void CharacterBase::ShowDMGUI(const DMGData& data) {
  PoolManager* pool = GameEntry::Pool();
  // Without a pool or a top bone there is no text, and the hit itself goes on.
  if (!pool || !_topBonePos) return;
  if (auto* item = pool->CreateObj<DamageItemBase>(kDamageItemName, _character ? _character : transform()))
    item->ShowDMG(1, _topBonePos->position(), data, data.Color);
}

void CharacterBase::ShowInfoUI(std::string_view key, DMGColor color) {
  PoolManager* pool = GameEntry::Pool();
  if (!pool || !_topBonePos) return;
  if (auto* item = pool->CreateObj<DamageItemBase>(kDamageItemName, _character ? _character : transform()))
    item->ShowMsg(1, key, _topBonePos->position(), color);
}

void CharacterBase::ChangeMateial2White() {
  if (!SpAnim) return;
  // The timer of a previous flash is stopped, or it would restore the material in the middle of
  // this one.
  _tweenerChangeMaterial.Kill();
  // The material is remembered once only. Reading it again during a flash would store the white
  // one, and the figure would stay white.
  if (!whiteRemembered_) {
    _defaultMat = SpAnim->material();
    whiteRemembered_ = true;
  }
  const GameManager* gm = GameEntry::GM();
  // The configured white is used if the game manager exists and has one set; the built-in AllWhite
  // is the fallback.
  SpAnim->set_material(gm && gm->Mat_OnlyWhite != engine::gfx::Material::Normal ? gm->Mat_OnlyWhite
                                                                                : engine::gfx::Material::AllWhite);
  _tweenerChangeMaterial = engine::Tweens::Timer(0.15f).SetTarget(SpAnim).OnComplete(
      [this] { SpAnim->set_material(_defaultMat); });
}

// ---- Counts and hooks

void CharacterBase::OnHitCountAt() {
  // Called on the attacker. Only counts from 2 to 10 run the hooks: the first hit and those from
  // the eleventh on pass silently.
  if (!InExecute || HitCount < 2 || HitCount > 10) return;
  engine::log::Infof("{}伤害次数{}", TypeName(), HitCount);
  DoExecute(SkillLifecycleID::伤害达到指定次数时);
  EnsureDraining();
}

// Runs after damage and after heals. It doesn't itself track whether a threshold was passed
// before, and the percentage is worked out just for the log, with 0 for a MaxHp of 0.
void CharacterBase::OnHpLessThanAt() {
  if (!IsInBattle || !HpComponent || HpComponent->CurHp < 1) return;
  DoExecute(SkillLifecycleID::血量首次小于指定百分百时);
  const float pct = HpComponent->MaxHp > 0 ? HpComponent->CurHp / HpComponent->MaxHp * 100 : 0;
  engine::log::Infof("{}血量百分比{:.0f}%", TypeName(), pct);
  EnsureDraining();
}

void CharacterBase::OnTakeBasicAttack(DMGData& data) {
  // Despite the name it is reached by every kind of hit that was survived, dot ticks included. A
  // frozen fighter doesn't react.
  if (CheckHasBuffData(BattleBuffID::冻结) || IsDead) return;
  DoExecute(SkillLifecycleID::受击时, MakeEventArgs(&data));
  LogTyped("触发受击");
  EnsureDraining();
}

// ---- Death and revive

void CharacterBase::CheckIsDead() {
  // Dead means below 1 HP, so a remainder of 0.6 is a death. The IsDead test lets one death be
  // handled only once.
  if (IsDead || !HpComponent || HpComponent->CurHp >= 1) return;
  // A frozen fighter runs at 0.01 speed; without this its "die" would hardly move, and the end of
  // the fight waits on it.
  if (SpAnim) SpAnim->set_timeScale(1);
  // Set before the calls below, so that anything they trigger already sees a dead fighter.
  IsDead = true;
  StopAction();
  // The opponent stops as well; DoResurrection lets both go on again.
  if (Target) Target->StopAction();
  RemoveBuff(BattleBuffID::冻结);
  OnDead();
}

// Picks the outcome in a fixed order: a revive by the death hooks, then one from 复活次数, then the
// offer to the hero, and last the final death.
void CharacterBase::OnDead() {
  DoExecute(SkillLifecycleID::死亡时);
  LogTyped("触发死亡");
  // A death hook can bring the fighter back by clearing IsDead, and then neither the animation nor
  // a death event follows.
  if (!IsDead) {
    engine::log::Infof("通过装备复活");
    return;
  }
  auto afterDie = [this](std::function<void()> then) {
    // Without a skeleton the next step runs at once, as no animation end would call it.
    if (!SpAnim) {
      then();
      return;
    }
    PlayAnim("die", [this, then = std::move(then)](engine::anim::TrackEntry&) {
      dying_ = false;
      then();
    });
    dying_ = true;
  };
  if (GetCurAttributeValue(AttributeID::复活次数) != 0) {
    afterDie([this] {
      // The charge is used when "die" has ended, not at the moment of death.
      ChangeAttributeData(AttributeID::复活次数, -1);
      // Routines need an active object, so a hidden fighter isn't raised.
      if (gameObject()->activeInHierarchy()) engine::StartRoutine(this, DoResurrection(30));
    });
    return;
  }
  if (!IsHero(*this) || _reviveByAdsTimes <= 0) {
    // On a final death the data is reset and the first event sent at once, while DeadEvent waits
    // for the end of "die".
    ResetData();
    DeadEventBefore();
    afterDie([this] { DeadEvent(); });
    return;
  }
  afterDie([this] {
    // The answer may come long after the question, when the fighter could be gone; the weak
    // reference then drops it.
    auto answer = [self = engine::Weak<CharacterBase>(this)](bool revived) {
      CharacterBase* c = self.Get();
      if (!c) return;
      if (revived) {
        // Only an accepted offer uses up one of the revives. A refusal takes the final path, with
        // no further animation because "die" has already played.
        --c->_reviveByAdsTimes;
        if (c->gameObject()->activeInHierarchy()) engine::StartRoutine(c, c->DoResurrection(30));
      } else {
        c->ResetData();
        c->DeadEventBefore();
        c->DeadEvent();
      }
    };
    OfferRevive(std::move(answer));
  });
}

engine::Routine CharacterBase::DoResurrection(float recoveryHp) {
  // Cleared first, so the fighter counts as alive while it rises; its HP comes back only after the
  // one-second wait.
  IsDead = false;
  PlayVFX(kPosBottom, "Resurrection");
  PlayAnim("resurrection", [this](engine::anim::TrackEntry&) { PlayAnim(idleAnimName, true); });
  co_await engine::WaitSeconds(1);
  // Killed again while rising: that death is handled on its own, and idling
  // here would cut off its "die" and with it the end of the fight.
  if (IsDead) co_return;
  // HP is restored before either fighter may act again, so the fight doesn't resume with one at 0
  // HP.
  RecoveryHpByMaxHp(recoveryHp);
  PlayAnim(idleAnimName, true);
  ContinueAction();
  if (Target) Target->ContinueAction();
}

// ---- Heals and shields

void CharacterBase::RecoveryHpByMaxHp(float value) {
  // The value is a percentage: 30 with a MaxHp of 2000 gives a base of 600 before the healing
  // bonus.
  if (HpComponent) Heal(value / 100 * HpComponent->MaxHp, value);
}

void CharacterBase::RecoveryHpByATK(float value) { Heal(value / 100 * CurAtk(), value); }

// The base is the amount before the bonus; value is the caller's percentage and only decides
// whether the heal is shown. With 20 in 回复效果 a base of 600 heals 720.
void CharacterBase::Heal(float base, float value) {
  if (!HpComponent) return;
  const float amount = base * (1 + GetCurAttributeValue(AttributeID::回复效果) / 100);
  const float old = HpComponent->CurHp;
  HpComponent->RecoverHp(amount);
  // Neither maximum nor current HP may end below 1, since less than 1 counts as dead.
  if (HpComponent->MaxHp < 1 || HpComponent->CurHp < 1)
    HpComponent->SetHp(std::max(HpComponent->MaxHp, 1.0f), std::max(HpComponent->CurHp, 1.0f));
  if (IsHero(*this))
    EventManager::Send(EventID::ChangeAttribute, MakeEventArgs(AttributeID::生命, old, HpComponent->CurHp));
  OnHpLessThanAt();
  // A heal of zero or less still went through the HP and the events above, but gets no effect,
  // text or sound.
  if (value <= 0) return;
  PlayVFX(kPosBottom, "BloodReturning");
  DMGData shown;
  shown.Color = DMGColor::Recovery;
  // The text shows the computed amount, not the HP actually gained.
  shown.DMG = amount;
  ShowDMGUI(shown);
  if (!IsInBattle)
    if (AudioManager* audio = GameEntry::Audio()) audio->PlaySound("YX_ReplyOut");
}

void CharacterBase::RecoveryShield(float value) {
  if (!HpComponent) return;
  // Here the bonus is a fraction added to 1, not a percentage: value 10, MaxHp 2000 and a bonus of
  // 0.5 give 200 * 1.5 = 300.
  const float amount = value / 100 * HpComponent->MaxHp * (GetCurAttributeValue(AttributeID::护盾加成) + 1);
  HpComponent->RecoverShield(amount);
  // TakeDMG takes these effects off by name, so a new shield effect has to be added there too.
  PlayVFX(kPosBottom, CheckHasSkill(SkillID::河豚锤橙) ? "xianyudun" : "SpiritShield", true, true, 1);
}

engine::Routine CharacterBase::Delay2RecoveryShield(float value) {
  // The shield is there at once; only the end of the routine is put off by a frame.
  RecoveryShield(value);
  co_await engine::NextFrame();
}

}  // namespace Ostrel
