#pragma once
// The pop-up that lists the skills of one of a hero's three star lines with
// the star count that unlocks each. The hero screen's skill lines open it,
// and so does the purchase pop-up of the traveler pass for its hero.
#include <array>
#include <string_view>

#include "core/ui/ui_base.h"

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
class SkillBar;
struct TravelerData;

class UIRoleSkillPreviewData : public UIPanelData {
 public:
  Ostrel::TravelerData* TravelerData = nullptr;
  // The star line, 0..2.
  int SkillIndex = 0;
};

class UIRoleSkillPreview : public UIBaseOf<UIRoleSkillPreviewData> {
 public:
  static constexpr std::string_view Name = "UIRoleSkillPreview";
  // Rows enough for the longest line.
  static constexpr int kRows = 3;
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  engine::ui::Image* Mask = nullptr;
  engine::RectTransform* Background = nullptr;
  MyText* TitleText = nullptr;
  MyButton* CloseButton = nullptr;
  engine::ui::Image* FrameBg = nullptr;
  engine::ui::Image* SkillIcon = nullptr;
  // Off until the opening animation ends.
  engine::ui::ScrollRect* ScrollView = nullptr;
  std::array<SkillBar*, kRows> skillBars{};

  void OnOpen(const UIPanelDataPtr& data) override;
  void OnClose() override;
  void Init();

 private:
  int closeListener_ = 0;
};

}  // namespace Ostrel
