#pragma once
// A fighter's HP bar as the fight sees it. The bar is the store of the
// fighter's HP and shield (the fighter keeps them nowhere else), and it
// holds the rules by which hits, heals and shields change them. How the bar
// looks is the HUD's: UIHpComponent derives from this and draws what the
// hooks below hand it, so the fight itself needs no screen.
#include "engine/scene/component.h"

namespace Ostrel {

class CharacterBase;
struct BuffData;

class HpBarBase : public engine::Component {
 public:
  // The HP and shield shares of the bar; the shield is drawn at half scale
  // and, when it would pass the end, the HP share shrinks so that the shield
  // keeps its width at the end of the bar.
  struct Fills {
    float hp = 0;
    float shield = 0;
  };
  static Fills ComputeFills(float curHp, float maxHp, float shield);

  float MaxHp = 0;
  float BasicHp = 0;  // the maximum at set-up: the base of relative HP changes
  float CurHp = 0;
  float CurShield = 0;

  // Set-up by the fighter for a fight (or a run).
  void Init(float maxHp, float curHp, float shield, int rage, bool hasRage, CharacterBase* character);
  // A hit of dmg (every reduction done) lands; the shield takes it first.
  void TakeDMG(float dmg);
  void RecoverHp(float hp);
  void RecoverShield(float shield);
  void ResetShield();
  // Stores new values, clamped, and draws them.
  void RefreshComponent(float curHp, float shield);
  // New maximum and current HP at once (an attribute change), drawn without a trail.
  void SetHp(float maxHp, float curHp);
  // Rage 0..100.
  void RereshRage(int rage);

  // The buff icons under the bar.
  virtual void AddBuff(BuffData* data) { (void)data; }
  virtual void RemoveBuff(BuffData* data) { (void)data; }

  // Outside a fight the bar is hidden.
  void SetShown(bool shown);
  bool IsShown() const;

  CharacterBase* Character() const { return _character; }
  float HpFill() const { return fills_.hp; }
  float ShieldFill() const { return fills_.shield; }
  float RageFill() const { return rageFill_; }

 protected:
  // A set-up starts over: no buff icons from an earlier fight.
  virtual void ClearBuffs() {}
  // Drawing hooks, called with the values to show.
  virtual void DrawHpText(float curHp) { (void)curHp; }
  virtual void DrawFills(Fills fills) { (void)fills; }
  // The damage trail: stop it and empty it; or start it at from, shrinking to to.
  virtual void StopTrail() {}
  virtual void PlayTrail(float from, float to) { (void)from, (void)to; }
  virtual void DrawRage(float fill) { (void)fill; }
  virtual void ShowRageBar(bool shown) { (void)shown; }

  CharacterBase* _character = nullptr;

 private:
  void Draw(Fills fills);
  // Sends the hero's attack change that a shield change makes (its attack grows with its shield).
  void SendAtkChange(float oldAtk) const;
  float OwnerAtk() const;

  Fills fills_;
  float rageFill_ = 0;
};

}  // namespace Ostrel
