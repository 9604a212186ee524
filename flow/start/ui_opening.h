#pragma once
// The opening scene of the very first launch: plays its music for nine and a
// half seconds of game time, then goes behind a splash straight into the
// first level.
#include <string_view>

#include "core/ui/ui_base.h"
#include "engine/routine/routine.h"

namespace engine::anim {
class SkeletonFigure;
}

namespace Ostrel {

class UIOpeningData : public UIPanelData {};

class UIOpening : public UIBaseOf<UIOpeningData> {
 public:
  static constexpr std::string_view Name = "UIOpening";
  static constexpr std::string_view kMusic = "YX_bgm1";
  static constexpr double kShowSeconds = 9.5;
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  engine::anim::SkeletonFigure* opening = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
  // The story plays through; the back button does not cut it short.
  bool ClosesOnBack() const override { return false; }

 private:
  engine::Routine Play();
};

}  // namespace Ostrel
