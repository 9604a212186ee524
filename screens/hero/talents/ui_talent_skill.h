#pragma once
// The special-effect pop-up of the talent screen: the icon, name and
// description of the effect a stage has just unlocked.
#include <functional>
#include <string_view>

#include "core/ui/ui_base.h"

namespace engine {
class RectTransform;
namespace ui {
class Graphic;
class Image;
}  // namespace ui
}  // namespace engine

namespace Ostrel {

class LocalizationText;
class MyText;
class UIFullScreenPanel;
struct TalentEffectData;

class UITalentSkillData : public UIPanelData {
 public:
  const TalentEffectData* Data = nullptr;
  std::function<void()> CloseEvent;
};

class UITalentSkill : public UIBaseOf<UITalentSkillData> {
 public:
  static constexpr std::string_view Name = "UITalentSkill";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  engine::ui::Graphic* Mask = nullptr;
  engine::RectTransform* Background = nullptr;
  engine::ui::Image* SkillIcon = nullptr;
  LocalizationText* SkillNameText = nullptr;
  MyText* SkillEffectText = nullptr;
  UIFullScreenPanel* CloseMask = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;

 private:
  void Init();
};

}  // namespace Ostrel
