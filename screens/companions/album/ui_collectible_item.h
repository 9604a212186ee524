#pragma once
// The album cell: one collection album item on its quality backdrop, with its
// icon, name, and either its stars (two rows: 1 to 6, then 7 to 10 in a second
// look) or, while locked, its piece bar. Pooled; the album pages, the album
// item detail and the equipment detail (its equipment variant) use it. A
// cell that shows an album whose pieces reached the need unlocks it.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "core/pool/pool_obj.h"

namespace engine {
class GameObject;
class RectTransform;
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;
struct CollectionAlbumData;
struct EquipmentData;

namespace UI::UICollectible {

class UICollectibleItem : public PoolObj {
 public:
  static constexpr std::string_view Name = "UICollectibleItem";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr float kWidth = 230;
  static constexpr float kHeight = 290;

  // Album qualities (CollectionAlbumData::Rare).
  static constexpr int Rare = 1;
  static constexpr int Epic = 2;
  static constexpr int Legendary = 3;
  static constexpr int Mythic = 4;
  static constexpr int Divine = 5;

  CollectionAlbumData* collectionAlbumData = nullptr;
  engine::ui::Image* Towel = nullptr;
  engine::ui::Image* CollectibleIcon = nullptr;
  MyText* CollectibleName = nullptr;
  engine::ui::Image* ShowContainer = nullptr;
  engine::ui::Image* Glass = nullptr;
  engine::ui::Image* HighLight = nullptr;
  engine::GameObject* ProgressBar = nullptr;
  engine::ui::Image* ValueBar = nullptr;
  MyText* ProgressBarText = nullptr;
  engine::GameObject* LevelPanel = nullptr;
  std::array<engine::GameObject*, 6> prevLevelList{};
  std::array<engine::GameObject*, 4> nextLevelList{};
  engine::GameObject* RedPoint = nullptr;
  MyButton* IconButton = nullptr;

  // Shows an album: unlocks it when it can be, then layout, grey while
  // locked, icon, backdrop, stars or piece bar, name, and the tap that opens
  // its detail.
  void SetDate(CollectionAlbumData* album);
  // The equipment variant: the album of the equipment (none: the cell is
  // left as it is, untappable), its unlock, look and icon; the tap opens the
  // detail on the equipment. Stars, bar, backdrop and name stay as they were.
  void SetData(std::shared_ptr<EquipmentData> equipment);
  void RefreshUI();
  void TryUnlock();
  void SetLayout();
  void SetLevel();
  void EnableBlackAndWhiteMaterial(bool grey);
  void SetItemIconByIconName(const std::string& name);
  void SetTowelQuilty(int index);
  int Quilty() const { return towerQuilty; }
  void SetQuilty(int index) { SetTowelQuilty(index); }
  void InitButtonClick(bool isEquipment, std::shared_ptr<EquipmentData> equipment = nullptr);
  void ClearButtonEvent();
  void EnableButtonClick(bool enable);
  // Scales the cell in from 0 in 0.2 s.
  void DoShowAnimation();
  void EnableShowContainer(bool on);
  void EnableShowContainerBlackAndWhite(bool grey);
  void EnableGlass(bool on);
  void ScaleToSmall();
  void ScaleToBig(bool big);
  void EnableRedPoint(bool on);
  void EnableProgressBar(bool on);
  void SetValueBarProcess(float fill);
  void SetProgressBarText(const std::string& text);
  void SetItemName(const std::string& text);
  void SetItemNameByKey(std::string_view key);

  // Stars on show (for tests and the pages): first row, second row.
  int ShownPrevStars() const;
  int ShownNextStars() const;

  void OnRecycle() override;

 protected:
  void OnDestroyed() override;

 private:
  void KillButton();
  int towerQuilty = 0;
};

}  // namespace UI::UICollectible

}  // namespace Ostrel
