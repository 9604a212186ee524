#pragma once
// The end of a dungeon fight. A win spends the dungeon's ticket, raises its
// highest level and grants the level's rewards; a defeat spends and changes
// nothing and points at the equipment and talent tabs.
#include <string_view>

#include "core/ui/ui_base.h"
#include "engine/routine/routine.h"
#include "screens/companions/tower/result_parts.h"
#include "screens/companions/tower/reward_row.h"

namespace Ostrel {

struct DungeonData;

class UIDungeonResultData : public UIPanelData {
 public:
  bool IsWin = false;
  ::Ostrel::DungeonData* DungeonData = nullptr;
};

class UIDungeonResult : public UIBaseOf<UIDungeonResultData> {
 public:
  static constexpr std::string_view Name = "UIDungeonResult";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  ResultParts Parts;
  RewardRow RewardItems;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
  bool ClosesOnBack() const override { return false; }

  void OnConfirmClick();
  void OnGrowClick(int tab);
  void OnFailCloseClick();

 private:
  engine::RoutineHandle sequence_;
};

}  // namespace Ostrel
