#pragma once
// The equipment screen behind the Equipment tab: the hero figure between the
// six worn slots, the power and the three final stats, every owned item not
// worn as a cell in one of three sort orders, the general materials held,
// and the buttons to the attribute sheet, the forge and the side systems
// (hero, pets, album, artifacts, black market). A cell's tap opens the item's
// detail pop-up, where it is worn and levelled.
#include <array>
#include <map>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "core/sort/filter_sort_builder.h"
#include "core/ui/pooled_list.h"
#include "core/ui/ui_base.h"
#include "ids/reward_ids.h"
#include "data/widgets/ui_equip_item.h"

namespace engine::ui {
class GridLayoutGroup;
class ScrollRect;
}  // namespace engine::ui

namespace Ostrel {

class MyButton;
class MyText;
class UIPlayerItem;
class UIEquipSynthesisCombineItem;
struct EquipmentData;

class UIEquipData : public UIPanelData {};

// One slot beside the figure; the screen uses only its cell.
class InEquipContainer : public engine::Component {
 public:
  UIEquipItem* EquipItem = nullptr;
};

// What the sort chains compare, read once per item and sort: an item's
// quality and level live in the store, and a chain reads each field many times.
struct EquipSortKey {
  int QualityLv = 0;
  int IsSSR = 0;
  int PartId = 0;
  int CurLevel = 0;
  std::string_view Name;
  std::string_view GUID;
  static EquipSortKey Of(const EquipmentData& e);
};

class UIEquip : public UIBaseOf<UIEquipData> {
 public:
  static constexpr std::string_view Name = "UIEquip";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  static constexpr int kSlots = 6;
  static constexpr int kSideButtons = 5;
  static constexpr int kMaterials = 12;
  static constexpr int kPerRow = 5;
  // The row pitch of both grids before their spacing.
  static constexpr float kCellPitch = 199.28f;
  // Side buttons, in this order; the first four carry their systems' TargetNames.
  enum SideButton { Hero, Pet, Album, Artifact, BlackMarket };
  static constexpr std::array<std::string_view, kSideButtons> kSideButtonNames = {
      "BtnTraveler", "NavPet", "NavCollection", "BtnArtifact", "BtnEquipBlackMarket"};
  // The sort chains' button texts, by sortType.
  static constexpr std::array<std::string_view, 3> kSortKeys = {"按品质排序", "按部位排序", "按等级排序"};
  // The material cells' ids, by child of CombineItemContent: red, orange,
  // purple, each weapon, clothes, ring, accessory.
  static const std::array<RewardID, kMaterials> kMaterialIds;

  // Weapon, armour, left and right ring, left and right accessory; the even
  // ones slide in from the left, the odd ones from the right.
  std::array<UIEquipItem*, kSlots> usedEquipItems{};
  std::array<InEquipContainer*, kSlots> containers{};
  std::array<MyButton*, kSideButtons> buttonListButtons{};
  // Hero, pet and album.
  std::array<engine::GameObject*, 3> redPoints{};
  int sortType = 0;
  std::array<FilterSortBuilder<EquipSortKey>, 3> filterSortBuilders;
  std::map<RewardID, UIEquipSynthesisCombineItem*> combineItemMap;
  std::array<float, kSlots> sourceItemPosXList{};
  float buttonListPoxY = 0;

  UIPlayerItem* PlayerItem = nullptr;
  MyButton* Hidden = nullptr;
  MyButton* AttributeDetailed = nullptr;
  MyButton* SortButton = nullptr;
  MyText* SortButtonText = nullptr;
  MyButton* ForgeButton = nullptr;
  MyText* PowerValueText = nullptr;
  MyText* HPValue = nullptr;
  MyText* ATKValue = nullptr;
  MyText* DEFValue = nullptr;
  engine::RectTransform* ButtonList = nullptr;
  engine::ui::ScrollRect* EquipListBackground = nullptr;
  engine::RectTransform* MainContent = nullptr;
  engine::RectTransform* Content = nullptr;
  PooledList<UIEquipItem>* List = nullptr;
  engine::RectTransform* CombineItemPanel = nullptr;
  engine::RectTransform* CombineItemPanelLine = nullptr;
  engine::RectTransform* CombineItemContent = nullptr;
  engine::ui::GridLayoutGroup* ContentGlg = nullptr;
  engine::ui::GridLayoutGroup* CicGlg = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnShow() override;
  void OnHide() override;
  void OnClose() override;

  // The owned items in the order the list shows them (worn ones included).
  const std::vector<std::shared_ptr<EquipmentData>>& SortedItems() const { return items_; }
  // The next sort chain, applied to the cells there are.
  void OnSortClick();
  void OnSideButtonClick(SideButton which);
  void OnHiddenClick();
  // Rebuilds the list from the owned items, in place.
  void ResetEquipment();
  // The tutorial's controls: open the screen with no unlock test.
  static void OpenPetPanelByGuide();
  static void OpenArtifactPanelByGuide();
  static void OpenTravelerPanelByGuide();

  // Whether a side button's system is open to the player now.
  static bool SideButtonOpen(SideButton which);

  std::span<const EventID> HandledEvents() const override {
    return EventList<EventID::RefreshEquipmentData, EventID::ChangePower, EventID::ChangeEquip,
                     EventID::ResetEquipmentLayout, EventID::CheckRedPoint>;
  }

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  void InitButtonEvent();
  void InitSourcePos();
  void InitButtonListEvent();
  void InitToBuildSortRule();
  void InitCombineItemMap();
  void SortItems();
  void BuildList();
  void SetCell(UIEquipItem& cell, int index);
  void SetInEquipData();
  void SetAtbData();
  void ReflushRedPoint();
  void ShowButtonList();
  void ResetCombineItems();
  void ResetContentSize();
  void ResetScrollView();
  void DoStart();

  std::vector<std::shared_ptr<EquipmentData>> items_;
};

}  // namespace Ostrel
