#pragma once
// The top bar of the home shell: coins, energy with its refill countdown and
// diamonds, and, by the screen below it, the combat power, the tower tickets
// with their refill countdown or the pet eggs. Its icons are shortcuts:
// coins to the black market, energy to the energy pop-up, diamonds to the
// shop's top-up page, tickets to the ticket purchase.
#include <array>
#include <functional>
#include <span>
#include <string_view>

#include "core/ui/ui_base.h"
#include "data/shell/navigation_types.h"
#include "data/shell/resource_item.h"
#include "engine/routine/routine.h"

namespace engine {
namespace gfx {
struct Sprite;
}
namespace ui {
class HorizontalLayoutGroup;
class Image;
}  // namespace ui
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;

class UIResourceBarData : public UIPanelData {};

class UIResourceBar : public UIBaseOf<UIResourceBarData> {
 public:
  static constexpr std::string_view Name = "UIResourceBar";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  enum Item { Coin = 0, Energy = 1, Diamond = 2, Power = 3, Slot = 4 };
  static constexpr int kItemCount = 5;
  static constexpr float kDefaultSpacing = 66;
  static constexpr float kHomeSpacing = 42;
  static constexpr int kHomeTopInset = 45;
  // The tower ticket's price in diamonds, and the count at which its refill stops.
  static constexpr int kTicketPrice = 20;
  static constexpr int kFullTickets = 10;

  std::array<ResourceItem*, kItemCount> resourceItems{};
  // By layout: [1] combat power, [2] tower ticket, [3] pet egg.
  std::array<const engine::gfx::Sprite*, kResourceBarLayoutCount> newLayoutSprites{};
  EResourceBarLayout nowLayout = EResourceBarLayout::Default;

  engine::ui::Image* Topbar = nullptr;
  engine::ui::HorizontalLayoutGroup* TopbarLayout = nullptr;
  MyText* txtRecoveryCd = nullptr;
  MyText* txtRecoveryChallengeCd = nullptr;
  engine::GameObject* Travel = nullptr;
  MyButton* btnTravelInfo = nullptr;

  // The layout actions by layout value (Default, ShowPower, ShowTower, ShowPet).
  const std::array<std::function<void()>, kResourceBarLayoutCount>& ChangeActions();
  // The texts each layout adds (nothing, power, tickets, eggs).
  const std::array<std::function<void()>, kResourceBarLayoutCount>& ReflushUIActions();

  void RefreshBar();
  void ChangeToDefaultLayout();
  void ChangeToHomeLayout();
  void ChangeToNewLayout();
  void EnterTraveler();
  void ExitTraveler();
  void OnTravelerInfoClick();
  void SetBackEnable(bool enable);

  ResourceItem* ItemAt(Item i) const { return resourceItems[i]; }

  void OnInit(const UIPanelDataPtr& data) override;
  void OnShow() override;
  void OnHide() override;
  std::span<const EventID> HandledEvents() const override { return EventList<EventID::RefreshDataUI>; }

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  void BuildActions();
  void SetLayoutSpacing(float spacing, int topInset);
  void SetItemShown(Item i, bool shown);
  bool ItemShown(Item i) const;
  void WriteEnergy();
  void WritePower();
  void WriteTickets();
  void WritePetEggs();
  void StartTicketCountdown();
  void OnCoinClick();
  void OnDiamondClick();
  void OnEnergyClick();
  engine::Routine UpdateRecoveryEnergyCd();
  engine::Routine UpdateRecoveryChallengeTowerTicketCd();

  std::array<std::function<void()>, kResourceBarLayoutCount> _changeActions;
  std::array<std::function<void()>, kResourceBarLayoutCount> _reflushUIActions;
  engine::RoutineHandle energyCountdown_;
  engine::RoutineHandle ticketCountdown_;
};

}  // namespace Ostrel
