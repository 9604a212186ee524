#pragma once
// The entry cell of one dungeon on the events hub: the next level to win
// and today's tickets, a cover while its chapter is still ahead, and a tap
// that opens the dungeon's level page.
#include <span>
#include <string_view>

#include "data/managers/dungeon_cell.h"

namespace Ostrel {

class MyButton;
class MyText;

class UIDungeonItem : public DungeonCellBase {
 public:
  static constexpr std::string_view Name = kTemplateName;
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  // The chapter each dungeon needs, by index 1..4.
  static constexpr int kTargetLv[] = {0, 3, 6, 9};

  int TargetLv = 0;
  engine::GameObject* objMask = nullptr;
  MyText* txtName = nullptr;
  MyText* txtLv = nullptr;
  MyText* txtTimes = nullptr;
  MyButton* button = nullptr;
  DungeonInfo* Info = nullptr;

  void Init(DungeonInfo* info) override;
  void Refresh();
  void OnClick();
  bool IsLocked() const;

  std::span<const EventID> HandledEvents() const override { return EventList<EventID::RefreshDataUI>; }

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;
};

}  // namespace Ostrel
