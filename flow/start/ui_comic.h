#pragma once
// The story comic of the very first launch: plays its music, shows the comic
// for twelve seconds of game time, then hands over to the opening scene
// behind a splash.
#include <string_view>

#include "core/ui/ui_base.h"
#include "engine/routine/routine.h"

namespace engine::anim {
class SkeletonFigure;
}

namespace Ostrel {

class UIComicData : public UIPanelData {};

class UIComic : public UIBaseOf<UIComicData> {
 public:
  static constexpr std::string_view Name = "UIComic";
  static constexpr std::string_view kMusic = "YX_manhuaKC";
  static constexpr double kShowSeconds = 12.0;
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  // The comic's animation, as the template made it.
  engine::anim::SkeletonFigure* comic = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
  // The story plays through; the back button does not cut it short.
  bool ClosesOnBack() const override { return false; }

 private:
  engine::Routine Play();
};

}  // namespace Ostrel
