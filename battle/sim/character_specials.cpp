// The special attacks that skills and artifacts queue: lightning, the
// thunderstorm, judgement lightning, the sword waves, the light spear, the
// ice spike, the firecracker and the fire wave.
#include <algorithm>
#include <memory>
#include <utility>

#include "battle/sim/character_base.h"
#include "battle/sim/hp_bar_base.h"
#include "battle/sim/living_fighters.h"
#include "battle/sim/knife_item_base.h"
#include "core/pool/pool_manager.h"
#include "engine/tween/tween_transform.h"
#include "battle/sim/skeleton_effect.h"
#include "core/audio/audio_manager.h"
#include "core/kernel/game_entry.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"

namespace Ostrel {

namespace {

// Stays silent when there is no audio manager, so the hits themselves never depend on sound.
void PlaySpecialSound(std::string_view name) {
  if (AudioManager* audio = GameEntry::Audio()) audio->PlaySound(name);
}

}  // namespace

// The caster of a hit: its killer, else the victim's own target.
static CharacterBase* AttackerOf(const DMGData& data, CharacterBase* fallback) {
  if (auto* c = dynamic_cast<CharacterBase*>(data.Killer)) return c;
  return fallback;
}


// Returns -1 when the skill isn't owned and 0 when it has no lifecycle rows, otherwise the TP of
// the first row. Callers test chance >= 0 before rolling, so an absent skill uses up no random
// number.
int CharacterBase::SkillChance(SkillID id) const {
  std::shared_ptr<SkillData> skill;
  if (!TryGetSkill(id, skill) || !skill) return -1;
  const auto& rows = skill->GetCurSkillStats().SkillLifecycleDatas;
  return rows.empty() ? 0 : rows.front().TP;
}

// Plays the effect on this fighter, the victim, and ties two things to its animation events:
// raising the attacker's CanNext, which SettleSpecial waits for, and running onHit once at "hit1".
// With anyEvent, an earlier event already lets the attacker's queue move on while the damage still
// waits for "hit1".
void CharacterBase::OnHit1(CharacterBase* attacker, std::string_view vfxName, std::function<void()> onHit,
                           bool anyEvent) {
  SkeletonEffect* vfx = PlayVFX(kPosBottom, vfxName);
  const engine::anim::TrackEntryPtr entry = vfx ? vfx->CurrentEntry() : nullptr;
  if (!entry) {
    // Nothing will raise the event: settle the hit now rather than hang the queue.
    if (attacker) attacker->CanNext = true;
    if (!IsDead && onHit) onHit();
    return;
  }
  // Both fighters are held weakly and looked up when the event fires. The callers' onHit lambdas
  // capture the victim as a plain this, which holds only because onHit is skipped once self no
  // longer resolves.
  entry->Event += [self = engine::Weak<CharacterBase>(this), from = engine::Weak<CharacterBase>(attacker),
                   onHit = std::move(onHit), anyEvent,
                   done = false](engine::anim::TrackEntry&, const engine::anim::EventData& e) mutable {
    const bool hit1 = e.name == "hit1";
    if (!hit1 && !anyEvent) return;
    if (CharacterBase* a = from.Get()) a->CanNext = true;
    if (!hit1 || done) return;
    // Set before onHit runs, so a second "hit1" from the same effect can't settle the damage
    // twice.
    done = true;
    CharacterBase* victim = self.Get();
    if (victim && !victim->IsDead && onHit) onHit();
  };
}

// Common tail of the specials. Each one raises CanNext at its start and lowers it only when it
// strikes, so a cast without a living target passes straight through to the 0.2 second pause.
engine::Routine CharacterBase::SettleSpecial() {
  co_await engine::WaitUntil([this] { return CanNext; });
  co_await engine::WaitSeconds(0.2);
}

// ---- Lightning

engine::Routine CharacterBase::DoLightningAttack(bool isAll, bool isDeathLightning) {
  CanNext = true;
  std::vector<CharacterBase*> victims;
  // The list is copied because the loop suspends between victims, and CurTargets may change in the
  // meantime.
  if (isAll) victims = CurTargets;
  else if (Alive(Target)) victims.push_back(Target);
  bool first = true;
  for (CharacterBase* victim : victims) {
    if (!Alive(victim)) continue;
    // Victims are struck one frame apart, the first without delay: three living ones are hit on
    // frames 0, 1 and 2. A fighter can die during that frame, hence the second Alive check.
    if (!first) co_await engine::NextFrame();
    first = false;
    if (!Alive(victim)) continue;
    // Lowered before the strike, because OnHit1 raises it again at once when the effect has no
    // animation; the other order would leave SettleSpecial waiting forever. It is one flag, not a
    // count, so any event after the last strike ends the wait.
    CanNext = false;
    victim->AttackByLigntning(DMGCalculator.GetLightningDMG(*this, *victim), isDeathLightning);
  }
  co_await SettleSpecial();
}

// Runs on the victim: settles the multipliers and the effect name first, then hands the finished
// damage to OnHit1. A forced death lightning skips the roll and needs no attacker.
void CharacterBase::AttackByLigntning(DMGData data, bool isDeathLightning) {
  CharacterBase* attacker = AttackerOf(data, Target);
  std::string_view vfx = "Lightning";
  if (isDeathLightning || (attacker && attacker->CheckHasSkill(SkillID::电蚊拍红) && GetRandom() < 40)) {
    BuffData* mark = nullptr;
    const float stacked = TryGetBuffData(BattleBuffID::死亡闪电, mark) ? mark->TempValue : 0;
    // The stored bonus is read before AddDeathLightningDMG runs. With damage 100 and a TempValue
    // of 0.2 the strike deals 100 * 1.8 = 180; a super lightning roll below doubles that to 360
    // and replaces the effect.
    data.DMG *= 1.6f + stacked;
    AddDeathLightningDMG();
    vfx = "Deathlighting";
  }
  if (attacker) {
    const int chance = attacker->SkillChance(SkillID::超级闪电);
    if (chance >= 0 && GetRandom() < chance) {
      data.DMG *= 2;
      vfx = "SuperLightning";
    }
  }
  PlaySpecialSound("YX_Thunder");
  // The count goes up on the victim before the damage is taken, so whatever reads it during the
  // intake already includes this strike. The attacker's OnLightSkill follows even if the strike
  // killed the victim.
  OnHit1(attacker, vfx, [this, data, from = engine::Weak<CharacterBase>(attacker)]() mutable {
    ++LightHitCount;
    TakeLightningDGM(data);
    if (CharacterBase* a = from.Get()) a->OnLightSkill();
  });
}

engine::Routine CharacterBase::DoThunderstormsAttack() {
  CanNext = true;
  if (Alive(Target)) {
    CanNext = false;
    // One effect on the Target carries the hit for everyone: if the Target dies before "hit1", no
    // victim is damaged. The damage is worked out per victim at that moment and goes straight to
    // TakeLightningDGM, bypassing the rolls and the count of AttackByLigntning.
    Target->OnHit1(
        this, "Thunderstorms",
        [self = engine::Weak<CharacterBase>(this)] {
          CharacterBase* a = self.Get();
          if (!a) return;
          // Copied because taking damage may change CurTargets while the loop runs.
          const std::vector<CharacterBase*> victims = a->CurTargets;
          for (CharacterBase* victim : victims) {
            if (!Alive(victim)) continue;
            DMGData hit = a->DMGCalculator.GetThunderstormDMG(*a, *victim);
            victim->TakeLightningDGM(hit);
          }
        },
        true);
  }
  co_await SettleSpecial();
}

engine::Routine CharacterBase::DoSuperLightningAttack(float dmgUp) {
  CanNext = true;
  // An exact comparison: a dmgUp of 1 gives 40, any other value, such as 1.5, gives 60.
  // AttackBySuperLigntning passes it on negated.
  const float buffValue = dmgUp == 1 ? 40.0f : 60.0f;
  const std::vector<CharacterBase*> victims = CurTargets;
  bool first = true;
  bool cast = false;
  for (CharacterBase* victim : victims) {
    if (!Alive(victim)) continue;
    if (!first) co_await engine::NextFrame();
    first = false;
    if (!Alive(victim)) continue;
    CanNext = false;
    DMGData hit = DMGCalculator.GetLightningDMG(*this, *victim);
    hit.DMG *= dmgUp;
    victim->AttackBySuperLigntning(hit, buffValue);
    cast = true;
  }
  // The banner appears only if at least one victim was actually struck.
  if (cast) {
    ShowInfoUI("雷霆裁决", DMGColor::Lightning);
    co_await engine::NextFrame();
  }
  co_await SettleSpecial();
}

void CharacterBase::AttackBySuperLigntning(DMGData data, float buffValue) {
  PlaySpecialSound("YX_Thunder");
  // Damage comes first, so this strike is taken before its own buff is added, and a victim it
  // kills gets no buff.
  OnHit1(AttackerOf(data, Target), "SuperLightning", [this, data, buffValue]() mutable {
    TakeLightningDGM(data);
    if (!IsDead) AddLeiTingCaiJueYiShang(-buffValue);
  });
}

// ---- Sword waves: no event, the one hit passes from victim to victim

engine::Routine CharacterBase::DoSwordAttack(float dmgUp) {
  CanNext = true;
  if (!Alive(Target)) {
    co_await engine::WaitSeconds(0.2);
    co_return;
  }
  DMGData hit = DMGCalculator.GetSwordDMG(*this, *Target);
  std::string_view vfx = "Sword";
  // A dmgUp of 0 means the ordinary wave, which may roll for the super version and add the health
  // share. Any other value is a fixed multiplier without either. The health share is added after
  // the doubling, so it isn't doubled itself.
  if (dmgUp != 0) {
    hit.DMG *= dmgUp;
  } else {
    const int chance = SkillChance(SkillID::超级剑气);
    if (chance >= 0 && GetRandom() < chance) {
      hit.DMG *= 2;
      vfx = "SuperSword";
    }
    if (CheckHasSkill(SkillID::裂空剑红) && Target->HpComponent)
      hit.DMG += DMGCalculator.GetHpDMG(Target->HpComponent->CurHp, 0.05f, hit.IsCrit);
  }
  PlayVFX(kPosBottom, vfx);
  PlaySpecialSound("YX_Sword");
  // Fires once per cast, before any victim takes the hit.
  OnSwordSkill();
  const std::vector<CharacterBase*> victims = CurTargets;
  bool first = true;
  for (CharacterBase* victim : victims) {
    if (!Alive(victim)) continue;
    if (!first) co_await engine::NextFrame();
    first = false;
    if (Alive(victim)) victim->TakeSwordDGM(hit);
  }
  co_await SettleSpecial();
}

// Like DoSwordAttack with a fixed multiplier, but it never calls OnSwordSkill, so it sets off none
// of that method's follow-ups.
engine::Routine CharacterBase::DoSuperSwordAttack(float dmgUp) {
  CanNext = true;
  if (!Alive(Target)) {
    co_await engine::WaitSeconds(0.2);
    co_return;
  }
  DMGData hit = DMGCalculator.GetSwordDMG(*this, *Target);
  hit.DMG *= dmgUp;
  PlayVFX(kPosBottom, "SuperSword");
  PlaySpecialSound("YX_Sword");
  ShowInfoUI("破晓之剑", DMGColor::Physics);
  const std::vector<CharacterBase*> victims = CurTargets;
  bool first = true;
  for (CharacterBase* victim : victims) {
    if (!Alive(victim)) continue;
    if (!first) co_await engine::NextFrame();
    first = false;
    if (Alive(victim)) victim->TakeSwordDGM(hit);
  }
  co_await SettleSpecial();
}

// ---- Flying knives

engine::Routine CharacterBase::ThrowKnife(bool isSuper, std::function<void()> onReach) {
  // An earlier throw leaves the scale at 0 and its tweens may still run, so both are killed and
  // the scale restored first. The turn makes three steps of -40 degrees, -120 in 0.99 seconds; the
  // shrink runs from 0.75 to 0.85 seconds, ending before the turn does.
  if (KnifeHole) {
    knifeTurn_.Kill();
    knifeShrink_.Kill();
    KnifeHole->set_localScale({1, 1, 1});
    knifeTurn_ = engine::DOLocalRotate(KnifeHole, {0, 0, -40}, 0.33f)
                     .SetRelative()
                     .SetLoops(3, engine::LoopType::Incremental)
                     .SetEase(engine::Ease::Linear);
    knifeShrink_ = engine::DOScale(KnifeHole, 0.0f, 0.1f).SetDelay(0.75f);
  }
  // Shared with the knife: its arrival may come after this routine was stopped.
  auto reached = std::make_shared<bool>(false);
  engine::RectTransform* parent = transform()->parent();
  // Without a target, a middle bone or a pooled knife nothing flies, and the routine goes on to
  // the sound and onReach at once instead of waiting for an arrival.
  engine::RectTransform* aim = Target ? Target->BoneOf(kPosMiddle) : nullptr;
  auto* knife = aim ? GameEntry::Pool()->CreateObj<KnifeItemBase>(KnifeItemBase::kTemplateName, parent) : nullptr;
  if (knife) {
    knife->transform()->set_position(KnifeHole ? KnifeHole->position() : transform()->position());
    knife->Init(isSuper, _vfxAngle, aim->position(), [reached] { *reached = true; });
    // The frame keeps `reached` alive; the wait reads it through a plain
    // pointer: g++ 12 destroyed the shared captures of this co_await operand twice.
    const bool* arrived = reached.get();
    co_await engine::WaitUntil([arrived] { return *arrived; });
  }
  PlaySpecialSound("YX_HIT");
  if (onReach) onReach();
}

engine::Routine CharacterBase::DoKnifeAttack(bool isAngel) {
  CanNext = true;
  // Fixed before the flight, so changes while the knife is in the air don't alter it. Whether the
  // Target still lives is checked again after landing.
  DMGData hit = Target ? DMGCalculator.GetKnifeDMG(*this, *Target) : DMGData{};
  const bool palm = CheckHasSkill(SkillID::如来神掌);
  bool angel = false;
  // isAngel only switches this roll off; it adds no bonus of its own.
  if (!isAngel && CheckHasSkill(SkillID::天使弓橙) && GetRandom() < 40) {
    angel = true;
    hit.DMG *= 1.33f;
  }
  // The heal comes on arrival, before the damage, and is given even if the Target died during the
  // flight.
  co_await ThrowKnife(palm, [this, angel] {
    if (angel) RecoveryHpByMaxHp(5);
  });
  if (Alive(Target)) {
    Target->TakeKnifeDGM(hit);
    if (!palm) OnKnifeSkill();
  }
  co_await engine::WaitSeconds(0.2);
}

engine::Routine CharacterBase::DoSuperKnifeAttack(float dmgUp, float hpDmg) {
  CanNext = true;
  DMGData hit = Target ? DMGCalculator.GetKnifeDMG(*this, *Target) : DMGData{};
  hit.DMG *= dmgUp;
  co_await ThrowKnife(true, {});
  if (Alive(Target)) {
    // Added after dmgUp, so the health share isn't multiplied, and capped at ten times the attack.
    // With MaxHp 10000, hpDmg 0.1 and attack 50, the share of 1000 is cut to 500.
    if (Target->HpComponent) hit.DMG += std::min(Target->HpComponent->MaxHp * hpDmg, CurAtk() * 10);
    Target->TakeKnifeDGM(hit);
  }
  co_await engine::WaitSeconds(0.2);
}

// ---- Single-target specials on the Target

engine::Routine CharacterBase::DoSpearAttack() {
  CanNext = true;
  if (Alive(Target)) {
    CanNext = false;
    Target->AttackBySpear(DMGCalculator.GetSpearDMG(*this, *Target));
  }
  co_await SettleSpecial();
}

void CharacterBase::AttackBySpear(DMGData data) {
  CharacterBase* attacker = AttackerOf(data, Target);
  std::string_view vfxName = "LightArrow";
  const int chance = attacker ? attacker->SkillChance(SkillID::魔箭) : -1;
  if (chance >= 0 && GetRandom() < chance) {
    // Only the base damage is doubled; the share of the victim's maximum health is added on top.
    data.DMG = data.DMG * 2 + (HpComponent ? DMGCalculator.GetHpDMG(HpComponent->MaxHp, 0.05f, data.IsCrit) : 0);
    vfxName = "MagicArrow";
  }
  PlaySpecialSound("YX_light");
  OnHit1(attacker, vfxName, [this, data, from = engine::Weak<CharacterBase>(attacker)]() mutable {
    TakeSpearDGM(data);
    if (CharacterBase* a = from.Get()) a->OnSpearSkill();
  });
  // Must follow OnHit1, which starts the effect. The random shift keeps several arrows on one
  // victim from covering each other, and the list is empty when no effect was created.
  if (!LiveVFX(vfxName).empty()) {
    SkeletonEffect* vfx = LiveVFX(vfxName).back();
    const engine::Vec3 p = vfx->transform()->localPosition();
    const float dx = static_cast<float>(engine::Random::Range(-100, 101));
    const float dy = static_cast<float>(engine::Random::Range(-50, 51));
    vfx->transform()->set_localPosition({p.x + dx, p.y + dy, p.z});
  }
}

engine::Routine CharacterBase::DoIceAttack() {
  CanNext = true;
  if (Alive(Target)) {
    CanNext = false;
    Target->AttackByIce(DMGCalculator.GetIceDMG(*this, *Target));
  }
  co_await SettleSpecial();
}

void CharacterBase::AttackByIce(DMGData data) {
  CharacterBase* attacker = AttackerOf(data, Target);
  PlaySpecialSound("YX_Ice");
  OnHit1(attacker, "ChillSpike", [this, data, from = engine::Weak<CharacterBase>(attacker)]() mutable {
    // Ice is added even if the attacker is gone, but the freeze needs its attribute. The
    // comparison is strict: at 30, a roll of 29 freezes and a roll of 30 doesn't.
    TakeIceDGM(data, [this, from] {
      AddIce(1, 0);
      CharacterBase* a = from.Get();
      if (a && a->GetCurAttributeValue(AttributeID::冰冻概率) > static_cast<float>(GetRandom())) AddFreeze();
    });
    if (CharacterBase* a = from.Get()) a->OnIceSkill();
  });
}

engine::Routine CharacterBase::DoFirecrackerAttack() {
  CanNext = true;
  if (Alive(Target)) {
    CanNext = false;
    Target->AttackByFirecracker(DMGCalculator.GetFirecrackerDMG(*this, *Target));
  }
  co_await SettleSpecial();
}

void CharacterBase::AttackByFirecracker(DMGData data) {
  // The sound belongs to the burst, so it plays at "hit1" and not at the cast as with the other
  // strikes.
  OnHit1(AttackerOf(data, Target), "Firecracker", [this, data]() mutable {
    PlaySpecialSound("YX_bianpao");
    TakeFirecrackerDGM(data, [this] { AddVertigo(); });
  });
}

// ---- Fire wave: no event, the one hit passes from victim to victim

engine::Routine CharacterBase::DoFireWaveAttack() {
  CanNext = true;
  if (!Alive(Target)) {
    co_await engine::WaitSeconds(0.2);
    co_return;
  }
  DMGData hit = DMGCalculator.GetFireDMG(*this, *Target);
  if (CheckHasSkill(SkillID::天火之戒橙) && Target->HpComponent)
    hit.DMG += DMGCalculator.GetHpDMG(Target->HpComponent->MaxHp, 0.015f, hit.IsCrit);
  PlayVFX(kPosBottom, "SoundFlame");
  const std::vector<CharacterBase*> victims = CurTargets;
  bool first = true;
  for (CharacterBase* victim : victims) {
    if (!Alive(victim)) continue;
    if (!first) co_await engine::NextFrame();
    first = false;
    if (!Alive(victim)) continue;
    // Each victim gets its own burn roll, and the burn takes the caster's values as they stand
    // when the callback runs. If the caster is gone, there is no burn.
    victim->TakeFireWaveDGM(hit, [victim, self = engine::Weak<CharacterBase>(this)] {
      CharacterBase* a = self.Get();
      if (a && a->GetCurAttributeValue(AttributeID::燃烧概率) > static_cast<float>(GetRandom()))
        victim->AddFire(a->FireMaxCountEx, a->FireContinueRoundEx, a->FireAddOnceCount, a->CurAtk());
    });
  }
  // CanNext was never lowered here, so this normally adds just the short pause.
  co_await SettleSpecial();
}

}  // namespace Ostrel
