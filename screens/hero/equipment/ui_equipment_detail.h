#pragma once
// The equipment detail pop-up as far as the equipment screen needs it: the
// item's name, level and stats, and what a player does most with it: wear
// it and level it up (evolving when its stage is full). A preview shows the
// card without the buttons. A stand-in until the full detail pop-up comes
// (lock, demotion, skills).
#include <memory>
#include <span>
#include <string_view>

#include "core/ui/ui_base.h"
#include "data/open_records.h"

namespace Ostrel {

class MyText;

class UIEquipmentDetail : public UIBaseOf<UIEquipmentDetailData> {
 public:
  static constexpr std::string_view Name = "UIEquipmentDetail";
  static constexpr std::string_view kUpgradeSound = "YX_Equipment";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  MyText* NameText = nullptr;
  MyText* LevelText = nullptr;
  MyText* StatsText = nullptr;
  MyText* CostText = nullptr;
  MyText* WearLabel = nullptr;
  MyText* LevelUpLabel = nullptr;
  engine::GameObject* Buttons = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  // Puts the item on in its slot; nothing when it is worn already.
  void Wear();
  // One level, or the evolution when the stage is full; a short wallet
  // refuses with a tip and spends nothing.
  void LevelUp();
  void Refresh();

  std::span<const EventID> HandledEvents() const override {
    return EventList<EventID::RefreshEquipmentData, EventID::ChangeEquip>;
  }

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;
};

}  // namespace Ostrel
