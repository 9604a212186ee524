#pragma once
// The transmog tab of the artifact screen: every artifact of the catalogue,
// owned or not, one at a time. A strip of cells and two arrows choose it; the
// tab shows its figure, name and stars, its skill text with the main-artifact
// buttons, and its star bonus with the unlock / star-up button.
#include <functional>
#include <string_view>
#include <vector>

#include "core/pool/pool_obj.h"
#include "core/ui/pooled_list.h"
#include "engine/scene/component.h"

namespace engine::ui {
class Image;
}

namespace Ostrel {

class MyButton;
class MyText;
class UINode;
class UIReBuildLayout;
struct ArtifactData;

namespace UI::UIArtifact {

// One artifact in a strip: frame, icon, awakening badge, stars, the mark of
// the main artifact and the lock of one not owned. Pooled.
class UIArtifactItemT : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIArtifactItemT";
  static constexpr float kSize = 150;
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  bool isSelect = false;
  ArtifactData* artifactData = nullptr;
  engine::ui::Image* Bg = nullptr;
  engine::ui::Image* Icon = nullptr;
  engine::GameObject* StarContainer = nullptr;
  engine::GameObject* LevelContainer = nullptr;
  engine::ui::Image* LevelContainerImage = nullptr;
  MyText* LevelText = nullptr;
  engine::GameObject* IsEquipIcon = nullptr;
  engine::GameObject* Frame = nullptr;
  engine::GameObject* LockMask = nullptr;
  MyButton* Container = nullptr;

  void SetData(ArtifactData* data);
  void AddClickEvent(std::function<void()> action);
  void ClearClickEvents();

  void OnRecycle() override;

 protected:
  void OnDestroyed() override;
};

// The card: the artifact's figure playing its showcase idle, name, stars.
class UIArtifactArtifactContainerT : public engine::Component {
 public:
  ArtifactData* artifactData = nullptr;
  engine::RectTransform* ArtifactContainer = nullptr;
  MyText* ArtifactName = nullptr;
  engine::RectTransform* StarContainer = nullptr;
  MyButton* LeftArrow = nullptr;
  MyButton* RightArrow = nullptr;
  MyButton* TipButton = nullptr;
  MyButton* TotalSupButton = nullptr;

  void SetData(ArtifactData* data);
  void DoAnimation();
  // Returns the figure to its pool.
  void ReleaseFigure();

 protected:
  void Start() override;
  void OnDestroy() override;
};

// The skill text and the buttons that make the artifact the main one,
// withdraw it, or preview its five stars.
class TierEffectPanelT : public engine::Component {
 public:
  ArtifactData* artifactData = nullptr;
  engine::ui::Image* Icon = nullptr;
  engine::ui::Image* ArtifactButton = nullptr;
  MyText* ArtifactName = nullptr;
  MyText* DesText = nullptr;
  UIReBuildLayout* DesContent = nullptr;
  engine::RectTransform* ButtonList = nullptr;
  MyButton* CancelButton = nullptr;
  MyButton* SkillButton = nullptr;
  MyButton* PreviewButton = nullptr;

  void SetData(ArtifactData* data);
  void DoAnimation();
  void PreviewButtonClickEvent();
  void SkillButtonClickEvent();
  void CancelButtonClickEvent();

 protected:
  void Start() override;
  void OnDestroy() override;
};

class EffectBarT : public engine::Component {
 public:
  MyText* Name = nullptr;
  MyText* PrevValue = nullptr;
  MyText* NextValue = nullptr;
};

// The copies held against the need, and the unlock / star-up button.
class UpStarPanelT : public engine::Component {
 public:
  ArtifactData* artifactData = nullptr;
  engine::GameObject* CannotUpgradeText = nullptr;
  engine::ui::Image* ArtifactItem = nullptr;
  engine::ui::Image* Icon = nullptr;
  MyText* CountText = nullptr;
  MyButton* InteractionButton = nullptr;
  engine::ui::Image* InteractionImage = nullptr;
  MyText* InteractionText = nullptr;

  void SetData(ArtifactData* data);
  void OnInteractionClick();

 protected:
  void Start() override;
  void OnDestroy() override;
};

class PassiveEffectPanelT : public engine::Component {
 public:
  ArtifactData* artifactData = nullptr;
  engine::RectTransform* EffectPanel = nullptr;
  EffectBarT* EffectBar = nullptr;
  UpStarPanelT* UpStarPanel = nullptr;

  void SetData(ArtifactData* data);
  void DoAnimation();
};

class TransmogContainer : public engine::Component {
 public:
  int selectIndex = 0;
  UIArtifactArtifactContainerT* ArtifactContainerT = nullptr;
  TierEffectPanelT* TierEffectPanel = nullptr;
  PassiveEffectPanelT* PassiveEffectPanel = nullptr;
  PooledList<UIArtifactItemT>* ArtifactScrollView = nullptr;

  // Builds the tab under node and binds its parts.
  static TransmogContainer* Make(UINode& node);

  // Every artifact of the catalogue, in table order.
  static std::vector<ArtifactData*> ArtifactDataList();
  ArtifactData* Shown() const;

  void SetData();
  void DoAnimation();
  // Chooses the artifact at index (a cell tap); the one shown already does nothing.
  void Select(int index);
  // An arrow: one step, then redraw and the entry animation.
  void Step(int step);
  // Returns the strip's cells and the card's figure to their pools.
  void RecycleSelf();

 private:
  void FillStrip(const std::vector<ArtifactData*>& list);
};

}  // namespace UI::UIArtifact
}  // namespace Ostrel
