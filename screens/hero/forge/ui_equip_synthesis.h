#pragma once
// The forge: every owned item in a five-column grid with part filters, and
// the general combine materials held. The first tap makes an item the main;
// the next ones feed it (items of its row and quality, or units of its own
// general material) until the main plus the feeds make NeedCount + 1, when
// the combine raises it one quality step. The quick craft raises the low
// items of level 1 in one go. A combine or a quick craft hands over to the
// blacksmith and then to the success pop-up or the reward list.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/sort/filter_sort_builder.h"
#include "core/ui/pooled_list.h"
#include "core/ui/ui_base.h"
#include "ids/reward_ids.h"
#include "screens/hero/equipment/ui_equip.h"
#include "screens/hero/forge/ui_equip_synthesis_item.h"

namespace engine::ui {
class GridLayoutGroup;
class Image;
class ScrollRect;
class Toggle;
}  // namespace engine::ui

namespace Ostrel {

class MyButton;
class MyText;
class NeedItem;
class QuickCraftButton;
class EquipDesBar;
struct EquipmentData;

class UIEquipSynthesisData : public UIPanelData {};

// The quick craft's candidates: per quality 0, 1, 2, the rows in the order
// they were first met, each with its items in owned-list order.
using QuickCraftGroup = std::pair<std::string, std::vector<std::shared_ptr<EquipmentData>>>;
using QuickCraftGroups = std::array<std::vector<QuickCraftGroup>, 3>;

// The description of a combine step: (label, value) pairs, the skill line last.
using DesList = std::vector<std::pair<std::string, std::string>>;

class UIEquipSynthesis : public UIBaseOf<UIEquipSynthesisData> {
 public:
  static constexpr std::string_view Name = "UIEquipSynthesis";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  static constexpr int kPerRow = 5;
  static constexpr int kNeedSlots = 3;
  static constexpr int kFilters = 5;
  static constexpr float kCellPitch = 199.28f;
  static constexpr float kFlightSeconds = 0.2f;
  static constexpr float kAddPanelX = 200;
  static constexpr float kScreenShare = 0.6f;
  static constexpr std::string_view kSound = "YX_Equipment";
  static constexpr std::string_view kRefusedFeed = "装备已穿戴或锁定，无法加入合成";
  static constexpr std::string_view kTopQuality = "已经是最高品质";

  // 0: every part; 1..4: that PartId only.
  int filterType = 0;
  // The items picked into slots, in pick order; the first is the main.
  std::vector<std::shared_ptr<EquipmentData>> selectItems;
  // General-material units placed in need slots.
  int usedCombineCount = 0;
  FilterSortBuilder<EquipSortKey> _sortRule;
  std::shared_ptr<EquipmentData> _previewData;
  QuickCraftGroups _dicList;
  std::vector<std::shared_ptr<EquipmentData>> _combineEquipments;
  std::map<RewardID, UIEquipSynthesisCombineItem*> _combineMap;

  engine::ui::ScrollRect* ScrollView = nullptr;
  engine::RectTransform* Content = nullptr;
  engine::RectTransform* EquipItemContent = nullptr;
  engine::ui::GridLayoutGroup* EquipItemGrid = nullptr;
  PooledList<UIEquipSynthesisItem>* List = nullptr;
  engine::RectTransform* CombineItemPanel = nullptr;
  engine::RectTransform* CombineItemPanelLine = nullptr;
  engine::RectTransform* CombineItemContent = nullptr;
  engine::ui::GridLayoutGroup* CombineItemGrid = nullptr;
  NeedItem* SelectEquip = nullptr;
  std::array<NeedItem*, kNeedSlots> NeedItems{};
  engine::RectTransform* AddPanel = nullptr;
  NeedItem* NewEquipPrew = nullptr;
  engine::GameObject* TopBar = nullptr;
  MyText* EquipName = nullptr;
  engine::GameObject* EquipDesList = nullptr;
  // The description lines, the editor's three and those added for longer steps.
  std::vector<EquipDesBar*> EquipDesBars;
  MyText* ChooseText = nullptr;
  engine::GameObject* FilterButtonList = nullptr;
  std::array<engine::ui::Toggle*, kFilters> FilterToggles{};
  QuickCraftButton* QuickCraftBtn = nullptr;
  MyButton* BackButton = nullptr;
  MyButton* CombineButton = nullptr;
  engine::ui::Image* MoveMask = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnShow() override;
  void OnHide() override;
  void OnClose() override;

  // The list's items in the order the cells show them.
  const std::vector<std::shared_ptr<EquipmentData>>& ListItems() const { return order_; }
  std::vector<UIEquipSynthesisItem*> Cells() const;
  UIEquipSynthesisItem* CellOf(const EquipmentData* item) const;
  std::shared_ptr<EquipmentData> Main() const { return selectItems.empty() ? nullptr : selectItems.front(); }
  int NeedCount() const;
  // A copy is on its way to a slot; every tap is swallowed meanwhile.
  bool IsFlying() const;

  void ItemClickEvent(UIEquipSynthesisItem& cell);
  void CombineCellClick(RewardID id);
  void NeedItemClick(int slot);
  void CombineItemClick(int slot);
  void CancelMain();
  void ChangeFilterType(int type);
  void OnCombineClick();
  void QuickCraft();

  // Fills groups from the owned items and tells whether one is complete.
  static bool CanQuickCraft(QuickCraftGroups& groups);
  // The general material a main takes: its colour and part, purple and up,
  // on a step inside the colour (a step that changes colour asks for copies
  // of the item itself).
  static std::optional<RewardID> GetRewardDataByEquipData(const EquipmentData& main);
  // The part a general material is for (1 weapon .. 4 accessory).
  static int ParseDataIdToInt(RewardID id);
  // The lines a combine of the item adds, from its combine info.
  static DesList DescriptionOf(const EquipmentData& item);

  std::span<const EventID> HandledEvents() const override { return EventList<EventID::ResetEquipmentLayout>; }

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  void InitCombineMap();
  void InitSlots();
  void InitFilters();
  void InitQuickButton();
  void RefreshQuickButton();
  void ShowChooseText();
  void SetDes(const EquipmentData& main);
  void ResetCombineItems();
  void ResetSize();
  void ApplyLiveRule();
  bool IsFull() const;
  void SortBy(const FilterSortBuilder<EquipSortKey>& rule);
  void SetCell(UIEquipSynthesisItem& cell, int index);
  void ApplyCellState(UIEquipSynthesisItem& cell);
  void ApplyAllCells();
  void BuildList(bool sortOwned);
  NeedItem* Slot(int index) const;
  int FirstFreeSlot() const;
  void ShowAddPanel(const EquipmentData& main);
  void DrawPlaceholder(NeedItem& slot, const EquipmentData& main);
  void PushItem(int slot, const std::shared_ptr<EquipmentData>& item);
  void TryShowCombineButton();
  void SortContent();
  void SetMoveMask(bool swallow);
  void ResetLayout();
  void AfterCombine();
  void SelectFilter(int type);
  void ScrollToRow(int row, bool withSpacing);
  void RecycleFlights();

  std::vector<std::shared_ptr<EquipmentData>> order_;
  std::vector<engine::Weak<PoolObj>> flights_;
};

}  // namespace Ostrel
