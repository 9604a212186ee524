#pragma once
// What the merchant panels share: their easing and speed curves (authored in
// Templates/MerchantCurves.json), the run screen's hero as the default
// receiver, and the one rule by which a won skill reaches the hero.
#include <memory>
#include <string_view>

#include "engine/tween/animation_curve.h"

namespace Ostrel {

class CharacterBase;
struct SkillData;

namespace Merchant {

inline constexpr std::string_view kCurvesPath = "Templates/MerchantCurves.json";

// The named curve of the curves file. A missing file or name is reported
// once and a straight line from (0, 0) to (1, 1) stands in.
const engine::AnimationCurve& Curve(std::string_view name);

// The hero of the open run screen, or null.
::Ostrel::CharacterBase* SceneHero();

// True when the hero holds a skill of that ID (its own record or a copy).
bool Holds(const ::Ostrel::CharacterBase* hero, const SkillData& skill);

// A won skill for the run screen: SkillLevelUp when the hero holds it
// already (granting it again would be refused and the prize lost),
// GetNewSkill otherwise; payload [skill].
void SendSkillGrant(const ::Ostrel::CharacterBase* hero, const std::shared_ptr<SkillData>& skill);

}  // namespace Merchant
}  // namespace Ostrel
