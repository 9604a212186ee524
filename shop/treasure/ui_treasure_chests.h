#pragma once
// The treasure-chest tab screen: it opens from its tab at the common layer
// and is hidden when another tab is chosen. The player picks a chest kind,
// opens a batch of the owned chests (or watches an advert for a batch when
// none is left), follows the point treasury and claims its bonus chests, and
// looks at what a kind can give.
#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "core/ui/ui_base.h"
#include "data/managers/treasure_chests_manager.h"
#include "engine/gfx/draw_list.h"
#include "engine/routine/routine.h"

namespace engine {
class RectTransform;
namespace anim {
class SkeletonFigure;
}
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;
class UIReBuildLayout;

namespace UI::UITreasureChests {

// One chest kind of the row: its owned count, lifted while selected.
class BoxButton : public engine::Component {
 public:
  static constexpr float kLiftedY = 10.5f;
  static constexpr float kRestingY = -1.2f;

  // [0] not selected, [1] selected.
  std::array<engine::Color, 2> enableSprites{};
  std::vector<BoxButton*> groupButtons;
  bool isSelected = false;
  engine::ui::Image* Bg = nullptr;
  MyButton* BgButton = nullptr;
  MyText* CountText = nullptr;
  engine::GameObject* RedPoint = nullptr;

  void AddClickEvent(std::function<void()> action);
  // Presses the button: every listener runs.
  void Invoke();
  void SetCount(int n);
  void SelectButton(bool enable);
  void InitToggleEvent();
  void EnableRedPoint(bool enable);

 protected:
  void Start() override;
  void OnDestroy() override;
};

// The advert offer of a kind: its batch and the adverts left today.
class AdButton : public engine::Component {
 public:
  MyText* CountText = nullptr;
  MyText* LimitCountText = nullptr;

  MyButton* Button();
  UIReBuildLayout* Layout();
  void AddClickEvent(std::function<void()> action);
  void SetData(int kind);

 protected:
  void OnDestroy() override;

 private:
  engine::Weak<MyButton> button_;
  engine::Weak<UIReBuildLayout> layout_;
};

}  // namespace UI::UITreasureChests

class UITreasureChestsData : public UIPanelData {};

class UITreasureChests : public UIBaseOf<UITreasureChestsData> {
 public:
  using BoxButton = UI::UITreasureChests::BoxButton;

  static constexpr std::string_view Name = "UITreasureChests";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr std::array<std::string_view, 5> BoxNames = {"青铜宝箱", "白银宝箱", "黄金宝箱", "宠物宝箱",
                                                               "钻石宝箱"};
  // The chest figure rests after its hop, in real seconds.
  static constexpr float kIdleDelay = 0.7f;

  std::vector<BoxButton*> boxButtons;
  std::array<engine::Color, 5> bannerSprites{};
  std::array<engine::Color, 2> rewardButtonSprites{};
  std::array<engine::Color, 2> openButtonSprites{};
  int selectIndex = 0;
  bool canClick = false;
  engine::gfx::Material grayMaterial = engine::gfx::Material::Grey;
  engine::gfx::Material sourceMaterial = engine::gfx::Material::Normal;
  engine::RoutineHandle idleRoutine;

  engine::ui::Image* Banner = nullptr;
  UIReBuildLayout* ChestNameContainer = nullptr;
  MyText* ChestName = nullptr;
  MyText* RateText = nullptr;
  MyButton* RuleButton = nullptr;
  engine::RectTransform* TopContainer = nullptr;
  engine::ui::Image* ProgressValueBar = nullptr;
  engine::ui::Image* RewardContainer = nullptr;
  MyButton* RewardButton = nullptr;
  MyText* IsLockedText = nullptr;
  MyText* ProgressNeedCount = nullptr;
  MyText* ProgressCountText = nullptr;
  MyButton* OpenButton = nullptr;
  MyText* OpenButtonText = nullptr;
  UI::UITreasureChests::AdButton* AdButton = nullptr;
  engine::anim::SkeletonFigure* ChestsFigure = nullptr;
  MyButton* LeftArrow = nullptr;
  MyButton* RightArrow = nullptr;
  engine::RectTransform* BoxButtonList = nullptr;

  engine::ui::Image* OpenImg() const;
  engine::anim::SkeletonFigure* RewardFigure();

  void Init();
  void InitButtonClick();
  void IntSourceMaterial();
  void RefreshUI();
  void ResetRewardFigureAnimation();
  void SetBoxCount();
  void EnableOpenButton(bool enable);
  // The batch one press opens: all of up to 9 owned, 10 from 10 to 50, and 50 beyond.
  int GetOpenCount() const;
  void ChangeLayout();
  void PlayFigureAnimation(engine::anim::SkeletonFigure* figure);
  void DoAnimation();
  // The kind the treasury gives next: the oldest queued bonus chest, else
  // the current step's.
  static int NextBonusKind();

  void OnInit(const UIPanelDataPtr& data) override;
  void OnShow() override;
  void OnHide() override;
  void OnClose() override;

 private:
  void OpenDraw(int kind, int count);
  void Step(int delta);
  void Claim();
  engine::Weak<engine::anim::SkeletonFigure> rewardFigure_;
  // Where the slide-in ends.
  float topHomeY_ = 0, listHomeY_ = 0;
};

}  // namespace Ostrel
