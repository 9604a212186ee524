#pragma once
// The end of a tower attempt. A win grants the floor's rewards, moves the
// tower on (or marks a boss floor cleared for its box) and offers the next
// floor, by itself after a while when auto-next is on; a defeat points at
// the equipment and talent tabs.
#include <string_view>

#include "core/ui/ui_base.h"
#include "engine/routine/routine.h"
#include "screens/companions/tower/result_parts.h"
#include "screens/companions/tower/reward_row.h"

namespace Ostrel {

struct ChallengeTowerData;

class UIChallengeTowerResultData : public UIPanelData {
 public:
  bool IsWin = false;
  ::Ostrel::ChallengeTowerData* ChallengeTowerData = nullptr;
};

class UIChallengeTowerResult : public UIBaseOf<UIChallengeTowerResultData> {
 public:
  static constexpr std::string_view Name = "UIChallengeTowerResult";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr int kTicketPrice = 20;

  // The floor just fought, read as the screen opens.
  int floor = 1;

  // The win and defeat groups with their buttons.
  ResultParts Parts;
  RewardRow RewardItems;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
  std::span<const EventID> HandledEvents() const override { return EventList<EventID::RefreshDataUI>; }
  bool ClosesOnBack() const override { return false; }

  void OnNextFloorClick();
  void OnConfirmClick();
  // After a defeat: the equipment or talent tab, or back to the tower.
  void OnGrowClick(int tab);
  void OnFailCloseClick();

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  void GreyNextFloor();
  engine::Routine VictorySequence(bool boss);
  engine::Routine DefeatSequence();
  engine::RoutineHandle sequence_;
};

}  // namespace Ostrel
