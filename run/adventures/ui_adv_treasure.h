#pragma once
// The skill chest of a run: a chest of one of three grades drops in, the
// player opens it, three skill cards of its grade rise out of it and the
// player takes one. The skill goes to the hero through GetNewSkill; the
// caller hears which one at close.
#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/ui/ui_base.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace engine::ui {
class CanvasGroup;
class Graphic;
class Image;
}  // namespace engine::ui
namespace engine::anim {
class SkeletonFigure;
}
namespace engine::fx {
class ParticleEffect;
}
namespace engine {
class RectTransform;
}

namespace Ostrel {

class CharacterBase;
class MyButton;
class MyText;
struct SkillData;

class UIAdvTreasureData : public UIPanelData {
 public:
  // The hero who learns the skill; none: the open run's hero.
  ::Ostrel::CharacterBase* CharacterBase = nullptr;
  // 0 common, 1 silver, 2 golden; -1: drawn at opening (silver or golden).
  int TreasureType = -1;
  std::function<void(std::shared_ptr<SkillData>)> CallBack;
  // When the chest bursts open.
  std::function<void()> OnClick;
};

namespace UI::UIChooseSkill {
class SkillItem;
}

class UIAdvTreasure : public UIBaseOf<UIAdvTreasureData> {
 public:
  static constexpr std::string_view Name = "UIAdvTreasure";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr int kCards = 3;

  std::array<UI::UIChooseSkill::SkillItem*, kCards> skillItems{};
  std::vector<std::shared_ptr<SkillData>> chooseSkills;
  std::function<void()> _removeAction;
  std::shared_ptr<SkillData> _skillData;

  engine::ui::CanvasGroup* TreasureFindText = nullptr;
  engine::RectTransform* TreasureContainer = nullptr;
  engine::ui::Image* HighLight = nullptr;
  engine::fx::ParticleEffect* ParticleEffect = nullptr;
  engine::anim::SkeletonFigure* TreasureSkeleton = nullptr;
  engine::GameObject* BoxBeginEffect = nullptr;
  engine::GameObject* BoxOpenEffect = nullptr;
  MyButton* OpenButton = nullptr;
  engine::ui::CanvasGroup* TopBar = nullptr;
  engine::ui::CanvasGroup* TopBarText = nullptr;
  MyButton* SkillButton = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;

  // The tap on the open button.
  void OnOpenClick();
  // Takes offer i; nothing before the chest is open.
  void TakeSkill(int index);
  bool IsOpened() const { return opened_; }

 private:
  void Init();
  bool opened_ = false;
  bool taken_ = false;
};

}  // namespace Ostrel
