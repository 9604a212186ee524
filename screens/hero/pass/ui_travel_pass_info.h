#pragma once
// The purchase pop-up of the traveler pass: every paid-lane reward summed
// by kind (the pass hero's pieces left out), the buy button, and a preview
// of the pass hero's skills: the hero plays its two skill clips in turn on
// a target dummy, which flashes white and reels on every hit.
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "core/ui/ui_base.h"
#include "data/tables/reward_tables.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/gfx/draw_list.h"
#include "engine/routine/routine.h"
#include "engine/tween/tween.h"

namespace engine {
class RectTransform;
namespace ui {
class Image;
class LayoutGroup;
}  // namespace ui
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;
class UIRewardItem;

class UITravelPassInfoData : public UIPanelData {};

class UITravelPassInfo : public UIBaseOf<UITravelPassInfoData> {
 public:
  static constexpr std::string_view Name = "UITravelPassInfo";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  std::vector<UIRewardItem*> Items;
  std::vector<RewardData> Rewards;
  engine::ui::Image* Mask = nullptr;
  engine::RectTransform* Bg = nullptr;
  MyButton* btnClose = nullptr;
  // Laid out once the opening animation is done.
  engine::ui::LayoutGroup* Group = nullptr;
  engine::RectTransform* Content = nullptr;
  MyButton* btnTravel = nullptr;
  engine::RectTransform* arrow = nullptr;
  MyButton* btnBuy = nullptr;
  MyText* txtPrice = nullptr;
  MyButton* btnSkill1 = nullptr;
  MyButton* btnSkill2 = nullptr;
  MyButton* btnSkill3 = nullptr;
  MyButton* PreViewMask = nullptr;
  engine::ui::Image* PreViewBg = nullptr;
  engine::anim::SkeletonFigure* HeroFigure = nullptr;
  engine::anim::SkeletonFigure* TargetFigure = nullptr;

  std::span<const EventID> HandledEvents() const override;
  void OnInit(const UIPanelDataPtr& data) override;
  void OnOpen(const UIPanelDataPtr& data) override;
  void OnClose() override;
  void OnBuyClick();
  void OnPreviewClick();
  void OnPreviewClose();
  void OnSkillDesClick(int index);
  bool IsPreviewing() const;

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  engine::Routine PlaySkill(std::string clip);
  void FlashTarget();
  void Unwire();

  engine::RoutineHandle preview_;
  engine::anim::TrackEntryPtr heroEntry_;
  engine::gfx::Material targetMaterial_ = engine::gfx::Material::Normal;
  bool targetMaterialKept_ = false;
  engine::Tween flash_;
  std::vector<std::pair<MyButton*, int>> listeners_;
};

}  // namespace Ostrel
