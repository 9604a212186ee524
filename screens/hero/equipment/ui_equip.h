#pragma once
// The equipment tab screen: the six worn slots, the owned items a page at a
// time, and the chosen item's card with what a player does most: wear it and
// level it up (evolving when its stage is full). The forge, the detail pop-up
// and the filters come with the full equipment screens.
#include <array>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "core/ui/ui_base.h"

namespace Ostrel {

class MyText;
struct EquipmentData;

class UIEquipData : public UIPanelData {};

class UIEquip : public UIBaseOf<UIEquipData> {
 public:
  static constexpr std::string_view Name = "UIEquip";
  static constexpr int kPageSize = 15;
  static constexpr std::string_view kUpgradeSound = "YX_Equipment";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  std::array<MyText*, 6> slotTexts{};
  engine::GameObject* Grid = nullptr;
  MyText* PageText = nullptr;
  engine::GameObject* Detail = nullptr;
  MyText* NameText = nullptr;
  MyText* LevelText = nullptr;
  MyText* StatsText = nullptr;
  MyText* WearLabel = nullptr;
  MyText* LevelUpLabel = nullptr;
  MyText* CostText = nullptr;

  void OnShow() override;

  // The chosen item (null: none); a tap on a worn slot or an owned cell.
  const std::shared_ptr<EquipmentData>& Selected() const { return selected_; }
  void Select(std::shared_ptr<EquipmentData> item);
  void SelectSlot(int slot);
  void SelectCell(int index);
  void ChangePage(int delta);
  void WearSelected();
  // One level, or the evolution when the stage is full; a short wallet
  // refuses with a tip and spends nothing.
  void LevelUpSelected();
  void Refresh();

  std::span<const EventID> HandledEvents() const override {
    return EventList<EventID::RefreshEquipmentData, EventID::ChangeEquip, EventID::RefreshDataUI>;
  }

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  void RefreshSlots();
  void RefreshList();
  void RefreshDetail();

  std::shared_ptr<EquipmentData> selected_;
  std::vector<engine::GameObject*> cells_;
  int page_ = 0;
};

}  // namespace Ostrel
