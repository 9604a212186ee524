#pragma once
// The assign tab of the artifact screen: the three assist slots with the
// figure of the chosen slot and the deploy button, the ultimate skill card of
// each slot, and the awakening panel that slides in over the cards at the
// first slot tap. The awakening panel lists the catalogue to pick the
// artifact to deploy and awakens it with its own cores.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/pool/pool_obj.h"
#include "core/ui/pooled_list.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "screens/companions/artifacts/artifact_transmog.h"

namespace engine::ui {
class Image;
}

namespace Ostrel {

class LocalizationText;
class MyButton;
class MyText;
class UINode;
class UIReBuildLayout;
struct ArtifactData;

namespace UI::UIArtifact {

// One assist slot: empty (a plus), filled (the artifact's icon, awakening
// badge and stars) or locked (a lock and the text of its unlock).
class ArtifactSlotItem : public engine::Component {
 public:
  ArtifactData* artifactData = nullptr;
  bool isSelected = false;
  std::string lockText;
  MyButton* Button = nullptr;
  engine::GameObject* AddIcon = nullptr;
  engine::GameObject* LockIcon = nullptr;
  engine::ui::Image* ItemBg = nullptr;
  engine::ui::Image* Icon = nullptr;
  engine::GameObject* LevelContainer = nullptr;
  engine::ui::Image* LevelContainerImage = nullptr;
  MyText* LevelText = nullptr;
  engine::GameObject* Frame = nullptr;
  engine::RectTransform* StarContainer = nullptr;

  void SetData(ArtifactData* data);
  void Lock(std::string text);
  bool IsLocked() const;
  void SetSelected(bool on);
};

// The slots, the figure of the chosen slot and the deploy button.
class ArtifactContainerA : public engine::Component {
 public:
  static constexpr int kSlots = 3;
  std::array<ArtifactSlotItem*, kSlots> slotItems{};
  bool _isEquip = false;
  engine::RectTransform* ArtifactContainer = nullptr;
  MyButton* InteractionButton = nullptr;
  engine::ui::Image* InteractionImage = nullptr;
  MyText* InteractionText = nullptr;
  MyButton* TipButton = nullptr;
  MyButton* TotalSupButton = nullptr;
  // Run by the deploy button with the state it shows ("卸下" when true).
  std::function<void(bool)> onInteraction;

  void SetData();
  void ChangeButton(bool equip);
  // The figure of the artifact (none for null) playing its showcase idle.
  void SetFigure(ArtifactData* data);
  void ReleaseFigure();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  bool wired_ = false;
};

// The ultimate card of a filled slot. Pooled.
class UIArtifactEquipCard : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIArtifactEquipCard";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  ArtifactData* artifactData = nullptr;
  engine::RectTransform* StarPanel = nullptr;
  engine::ui::Image* ArtifactItemContainer = nullptr;
  engine::ui::Image* Icon = nullptr;
  engine::ui::Image* LevelContainer = nullptr;
  MyText* LevelText = nullptr;
  MyText* ArtifactNameLevelText = nullptr;
  MyText* ArtifactDesText = nullptr;

  void SetData(ArtifactData* data, int index);
  // The ultimate text's key at the artifact's skill level and stars.
  static std::string DesKey(const ArtifactData& data);
};

// The card of a locked slot. Pooled.
class UIArtifactLockCard : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIArtifactLockCard";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  LocalizationText* UnLockText = nullptr;
};

// The card of an open, empty slot. Pooled.
class UIArtifactNoEquipCard : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIArtifactNoEquipCard";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

// The three ultimate cards, in slot order.
class ArtifactUltiamte : public engine::Component {
 public:
  std::vector<engine::Weak<PoolObj>> _items;
  engine::RectTransform* Content = nullptr;
  UIReBuildLayout* TitlePanel = nullptr;

  void SetData();
  void DoAnimation();
  // Returns the cards to their pools.
  void RecycleSelf();
};

// The picked artifact's skill text and the awakening preview button.
class TierEffectPanelA : public engine::Component {
 public:
  ArtifactData* artifactData = nullptr;
  engine::ui::Image* Icon = nullptr;
  engine::ui::Image* ArtifactButton = nullptr;
  MyText* ArtifactName = nullptr;
  MyText* DesText = nullptr;
  UIReBuildLayout* DesContent = nullptr;
  engine::RectTransform* ButtonList = nullptr;
  MyButton* PreviewButton = nullptr;

  void SetData(ArtifactData* data);
  void PreviewButtonClickEvent();

 protected:
  void Start() override;
  void OnDestroy() override;
};

class UIArtifactStatsBar : public engine::Component {
 public:
  MyText* atbText = nullptr;
  MyText* PrevCountText = nullptr;
  MyText* NextCountText = nullptr;
};

// The awakening level and the attack inheritance, now and next.
class UIArtifactStatsPanelA : public engine::Component {
 public:
  MyText* StatsText = nullptr;
  MyText* PrevAwakeText = nullptr;
  MyText* NextAwakeText = nullptr;
  UIArtifactStatsBar* StatsBar = nullptr;

  void SetData(const ArtifactData& data);
  void DoAnimation();
};

class AwakeningPanel : public engine::Component {
 public:
  ArtifactData* artifactData = nullptr;
  TierEffectPanelA* TierEffectPanel = nullptr;
  UIArtifactStatsPanelA* StatsPanelA = nullptr;
  MyButton* AwakeingButton = nullptr;
  engine::ui::Image* AwakeingImage = nullptr;
  engine::GameObject* AwakePanel = nullptr;
  UIReBuildLayout* AwakePanelLayout = nullptr;
  engine::ui::Image* Icon = nullptr;
  MyText* CountText = nullptr;
  LocalizationText* AwakeningText = nullptr;
  PooledList<UIArtifactItemT>* items = nullptr;

  void SetData(ArtifactData* data);
  void OnAwakeningClick();
  void DoAnimation();
  // Returns the list cells to their pool.
  void RecycleSelf();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  bool wired_ = false;
};

class AssignContainer : public engine::Component {
 public:
  static constexpr float kSlideSeconds = 0.5f;
  ArtifactData* artifactData = nullptr;
  int selectedIndex = 0;
  float offsetY = -15.58496f;
  bool _isChangePanel = false;
  UI::UIArtifact::ArtifactContainerA* ArtifactContainerA = nullptr;
  UI::UIArtifact::AwakeningPanel* AwakeningPanel = nullptr;
  UI::UIArtifact::ArtifactUltiamte* ArtifactUltiamte = nullptr;

  // Builds the tab under node and binds its parts.
  static AssignContainer* Make(UINode& node);

  // Once, when the screen opens.
  void SetData();
  // On a tab change and on every pick or change of an artifact.
  void ReflushPanel();
  void DoAnimation();
  void SlotItemClickEvent(int index);
  void OnInteraction(bool equip);
  // The slot's artifact, or null for an empty slot.
  static ArtifactData* SlotArtifact(int index);
  // The look without the awakening panel (the tab hidden or the screen closed).
  void ResetPanels();

 protected:
  void OnDisable() override;

 private:
  void DoPanelAnimation();
  // The deploy button for the current artifact and the chosen slot.
  void DecideButton();
};

}  // namespace UI::UIArtifact
}  // namespace Ostrel
