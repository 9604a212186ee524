#pragma once
// The demon's contract: one Devil skill at the price of a quarter of the
// hero's maximum HP. Accepting pays and grants the skill (or levels it up
// when the hero holds it already); refusing changes nothing. The choice and
// the skill's name are reported to the opener at close.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/ui/ui_base.h"
#include "engine/tween/tween.h"

namespace engine {
class RectTransform;
namespace gfx {
struct Sprite;
}
namespace ui {
class Image;
}
namespace fx {
class ParticleEffect;
}
}  // namespace engine

namespace Ostrel {

class CharacterBase;
class MyButton;
class MyText;
struct SkillData;

namespace UI::UIAdvDemon {

// The offer card.
class SkillPanel : public engine::Component {
 public:
  std::array<const engine::gfx::Sprite*, 3> topBarSprites{};
  std::array<const engine::gfx::Sprite*, 3> skillBarSprites{};
  std::array<const engine::gfx::Sprite*, 3> skillIconContainerSprites{};
  engine::ui::Image* _skillBarImage = nullptr;
  engine::RectTransform* LoseMaxHpBar = nullptr;
  MyText* HpValueText = nullptr;
  engine::RectTransform* SkillBar = nullptr;
  engine::ui::Image* SkillIconContainer = nullptr;
  engine::ui::Image* TopBar = nullptr;
  MyText* QualityText = nullptr;
  engine::ui::Image* SkillIcon = nullptr;
  MyText* SkillName = nullptr;
  MyText* DesText = nullptr;
  engine::RectTransform* RefuseButton = nullptr;
  engine::RectTransform* AcceptButton = nullptr;
  engine::GameObject* IsUpIcon = nullptr;

  void SetData(const engine::gfx::Sprite* icon, int quality, const std::string& skillName, const std::string& skillDes,
               int loseHp, bool isUp);
  void ResetAnimationState();
  engine::Tween DoAnimation();
};

// The title block.
class TopPanel : public engine::Component {
 public:
  engine::fx::ParticleEffect* ParticleEffect = nullptr;
  engine::RectTransform* DesText = nullptr;

  void ResetAnimationState();
  engine::Tween DoAnimation();
};

}  // namespace UI::UIAdvDemon

class UIAdvDemonData : public UIPanelData {
 public:
  ::Ostrel::CharacterBase* CharacterBase = nullptr;
  // (selectIndex, skillName), called once at close (may be empty).
  std::function<void(int, std::string)> CallBack;
};

class UIAdvDemon : public UIBaseOf<UIAdvDemonData> {
 public:
  static constexpr std::string_view Name = "UIAdvDemon";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  // Opens the panel at the pop-up layer for the hero; callback gets the choice at close.
  static void Open(::Ostrel::CharacterBase* hero, std::function<void(int, std::string)> callback);

  static constexpr float kPrice = 0.25f;

  int _selectIndex = 0;
  std::shared_ptr<SkillData> _skillData;
  MyButton* _skillBarMyButton = nullptr;
  MyButton* _refuseMyButton = nullptr;
  MyButton* _acceptMyButton = nullptr;
  MyButton* _skillIconMyButton = nullptr;

  engine::GameObject* Background = nullptr;
  UI::UIAdvDemon::TopPanel* TopPanel = nullptr;
  UI::UIAdvDemon::SkillPanel* SkillPanel = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
  bool ClosesOnBack() const override { return false; }

  void Accept();

 private:
  void Init();
  ::Ostrel::CharacterBase* Hero();
};

}  // namespace Ostrel
