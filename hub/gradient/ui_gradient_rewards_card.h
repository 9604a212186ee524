#pragma once
// One card of a tiered-offer chain (pooled): its reward cells, the connector
// to the card above it, and its claim button. The card at the chain's index
// is claimable and highlighted; earlier ones show as claimed, later ones as
// locked.
#include <array>
#include <string_view>
#include <vector>

#include "core/pool/pool_obj.h"
#include "engine/core/math.h"

namespace engine {
class RectTransform;
namespace ui {
class HorizontalLayoutGroup;
class Image;
}  // namespace ui
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;
class UIReBuildLayout;
class UIRewardItem;
struct GradientCardData;
struct MyIAPData;

namespace UI::UIGradientRewards {

// The claim button of a card (a view widget, not on the event bus).
class InteractionButton : public engine::Component {
 public:
  enum State { Claimed = 0, Claimable = 1, Locked = 2 };
  static constexpr float kIconSize = 128;  // the icons' native size

  // Frame colours: [0] claimed, [1] paid card (advert or purchase), [2] free card.
  std::array<engine::Color, 3> frameSprits{};
  // Icon colours: [0] advert, [1] lock.
  std::array<engine::Color, 2> iconSprites{};
  int buttonState = Locked;
  GradientCardData* gradientCardData = nullptr;
  const MyIAPData* iapData = nullptr;
  int panelIndex = 0;
  UIReBuildLayout* ReBuildLayout = nullptr;
  engine::ui::HorizontalLayoutGroup* Hlg = nullptr;
  MyButton* SelfBt = nullptr;
  engine::ui::Image* SelfImg = nullptr;
  bool canClick = true;
  int ItemIndex = -1;
  engine::ui::Image* Icon = nullptr;
  MyText* IconGlyph = nullptr;
  engine::GameObject* LockShape = nullptr;
  MyText* InteractionText = nullptr;

  // Takes the button and listens to its clicks (the template does it once).
  void BindButton(MyButton* button);
  // Binds the card of the tab at position p and shows its state.
  void SetData(GradientCardData* row, int p);
  // A tap as the player makes it.
  void ClickEvent();

 protected:
  void OnDestroy() override;

 private:
  void ChangeState();
  void ToSelect();
  void ToFailure();
  void ToLock();
  void ShowIcon(int sprite, float scale);
  void ToNext();
  int clickListener_ = 0;
};

}  // namespace UI::UIGradientRewards

class UIGradientRewardsCard : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIGradientRewardsCard";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr float kWidth = 920;
  static constexpr float kHeight = 230;
  static constexpr float kCellScale = 0.75f;

  UIGradientRewardsCard() { NeedRegisterEvent = false; }

  // Body colours: [0] the claimable card, [p + 1] any other card of the tab at position p.
  std::array<engine::Color, 4> bgImgArray{};
  int panelIndex = 0;
  GradientCardData* gradientCardData = nullptr;
  std::vector<UIRewardItem*> items;
  int ItemIndex = -1;
  engine::ui::Image* Bg = nullptr;
  engine::RectTransform* Content = nullptr;
  UI::UIGradientRewards::InteractionButton* InteractionButton = nullptr;
  engine::GameObject* TallIcon = nullptr;

  void SetData(GradientCardData* row, int p);
  // Puts the body off to the right at once; DoAnimation slides it back in.
  void SetAnimationStart();
  void DoAnimation();
  void OnRecycle() override;
};

}  // namespace Ostrel
