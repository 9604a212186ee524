#pragma once
// The upgrade tab of the artifact screen: the account-wide artifact level
// bought with artifact hammers, ten levels to a tier. The card with its tier
// browser, the tier bonus now and next, the three percent bars, the progress
// of the level being bought, and the amount with its two purchase buttons.
// Every value is read from the level track at each redraw.
#include <array>
#include <string>

#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace engine::ui {
class Image;
class InputField;
}  // namespace engine::ui

namespace Ostrel {

class MyButton;
class MyText;
class UINode;
class UIReBuildLayout;
struct ArtifactData;

namespace UI::UIArtifact {

// The artifact card: its name and picture, and a browser of the tiers that
// changes only its own label.
class UIArtifactArtifactContainer : public engine::Component {
 public:
  const ArtifactData* artifactData = nullptr;
  int stageCount = 0;
  MyText* ArtifactName = nullptr;
  engine::ui::Image* Picture = nullptr;
  MyText* TierText = nullptr;
  MyButton* LeftArrow = nullptr;
  MyButton* RightArrow = nullptr;
  MyButton* TotalSupButton = nullptr;

  void SetData();
  // The tier label and the arrows for stageCount.
  void RefreshTier();
  void Browse(int step);
  void DoAnimation();

 protected:
  void Start() override;
  void OnDestroy() override;
};

// The tier bonus in force and the next tier's.
class UIArtifactTierEffectPanel : public engine::Component {
 public:
  engine::ui::Image* Icon = nullptr;
  engine::ui::Image* ArtifactButton = nullptr;
  MyText* PrevTierText = nullptr;
  MyText* NextTierText = nullptr;
  MyText* PrevEffectText = nullptr;
  MyText* NextEffectText = nullptr;

  void SetData();
  void DoAnimation();
};

class UIArtifactAtbBar : public engine::Component {
 public:
  engine::ui::Image* AtbIcon = nullptr;
  MyText* AtbText = nullptr;
  MyText* PrevValueText = nullptr;
  MyText* NextValueText = nullptr;
};

// The tier and star now and next, and the HP, attack and defence percentages.
class UIArtifactAtbPanel : public engine::Component {
 public:
  static constexpr int kBars = 3;
  MyText* StarRatingText = nullptr;
  MyText* AtbPrevTierText = nullptr;
  MyText* AtbNextTierText = nullptr;
  engine::RectTransform* AtbBarList = nullptr;
  std::array<UIArtifactAtbBar*, kBars> bars{};

  void SetData();
  void DoAnimation();
};

// The stars of the tier and the hammers paid into the level being bought.
class UIArtifactLevelPanel : public engine::Component {
 public:
  static constexpr int kStars = 10;
  engine::RectTransform* LevelStarPanel = nullptr;
  engine::ui::Image* ValueBar = nullptr;
  MyText* LevelCountText = nullptr;
  // The fill shown.
  float _value = 0;

  void SetData();
  void DoAnimation();
  // The fill the bar runs to.
  float Target() const { return target_; }

 private:
  engine::Tween fill_;
  float target_ = 0;
};

class UIArtifactUpgradeButton : public engine::Component {
 public:
  MyText* CountText = nullptr;
  UIReBuildLayout* CountContainer = nullptr;
};

// The amount per press and the two purchase buttons.
class UIArtifactUpgradePanel : public engine::Component {
 public:
  int _drawCount = 1;
  engine::ui::InputField* UpgradeInputField = nullptr;
  MyButton* EditorButton = nullptr;
  UIArtifactUpgradeButton* UpgradeButton = nullptr;
  UIArtifactUpgradeButton* QuickUpgradeButton = nullptr;

  void ReflushCount();
  void OnEndEdit(const std::string& text);
  void OnUpgradeClick();
  void OnQuickUpgradeClick();
  void DoAnimation();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  bool wired_ = false;
};

class UIArtifactUpgradeContainer : public engine::Component {
 public:
  UIArtifactArtifactContainer* ArtifactContainer = nullptr;
  UIArtifactTierEffectPanel* TierEffectPanel = nullptr;
  UIArtifactAtbPanel* AtbPanel = nullptr;
  UIArtifactLevelPanel* LevelPanel = nullptr;
  UIArtifactUpgradePanel* UpgradePanel = nullptr;

  // Builds the tab under node and binds its parts.
  static UIArtifactUpgradeContainer* Make(UINode& node);

  void SetData();
  void DoAnimation();
  // What a purchase plays: the tier bonus, the bars and the level.
  void DoUpAnimation();
};

}  // namespace UI::UIArtifact
}  // namespace Ostrel
