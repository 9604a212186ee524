/*
 * Applies hits, heals and shield changes to the stored values and passes the resulting shares to
 * the drawing hooks. Hits, heals and shield gains end in RefreshComponent, which clamps, draws and
 * only then stores, while Init and SetHp store first and draw without a trail. Init has to come
 * first, because with MaxHp still 0 the clamps bring HP and shield down to 0.
 */
#include "battle/sim/hp_bar_base.h"

#include <algorithm>

#include "battle/sim/character_base.h"
#include "core/kernel/event_manager.h"
#include "engine/scene/game_object.h"

namespace Ostrel {

HpBarBase::Fills HpBarBase::ComputeFills(float curHp, float maxHp, float shield) {
  if (maxHp <= 0) return {};
  const float h = curHp / maxHp;
  if (shield <= 0) return {h, 0};
  // With a maximum of 100, HP 50 and shield 40 give {0.5, 0.7}; HP 90 and shield 40 would reach
  // 1.1, so the result is {0.8, 1}.
  const float s = shield / maxHp / 2;
  if (h + s < 1) return {h, h + s};
  return {1 - s, 1};
}

void HpBarBase::Init(float maxHp, float curHp, float shield, int rage, bool hasRage, CharacterBase* character) {
  ClearBuffs();
  DrawHpText(curHp);
  rageFill_ = rage / 100.0f;
  DrawRage(rageFill_);
  _character = character;
  MaxHp = BasicHp = maxHp;
  CurHp = curHp;
  CurShield = shield;
  StopTrail();
  Draw(ComputeFills(CurHp, MaxHp, CurShield));
  ShowRageBar(hasRage);
}

void HpBarBase::RefreshComponent(float curHp, float shield) {
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires.
  curHp = std::clamp(curHp, 0.0f, std::max(MaxHp, 0.0f));
  DrawHpText(curHp);
  StopTrail();
  // A shield never passes the maximum, and never goes below nothing.
  shield = std::clamp(shield, 0.0f, std::max(MaxHp, 0.0f));
  if (shield <= 0) {
    const Fills now = ComputeFills(curHp, MaxHp, 0);
    Draw(now);
    // CurHp still holds the old value here, so the store below must stay after this: 80 to 50 of
    // 100 trails from 0.8 to 0.5.
    if (curHp < CurHp && MaxHp > 0) PlayTrail(CurHp / MaxHp, now.hp);
  } else {
    Draw(ComputeFills(curHp, MaxHp, shield));
  }
  CurHp = curHp;
  CurShield = shield;
}

void HpBarBase::SetHp(float maxHp, float curHp) {
  MaxHp = maxHp;
  CurHp = std::clamp(curHp, 0.0f, std::max(maxHp, 0.0f));
  CurShield = std::clamp(CurShield, 0.0f, std::max(maxHp, 0.0f));
  DrawHpText(CurHp);
  StopTrail();
  Draw(ComputeFills(CurHp, MaxHp, CurShield));
}

float HpBarBase::OwnerAtk() const { return _character ? _character->CurAtk() : 0; }

void HpBarBase::SendAtkChange(float oldAtk) const {
  if (!_character || _character->CharacterType != CharacterType::Player) return;
  EventManager::Send(EventID::ChangeAttribute, MakeEventArgs(AttributeID::攻击力, oldAtk, _character->CurAtk()));
}

void HpBarBase::TakeDMG(float dmg) {
  if (CurShield > 0) {
    const float oldAtk = OwnerAtk();
    // A hit of 50 on a shield of 30 loses 30 here and takes 20 from HP.
    const float absorbed = std::min(dmg, CurShield);
    CurShield -= absorbed;
    dmg -= absorbed;
    SendAtkChange(oldAtk);
  }
  RefreshComponent(CurHp - dmg, CurShield);
}

void HpBarBase::RecoverHp(float hp) { RefreshComponent(CurHp + hp, CurShield); }

void HpBarBase::RecoverShield(float shield) {
  const float oldAtk = OwnerAtk();
  CurShield += shield;
  RefreshComponent(CurHp, CurShield);
  // Sent after the refresh, so the new attack is read from the clamped shield.
  SendAtkChange(oldAtk);
}

void HpBarBase::ResetShield() { RefreshComponent(CurHp, 0); }

void HpBarBase::RereshRage(int rage) {
  rageFill_ = rage / 100.0f;
  DrawRage(rageFill_);
}

void HpBarBase::SetShown(bool shown) {
  if (gameObject()) gameObject()->SetActive(shown);
}

bool HpBarBase::IsShown() const { return gameObject() && gameObject()->activeSelf(); }

void HpBarBase::Draw(Fills fills) {
  fills_ = fills;
  DrawFills(fills);
}

}  // namespace Ostrel
