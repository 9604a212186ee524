// The two traveler techniques the hero performs in person: the force slash
// and the war cry. Unlike the special attacks they run the hero out, play its
// own "exskill" and strike on the animation's event; the hit runs beside the
// animation and fires 技能释放后 once it has struck everyone.
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "battle/sim/character_base.h"
#include "battle/sim/hp_bar_base.h"
#include "battle/sim/living_fighters.h"
#include "core/audio/audio_manager.h"
#include "core/kernel/game_entry.h"

namespace Ostrel {

namespace {

constexpr std::string_view kTechniqueAnim = "exskill";

// The wait before the walk back: the figure idle again and not paused. Not an
// empty queue as well (WaitTaskComplete): the technique holds the drain of
// that queue, so a routine queued beside it (two techniques at one round
// end) would never leave it and the fight would hang.
engine::Routine WaitIdleThen(CharacterBase* self, std::function<void()> action) {
  co_await engine::WaitUntil(
      [self] { return self->IsInBattle && self->CurAnimName() == self->idleAnimName && !self->IsStop; });
  if (action) action();
  self->_curWaitAction = {};
}

}  // namespace

engine::Routine CharacterBase::DoYuanLiZhanAttack(int lv) { return DoTechnique(lv, false); }

engine::Routine CharacterBase::DoShiBaDaAttack(int lv) { return DoTechnique(lv, true); }

engine::Routine CharacterBase::DoTechnique(int lv, bool warCry) {
  // Shared with the callbacks, which may run after this routine was stopped.
  auto done = std::make_shared<bool>(false);
  Move2AttakcPos(
      Target,
      [this, lv, warCry, done] {
        if (AudioManager* audio = GameEntry::Audio()) audio->PlaySound(warCry ? "YX_SBDexskill" : "YX_HWSexskill");
        AnimCallback complete = [this, done](engine::anim::TrackEntry&) {
          _curTrackDelegate = nullptr;
          PlayAnim(idleAnimName, true);
          _curWaitAction = engine::StartRoutine(
              this, WaitIdleThen(this, [this, done] { Back2DefaultPos([done] { *done = true; }); }));
        };
        bool struck = false;
        AnimEventCallback onEvent = [this, lv, warCry, struck](engine::anim::TrackEntry&,
                                                               const engine::anim::EventData& e) mutable {
          if (struck || e.name != (warCry ? "fire" : "hit")) return;
          struck = true;
          engine::Routine hit = warCry ? ShiBaDaHit(lv) : YuanLiZhanHit(lv);
          engine::StartRoutine(this, std::move(hit));
        };
        PlayAnim(kTechniqueAnim, complete, std::move(onEvent));
        // A figure without animations raises no event: strike and end at once.
        if (!SpAnim) {
          engine::Routine hit = warCry ? ShiBaDaHit(lv) : YuanLiZhanHit(lv);
          engine::StartRoutine(this, std::move(hit));
          engine::anim::TrackEntry none;
          complete(none);
        }
      },
      false, true);
  // The frame keeps `done` alive; the wait reads it through a plain pointer
  // (g++ 12 destroyed the shared captures of a co_await operand twice).
  const bool* finished = done.get();
  co_await engine::WaitUntil([finished] { return *finished; });
  co_await engine::WaitSeconds(0.2);
}

engine::Routine CharacterBase::YuanLiZhanHit(int lv) {
  BuffData* force = nullptr;
  const float n = TryGetBuffData(BattleBuffID::原力, force) && force ? static_cast<float>(force->Count) : 0.0f;
  DMGData hit;
  if (Target) {
    DMGData spear = DMGCalculator.GetSpearDMG(*this, *Target);
    spear.DMG += spear.DMG * n * 0.2f;
    hit = DMGCalculator.GetCounterDMG(*this, *Target);
    hit.DMG += hit.DMG * n * 0.2f;
    const float maxHp = Target->HpComponent ? Target->HpComponent->MaxHp : 0.0f;
    const float hpPart = std::min(DMGCalculator.GetHpDMG(maxHp, n * 0.5f, hit.IsCrit), CurAtk() * 30 * lv);
    hit.DMG = hpPart + hit.DMG + spear.DMG;
  }
  // One record for every victim: each intake rewrites its DMG in turn.
  // Without a target there is no hit to give, only the moment to fire.
  std::vector<CharacterBase*> victims;
  if (Target) victims = CurTargets;
  for (CharacterBase* victim : victims) {
    if (!Alive(victim)) continue;
    PlayHitSound();
    victim->TakeCounterDGM(hit);
    co_await engine::NextFrame();
  }
  DoExecute(SkillLifecycleID::技能释放后, MakeEventArgs(&hit));
  EnsureDraining();
}

engine::Routine CharacterBase::ShiBaDaHit(int lv) {
  DMGData hit;
  if (Target) {
    hit = DMGCalculator.GetSpartaAttackDMG(*this, *Target);
    hit.DMG *= static_cast<float>(lv * 6);
  }
  std::vector<CharacterBase*> victims;
  if (Target) victims = CurTargets;
  for (CharacterBase* victim : victims) {
    if (!Alive(victim)) continue;
    PlayHitSound();
    victim->TakeBasicAttackDGM(hit);
    co_await engine::NextFrame();
  }
  AddDouHunAtkDMG(BattleBuffID::斯巴达战吼, static_cast<float>(lv * 30));
  DoExecute(SkillLifecycleID::技能释放后, MakeEventArgs(&hit));
  EnsureDraining();
}

}  // namespace Ostrel
