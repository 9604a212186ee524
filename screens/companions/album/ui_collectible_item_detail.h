#pragma once
// The album item detail: one album item's cell, name, quality, star bonus
// (now and one star on), passive lines and suit count, and for an unlocked
// item below ten stars the star-up panel with what the next star costs. It
// opens the item's story and suit, and tip bubbles on the costs and on the
// equipment or pet of a weapon or pet album. Opened with an album, or with an
// equipment item (the equipment view: that item in colour, no star-up).
// A tapped album reward in a reward pop-up opens it as well.
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "core/ui/ui_base.h"
#include "data/open_records.h"
#include "engine/scene/component.h"

namespace engine {
class RectTransform;
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;
class PetBase;
class UIEquipItem;
class UIFullScreenPanel;
class UIPetItem;
struct CollectionAlbumData;
struct EquipmentData;

namespace UI::UICollectible {
class UICollectibleItem;
}

namespace UI::UICollectibleItemDetail {

class UICollectibleItemDetailItemBar;

// The basic bonus at the current star and at the next.
class StarBar : public engine::Component {
 public:
  CollectionAlbumData* collectionAlbumData = nullptr;
  engine::ui::Image* AtbIcon = nullptr;
  MyText* AtbName = nullptr;
  MyText* PrevBonus = nullptr;
  MyText* PrevCountText = nullptr;
  engine::GameObject* PrevIcon = nullptr;
  engine::GameObject* Arrow = nullptr;
  MyText* NextBonus = nullptr;
  engine::GameObject* NextIcon = nullptr;
  MyText* NextCountText = nullptr;
  engine::GameObject* EffectBar = nullptr;
  int played = 0;

  void SetData(CollectionAlbumData* album);
  void PlayUpdateAnimation();
};

// The passive lines of a plain album.
class PassiveEffect : public engine::Component {
 public:
  engine::RectTransform* Lines = nullptr;
  std::vector<UICollectibleItemDetailItemBar*> bars;
  void SetData(CollectionAlbumData* album);
};

// The equipment or pet of a weapon or pet album, with its passive lines.
class PassiveEffectForItem : public engine::Component {
 public:
  UIEquipItem* EquipItem = nullptr;
  UIPetItem* PetItem = nullptr;
  engine::RectTransform* ItemHolder = nullptr;
  engine::RectTransform* Content = nullptr;
  // The item the equipment cell shows (the given one or the preview copy).
  std::shared_ptr<EquipmentData> shownEquipment;

  void SetData(CollectionAlbumData* album, std::shared_ptr<EquipmentData> equipment);
  std::vector<MyText*> Texts() const;
};

// One cost of the next star: the pieces or the meteor iron.
class UICollectibleItemDetailIconItem : public engine::Component {
 public:
  CollectionAlbumData* collectionAlbumData = nullptr;
  engine::ui::Image* Bg = nullptr;
  engine::RectTransform* ShowPoint = nullptr;
  MyText* NeedCount = nullptr;
  engine::ui::Image* Icon = nullptr;
  MyButton* Button = nullptr;

  void SetData(CollectionAlbumData* album, bool isPiece);
};

// One star level in the bubble.
class PassiveEffectBar : public engine::Component {
 public:
  engine::ui::Image* LevelIcon = nullptr;
  MyText* LevelCountText = nullptr;
  MyText* DesText = nullptr;
  engine::GameObject* LockIcon = nullptr;
  void SetData(bool enabled, const std::string& text, int level);
};

// The star-by-star bonuses of a weapon or pet album.
class TipBubble : public engine::Component {
 public:
  engine::ui::Image* ItemContainer = nullptr;
  engine::ui::Image* ItemIcon = nullptr;
  engine::RectTransform* PetContainer = nullptr;
  MyText* ItemName = nullptr;
  std::vector<PassiveEffectBar*> bars;
  PetBase* petBase = nullptr;

  void SetData(CollectionAlbumData* album);
  void DoAnimation();
  // The pet figure goes back to its pool.
  void ReleasePet();

 protected:
  void OnDestroy() override;
};

}  // namespace UI::UICollectibleItemDetail

class UICollectibleItemDetail : public UIBaseOf<UICollectibleItemDetailData> {
 public:
  static constexpr std::string_view Name = "UICollectibleItemDetail";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  CollectionAlbumData* collectionAlbumData = nullptr;
  engine::ui::Image* Mask = nullptr;
  UIFullScreenPanel* Panel = nullptr;
  engine::RectTransform* Background = nullptr;
  MyText* ItemName = nullptr;
  MyButton* CloseButton = nullptr;
  MyButton* DesButton = nullptr;
  MyButton* SetButton = nullptr;
  MyButton* UpgradeButton = nullptr;
  engine::RectTransform* CellHolder = nullptr;
  UI::UICollectible::UICollectibleItem* UICollectibleItem = nullptr;
  MyText* SetCountText = nullptr;
  engine::ui::Image* QuiltyBar = nullptr;
  MyText* QuiltyText = nullptr;
  UI::UICollectibleItemDetail::StarBar* Starbar = nullptr;
  UI::UICollectibleItemDetail::PassiveEffect* PassiveEffect = nullptr;
  UI::UICollectibleItemDetail::PassiveEffectForItem* PassiveEffectForItem = nullptr;
  engine::GameObject* UpgradePanel = nullptr;
  UI::UICollectibleItemDetail::UICollectibleItemDetailIconItem* IconItem = nullptr;
  UI::UICollectibleItemDetail::UICollectibleItemDetailIconItem* MaterialItem = nullptr;
  UIFullScreenPanel* ClickMask = nullptr;
  UI::UICollectibleItemDetail::TipBubble* TipBubble = nullptr;

  std::span<const EventID> HandledEvents() const override { return EventList<EventID::RefreshCollection>; }
  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;

  void InitUI();
  // The star-up button's work.
  void OnUpgrade();
  // Opens the bubble above the equipment or pet cell.
  void ShowTipBubble(engine::RectTransform* rt);
  void HideTipBubble();

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  void InitButtonEvent();
  void SetDataByEquipData();
  void SetDataByAlbumData();
  void SetName();
  void SetQuiltyBar();
  void SetSetCountText();
  void InstallItemTaps();
};

}  // namespace Ostrel
