#pragma once
// One skill card of the skill choice: the quality's frame, bar and card
// colours, the skill's icon, name and description, an upgrade marker, and a
// burst of the quality's sparkles when the card has popped in. The skill
// chest and the mixed choice show the same card.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "data/skills/skill_data.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace engine {
namespace gfx {
struct Sprite;
}
namespace fx {
class ParticleEffect;
}
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;

namespace UI::UIChooseSkill {

class SkillItem : public engine::Component {
 public:
  static constexpr std::string_view Name = "SkillItem";
  static constexpr float kWidth = 300;
  static constexpr float kHeight = 600;
  static constexpr float kScaleSeconds = 0.1f;
  static constexpr int kQualityCount = 3;
  // Builds one card under parent (its root carries the SkillItem).
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  // The quality index of a skill: the last character of its frame name
  // minus '1' ("..1" Normal 0, "..2" Legend 1, "..3" Myth 2); any other
  // frame name counts as Normal.
  static int QualityOf(const SkillData& skill);

  // Per quality: the frame sprite (icon atlas), the bar and card colours.
  std::array<std::string_view, kQualityCount> iconContainerSprites{"SkillFrame_Normal1", "SkillFrame_Legend2",
                                                                   "SkillFrame_Myth3"};
  std::array<engine::Color, kQualityCount> qualityBarSprites{};
  std::array<engine::Color, kQualityCount> skillItemSprites{};
  std::array<engine::fx::ParticleEffect*, kQualityCount> skillEffectParticleList{};
  bool playParticleOnAnimationEnd = true;
  static constexpr std::array<std::string_view, kQualityCount> _quiltyArray{"普通", "传说", "神话"};
  int _chooseQuilty = 0;

  engine::ui::Image* Bg = nullptr;
  engine::ui::Image* IconContainer = nullptr;
  engine::GameObject* IsUpgrade = nullptr;  // optional
  engine::ui::Image* QualityBar = nullptr;
  MyText* QualityText = nullptr;
  engine::ui::Image* Icon = nullptr;
  MyText* TitleText = nullptr;
  MyText* DesText = nullptr;
  MyButton* Button = nullptr;

  // Empty title or description and a null icon leave those parts as they
  // are; a quality outside 0..2 is shown as Normal.
  void SetData(int quality, std::string_view title, std::string_view des, const engine::gfx::Sprite* icon,
               bool isUpgrade);
  // The skill's quality, Name, localized Des, icon and HasGet (as the upgrade flag).
  void SetData(const SkillData& skill) { SetData(skill, skill.HasGet); }
  // The same, shown as held (its upgrade: "+" and the level-2 text when it
  // can level up) or as new, whatever its HasGet says.
  void SetData(const SkillData& skill, bool held);

  int AddClickEvent(std::function<void()> action);
  void ClearButtonClickEvent();

  // The card at scale 0 at once.
  void SetAnimationState();
  // Shows the widget and scales the card to 1; the quality effect plays at the end.
  engine::Tween PlayDoScaleAnimation();
  // Shows the widget and scales the card from 0 back to its present scale,
  // with an elastic overshoot; the quality effect plays at the end.
  engine::Tween PlayDoScaleAnimationWithForm();
  void PlayQualityEffect();

 protected:
  void OnDestroy() override;

 private:
  engine::RectTransform* Card() const;
};

}  // namespace UI::UIChooseSkill

}  // namespace Ostrel
