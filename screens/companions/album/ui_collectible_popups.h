#pragma once
// The album's small pop-ups: one suit with its members and bonus lines
// (opened from the item detail's suit button), the story of one item (its
// story button) and the album's rules (the album screen's rules icon). All
// close on their backdrop or their close button, and pop in alike.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui/ui_base.h"
#include "engine/scene/component.h"

namespace engine {
class RectTransform;
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class LocalizationText;
class MyButton;
class MyText;
class UIFullScreenPanel;
struct CollectionAlbumData;
struct CollectionSuitData;

namespace UI::UICollectibleItemDetail {

// One line of the passive or bonus lists, with the flash a star-up plays on it.
class UICollectibleItemDetailItemBar : public engine::Component {
 public:
  MyText* ItemBarText = nullptr;
  engine::GameObject* EffectBar = nullptr;
  void SetData(const std::string& text);
  // The star-up flash ("lg3", once).
  void PlayUpdateAnimation();
  // How many times it was played (for tests).
  int played = 0;
};

}  // namespace UI::UICollectibleItemDetail

namespace UI::UICollectibleSetsDetail {

// One member of the suit: icon in its quality frame, name, stars or pieces.
class SetsDetailItem : public engine::Component {
 public:
  CollectionAlbumData* collectionAlbumData = nullptr;
  engine::ui::Image* FrameImg = nullptr;
  MyText* ItemName = nullptr;
  engine::ui::Image* ItemIcon = nullptr;
  engine::GameObject* LevelPanel = nullptr;
  std::array<engine::GameObject*, 6> prevLevels{};
  std::array<engine::GameObject*, 4> nextLevels{};
  engine::GameObject* ProcessBar = nullptr;
  engine::ui::Image* ValueBar = nullptr;
  MyText* ValueText = nullptr;

  void SetData(CollectionAlbumData* album);
  void SetLevel();
};

}  // namespace UI::UICollectibleSetsDetail

// The suit pop-up's record: a member (the opener sets it) and its suit (the
// pop-up finds it when none is given and writes it here).
class UICollectibleSetsDetailData : public UIPanelData {
 public:
  Ostrel::CollectionAlbumData* CollectionAlbumData = nullptr;
  Ostrel::CollectionSuitData* CollectionSuitData = nullptr;
};

class UICollectibleSetsDetail : public UIBaseOf<UICollectibleSetsDetailData> {
 public:
  static constexpr std::string_view Name = "UICollectibleSetsDetail";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  // Room for the largest suit.
  static constexpr int kItems = 8;
  static constexpr int kLines = 4;

  CollectionSuitData* collectionSuitData = nullptr;
  std::vector<CollectionAlbumData*> albumDataList;
  std::vector<std::string> desList;

  engine::ui::Image* Mask = nullptr;
  engine::RectTransform* Background = nullptr;
  MyButton* CloseButton = nullptr;
  UIFullScreenPanel* Panel = nullptr;
  MyText* SetNameText = nullptr;
  engine::RectTransform* ScrollContent = nullptr;
  engine::GameObject* SetEffect = nullptr;
  // Shown instead of the members when the item belongs to no suit.
  engine::GameObject* EmptyState = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
  std::vector<UI::UICollectibleSetsDetail::SetsDetailItem*> Items() const;
  std::vector<UI::UICollectibleItemDetail::UICollectibleItemDetailItemBar*> Bars() const;

 private:
  void InitData();
  void InitUI();
};

class UICollectibleStoryData : public UIPanelData {
 public:
  Ostrel::CollectionAlbumData* CollectionAlbumData = nullptr;
};

class UICollectibleStory : public UIBaseOf<UICollectibleStoryData> {
 public:
  static constexpr std::string_view Name = "UICollectibleStory";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr float kIconY = 250;

  CollectionAlbumData* collectionAlbumData = nullptr;
  engine::ui::Image* Mask = nullptr;
  engine::RectTransform* Background = nullptr;
  MyButton* CloseButton = nullptr;
  UIFullScreenPanel* Panel = nullptr;
  engine::ui::Image* ItemIcon = nullptr;
  MyText* StoryText = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
};

class UICollectibleRuleData : public UIPanelData {};

class UICollectibleRule : public UIBaseOf<UICollectibleRuleData> {
 public:
  static constexpr std::string_view Name = "UICollectibleRule";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  engine::ui::Image* Mask = nullptr;
  engine::RectTransform* Background = nullptr;
  MyButton* CloseButton = nullptr;
  UIFullScreenPanel* Panel = nullptr;
  LocalizationText* TopBarText = nullptr;
  LocalizationText* ContentText = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
};

}  // namespace Ostrel
