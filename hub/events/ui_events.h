#pragma once
// The events hub (challenge and dungeon pages): the home screen's events
// entry and the jump-to operations open it at the pop-up layer, the tower
// and dungeon results close it. The challenge page holds the tower and the
// mine, the dungeon page the four dungeons' cells. A stand-in until the
// events hub comes.
#include <array>
#include <span>
#include <string_view>

#include "core/ui/ui_base.h"

namespace Ostrel {

class DungeonCellBase;
class MyButton;
class MyText;

class UIEvents : public UIBase {
 public:
  static constexpr std::string_view Name = "UIEvents";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr int kChallengePage = 0;
  static constexpr int kDungeonPage = 1;

  std::array<engine::GameObject*, 2> Pages{};
  std::array<MyButton*, 2> PageButtons{};
  MyButton* BtnChallengeTower = nullptr;
  MyText* txtTowerFloor = nullptr;
  MyButton* BtnMining = nullptr;
  engine::RectTransform* Dungeons = nullptr;
  std::array<DungeonCellBase*, 4> DungeonItems{};
  int page = kChallengePage;

  void ShowPage(int index);

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
  std::span<const EventID> HandledEvents() const override { return EventList<EventID::RefreshUIEvents>; }

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  void ShowTowerCard();
};

}  // namespace Ostrel
