#pragma once
// The angel's blessing: two cards side by side, a stat gain for the rest of
// the run (an Angel skill card) or a heal of 30 % of maximum HP. The tapped
// blessing is applied to the hero before the panel closes and reports the
// choice to its opener.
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

namespace UI::UIAdvAngel {

// The skill card.
class SkillBar : public engine::Component {
 public:
  std::array<const engine::gfx::Sprite*, 3> qualityBarSprites{};
  std::array<const engine::gfx::Sprite*, 3> skillContainerSprites{};
  std::array<const engine::gfx::Sprite*, 3> skillBarSprites{};
  int _quilty = 0;
  engine::ui::Image* SkillContainer = nullptr;
  engine::ui::Image* QualityBar = nullptr;
  MyText* QualityText = nullptr;
  engine::ui::Image* SkillIcon = nullptr;
  MyText* TitleText = nullptr;
  MyText* DesText = nullptr;
  engine::fx::ParticleEffect* SkillEffectNormal = nullptr;
  engine::fx::ParticleEffect* SkillEffectLegendary = nullptr;
  engine::fx::ParticleEffect* SkillEffectMythic = nullptr;
  engine::ui::Image* image = nullptr;
  MyButton* button = nullptr;

  void SetData(const SkillData& skill);
  void AddClickEvent(std::function<void()> action);
  void PlayEffect();

 protected:
  void OnDestroy() override;
};

// The heal card.
class AttributeBar : public engine::Component {
 public:
  MyText* TitleText = nullptr;
  MyText* DesText = nullptr;
  engine::fx::ParticleEffect* AttributeEffect = nullptr;
  engine::ui::Image* AttributeContainer = nullptr;
  engine::ui::Image* AttributeIcon = nullptr;
  engine::ui::Image* image = nullptr;
  MyButton* button = nullptr;

  void SetData(int hp);
  void AddClickEvent(std::function<void()> action);
  void PlayEffect();

 protected:
  void OnDestroy() override;
};

// The title block.
class TopPanel : public engine::Component {
 public:
  engine::ui::Image* LightRing = nullptr;
  engine::RectTransform* DesText = nullptr;

  void ResetAnimationState();
  engine::Tween PlayAnimation();
};

}  // namespace UI::UIAdvAngel

class UIAdvAngelData : public UIPanelData {
 public:
  // Filled with the open run screen's hero (none without one).
  UIAdvAngelData();
  ::Ostrel::CharacterBase* CharacterBase = nullptr;
  // (selectIndex, rewardMsg), called once at close (may be empty).
  std::function<void(int, std::string)> CallBack;
};

class UIAdvAngel : public UIBaseOf<UIAdvAngelData> {
 public:
  static constexpr std::string_view Name = "UIAdvAngel";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  // Opens the panel at the pop-up layer for the hero; callback gets the choice at close.
  static void Open(::Ostrel::CharacterBase* hero, std::function<void(int, std::string)> callback);

  static constexpr float kHealPercent = 30;
  // Stat gain by quality index.
  static constexpr std::array<float, 3> kGains = {0.1f, 0.3f, 0.5f};

  std::shared_ptr<SkillData> skillData;
  int _selectIndex = 0;
  std::string _rewardMsg;

  UI::UIAdvAngel::TopPanel* TopPanel = nullptr;
  UI::UIAdvAngel::SkillBar* SkillBar = nullptr;
  UI::UIAdvAngel::AttributeBar* AttributeBar = nullptr;
  MyButton* SkillButton = nullptr;

  // The stat an Angel skill raises: its ID without "大" and "超级", with
  // "攻击" read as "攻击力". Empty when the rest names no attribute.
  static std::string StatKey(std::string_view skillID);

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
  bool ClosesOnBack() const override { return false; }

  void TakeSkill();
  void TakeHeal();

 private:
  void Init();
  ::Ostrel::CharacterBase* Hero();
};

}  // namespace Ostrel
