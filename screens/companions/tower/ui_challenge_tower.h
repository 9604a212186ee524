#pragma once
// The challenge tower: the current floor in its block of ten, its monsters
// with their power and its rewards, an attempt for one ticket, and the box
// a beaten boss floor leaves. Once the last floor's box is opened the tower
// shows that it is climbed, with nothing more to attempt.
#include <array>
#include <string_view>
#include <vector>

#include "core/ui/ui_base.h"
#include "screens/companions/tower/reward_row.h"

namespace engine {
namespace anim {
class SkeletonFigure;
}
namespace ui {
class Image;
class Toggle;
}  // namespace ui
}  // namespace engine

namespace Ostrel {

struct ChallengeTowerData;
class MonsterBase;
class MyButton;
class MyText;

class UIChallengeTowerData : public UIPanelData {};

class UIChallengeTower : public UIBaseOf<UIChallengeTowerData> {
 public:
  static constexpr std::string_view Name = "UIChallengeTower";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr int kTicketPrice = 20;
  // The marker's step up the block ladder, one floor to the next.
  static constexpr float kLadderStep = 94.8f;
  static constexpr float kLadderX = 114;
  static constexpr float kPreviewScale = 1.3f;

  ::Ostrel::ChallengeTowerData* ChallengeTowerData = nullptr;
  int CurFloorIndex = 1;
  std::vector<MonsterBase*> Monsters;

  engine::GameObject* Battle = nullptr;
  engine::GameObject* Normal = nullptr;
  engine::GameObject* Boss = nullptr;
  engine::ui::Image* imgProgress = nullptr;
  engine::RectTransform* FloorTips = nullptr;
  MyText* txtFloorTips = nullptr;
  MyText* txtName = nullptr;
  MyText* txtFloor = nullptr;
  engine::ui::Toggle* AutoNextFloor = nullptr;
  engine::GameObject* RewardBox = nullptr;
  engine::anim::SkeletonFigure* SpBox = nullptr;
  MyButton* btnBox = nullptr;
  MyButton* btnBack = nullptr;
  MyButton* btnTrial = nullptr;
  MyText* txtTicket = nullptr;
  MyButton* btnNextFloor = nullptr;
  std::array<engine::RectTransform*, 2> objMonsterPos{};
  std::array<engine::GameObject*, 2> PowerGroups{};
  std::array<MyText*, 2> txtPower{};
  RewardRow RewardItems;
  // The tower climbed to its top (the last floor's box opened).
  engine::GameObject* Completed = nullptr;

  void OnOpen(const UIPanelDataPtr& data) override;
  void OnClose() override;
  std::span<const EventID> HandledEvents() const override { return EventList<EventID::RefreshDataUI>; }

  void OnTrialClick();
  void OnBoxClick();
  // Behind a splash: this screen again, on the floor now current.
  static void Reload();

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  void ShowTicket();
  void ShowFloor();
  void ShowCompleted();
  void ReleaseMonsters();
  bool _opening = false;
};

}  // namespace Ostrel
