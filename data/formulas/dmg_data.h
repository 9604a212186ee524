#pragma once
// One hit as the damage formulas produce it, and what they need of a fighter.

namespace Ostrel {

// What the formulas read of a fighter; the battle's fighters implement it.
class DMGFighter {
 public:
  virtual ~DMGFighter() = default;
  virtual float CurAtk() const = 0;
  virtual float CurDef() const = 0;
  // Its crit ignore (stat 18), taken off an attacker's crit chance.
  virtual float CritIgnoreValue() const = 0;
};

enum class DMGType : int { BasicAtk = 0, Skill = 1 };

// Colour of the damage number.
enum class DMGColor : int { Physics = 0, Recovery = 1, Lightning = 2, Fire = 3, Ice = 4, Poison = 5 };

struct DMGData {
  // The attacker; null for damage over time.
  DMGFighter* Killer = nullptr;
  DMGType Type = DMGType::BasicAtk;
  DMGColor Color = DMGColor::Physics;
  float DMG = 0;
  bool IsCrit = false;
};

}  // namespace Ostrel
