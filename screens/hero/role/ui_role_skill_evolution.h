#pragma once
// The pop-up of a hero's evolved skill: the old skill it replaces and the
// evolved one with its level, the five level steps, and (unless opened as a
// preview) the upgrade that spends skill tickets. The unlock panel of the
// hero screen opens it as a preview; the blessing rows open it with the
// upgrade and redraw themselves when it closes.
#include <array>
#include <functional>
#include <string_view>

#include "core/ui/ui_base.h"
#include "engine/scene/component.h"

namespace engine {
class RectTransform;
namespace ui {
class Image;
class ScrollRect;
}  // namespace ui
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;
class UIFullScreenPanel;
struct TravelerData;

// One level step of the evolved skill.
class UIRoleSkillEvolutionlItem : public engine::Component {
 public:
  MyText* DesText = nullptr;
  engine::ui::Image* JewelIcon = nullptr;
  engine::ui::Image* LockIcon = nullptr;
  MyText* LevelText = nullptr;

  // Step index (0..4) of a skill at level lv, with its description.
  void Init(int index, int lv, std::string_view des);
};

class UIRoleSkillEvolutionData : public UIPanelData {
 public:
  TravelerData* travelerData = nullptr;
  // Hides the upgrade part: nothing can be spent.
  bool IsPreview = false;
  std::function<void()> OnClose;
};

class UIRoleSkillEvolution : public UIBaseOf<UIRoleSkillEvolutionData> {
 public:
  static constexpr std::string_view Name = "UIRoleSkillEvolution";
  static constexpr int kSteps = 5;
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  engine::ui::Image* Mask = nullptr;
  engine::RectTransform* Background = nullptr;
  MyButton* CloseButton = nullptr;
  std::array<UIRoleSkillEvolutionlItem*, kSteps> Items{};
  // SkillIconPanel
  engine::ui::Image* PrevSkillFrame = nullptr;
  engine::ui::Image* PrevSkillIcon = nullptr;
  MyText* PrevSkillName = nullptr;
  engine::ui::Image* NextSkillFrame = nullptr;
  engine::ui::Image* NextSkillIcon = nullptr;
  MyText* NextSkillName = nullptr;
  // SkillDesPanel
  MyText* SkillNameText = nullptr;
  MyText* DesText = nullptr;
  // UpgradeEffectsPanel
  engine::ui::ScrollRect* ScrollView = nullptr;
  engine::GameObject* UpgradePanel = nullptr;
  engine::GameObject* Normal = nullptr;
  engine::GameObject* MaxTips = nullptr;
  MyText* CountText = nullptr;
  MyButton* UpgradeButton = nullptr;

  void OnOpen(const UIPanelDataPtr& data) override;
  void OnClose() override;
  void Init();
  void RefreshUI();
  // Spends the tickets of the next level; a shortfall only shows a tip.
  void OnUpgradeClick();

 private:
  UIFullScreenPanel* catcher_ = nullptr;
  int closeListener_ = 0;
};

}  // namespace Ostrel
