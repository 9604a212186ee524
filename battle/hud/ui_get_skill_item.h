#pragma once
// The popup over the hero when it gains or levels a skill: the skill's
// frame and icon fade and scale in, rise and fade out, 0.45 s in all.
#include <string_view>
#include <vector>

#include "battle/sim/floating_widgets.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace Ostrel {

class UIGetSkillItem : public GetSkillItemBase {
 public:
  static constexpr std::string_view Name = kGetSkillItemName;
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  engine::ui::Image* imgFrame = nullptr;
  engine::ui::Image* imgIcon = nullptr;
  engine::ui::CanvasGroup* Canvas = nullptr;

  void Init(const SkillData& data) override;
  void OnRecycle() override;

 private:
  std::vector<engine::Tween> tweens_;
};

}  // namespace Ostrel
