#pragma once
// Announces a newly obtained hero: the hero is owned from the moment the
// popup opens, its figure, rarity light, name and skill icons are shown,
// and the hero system unlocks once the player is back home.
#include <array>
#include <functional>
#include <string_view>

#include "core/ui/ui_base.h"
#include "engine/tween/tween.h"

namespace engine::ui {
class Graphic;
class Image;
}  // namespace engine::ui
namespace engine::anim {
class SkeletonFigure;
}
namespace engine {
class RectTransform;
}

namespace Ostrel {

class MyButton;
class MyText;
struct TravelerData;

class UINewTravelerData : public UIPanelData {
 public:
  ::Ostrel::TravelerData* TravelerData = nullptr;
  // Runs when the popup closes; may be empty.
  std::function<void()> OnClose;
};

class UINewTraveler : public UIBaseOf<UINewTravelerData> {
 public:
  static constexpr std::string_view Name = "UINewTraveler";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  // The light of each hero rarity 1..4.
  static constexpr std::array<std::string_view, 4> spLight{"Img_goty_light1", "Img_goty_light2", "Img_goty_light3",
                                                           "Img_goty_light4"};

  engine::ui::Graphic* Mask = nullptr;
  engine::RectTransform* Bg = nullptr;
  MyButton* btnClose = nullptr;
  engine::ui::Image* Light = nullptr;
  MyText* txtName = nullptr;
  engine::anim::SkeletonFigure* Figure = nullptr;
  engine::ui::Image* SkillIcon1 = nullptr;
  engine::ui::Image* SkillIcon2 = nullptr;
  engine::ui::Image* SkillIcon3 = nullptr;

  // Runs the caller's OnClose, then closes the popup.
  void OnCloseClick();

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;

 private:
  engine::Tween turn_;
  int closeListener_ = 0;
};

}  // namespace Ostrel
