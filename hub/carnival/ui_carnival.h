#pragma once
// The seven-day carnival as a player needs it: the period's title and time
// left, the seven day tabs (one more opens each day), the selected day's
// cards with their progress and a button to go, claim or say claimed, and
// the activity with its four milestone buttons. It starts the next period
// when it opens and, while shown, once a second when the period has run out.
// The fifth milestone's equipment prize, the tip bubbles and the claim
// effects come with the carnival's own art.
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "core/ui/ui_base.h"
#include "engine/routine/routine.h"

namespace engine {
class GameObject;
}

namespace Ostrel {

class MyButton;
class MyText;
class TabScreen;
struct CarnivalCardData;

namespace UICarnivalParts {

struct Card {
  engine::GameObject* go = nullptr;
  MyText* txtName = nullptr;
  MyText* txtCount = nullptr;
  MyButton* btnAct = nullptr;
  MyText* txtAct = nullptr;
};

}  // namespace UICarnivalParts

class UICarnivalData : public UIPanelData {};

class UICarnival : public UIBaseOf<UICarnivalData> {
 public:
  static constexpr std::string_view Name = "UICarnival";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr int kDays = 7;
  static constexpr int kCardsPerDay = 4;
  static constexpr int kMilestoneButtons = 4;

  MyText* txtPeriod = nullptr;
  MyText* txtTime = nullptr;
  MyText* txtActivity = nullptr;
  std::array<MyButton*, kDays> dayButtons{};
  // A tap on an open day shows its cards.
  TabScreen* DayTabs = nullptr;
  std::array<UICarnivalParts::Card, kCardsPerDay> cards{};
  std::array<MyButton*, kMilestoneButtons> milestoneButtons{};
  // The day tab on show, 0 to 6.
  int selectDay = 0;

  std::span<const EventID> HandledEvents() const override;
  void OnInit(const UIPanelDataPtr& data) override;
  void OnShow() override;
  // Shows the day's cards when the day is open; nothing otherwise.
  void SelectDay(int day);
  bool IsDayOpen(int day) const;
  // Every text and button from the manager's state.
  void Refresh();

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  // The day's cards in tab order (fewer when the table lists fewer).
  std::vector<CarnivalCardData*> DayCards() const;
  void OnCardClick(int index);
  engine::Routine CheckResetByRoutine();
  engine::RoutineHandle timer_;
};

}  // namespace Ostrel
