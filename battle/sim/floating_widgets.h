#pragma once
// The short-lived widgets a fighter raises over itself, as the fight sees
// them: a damage number or message, and the popup of a skill gained. They
// are pooled HUD widgets (UIDamageItem, UIGetSkillItem) that the fighter
// takes by template name; each plays out and goes back to its pool by itself.
#include <string_view>

#include "core/pool/pool_obj.h"
#include "data/formulas/dmg_data.h"
#include "engine/core/math.h"

namespace Ostrel {

struct SkillData;

inline constexpr std::string_view kDamageItemName = "UIDamageItem";
inline constexpr std::string_view kGetSkillItemName = "UIGetSkillItem";

class DamageItemBase : public PoolObj {
 public:
  // A number at pos (world), scaled in to size.
  virtual void ShowDMG(float size, engine::Vec3 pos, const DMGData& data, DMGColor color) = 0;
  // A short text from a key.
  virtual void ShowMsg(float size, std::string_view key, engine::Vec3 pos, DMGColor color) = 0;
};

class GetSkillItemBase : public PoolObj {
 public:
  virtual void Init(const SkillData& data) = 0;
};

}  // namespace Ostrel
