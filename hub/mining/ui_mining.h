#pragma once
// The mine screen: one level of 6 x 5 walls broken with pickaxes, revealed
// rewards taken with a tap, bombs that blast their row and column, the chest
// under its stones and the stairs that appear once it is open. The pickaxe
// count, its cap and the countdown to the next pickaxe sit above the grid;
// with no pickaxe left an advert gives 20.
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "core/ui/ui_base.h"
#include "data/managers/mining_manager.h"
#include "engine/routine/routine.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;

namespace UI::UIMining {

// One cell of the grid: its wall, or what lies under it once broken.
class Cell : public engine::Component {
 public:
  int y = 0;
  int x = 0;
  engine::ui::Image* Bg = nullptr;
  MyButton* Button = nullptr;
  MyText* Label = nullptr;
  void SetUI();
};

}  // namespace UI::UIMining

class UIMiningData : public UIPanelData {};

class UIMining : public UIBaseOf<UIMiningData> {
 public:
  static constexpr std::string_view Name = "UIMining";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  using Cell = UI::UIMining::Cell;
  std::array<Cell*, MiningManager::CellCount> cells{};
  MyText* UndergroundText = nullptr;
  MyText* ValueCountText = nullptr;
  engine::GameObject* TimeContainer = nullptr;
  MyText* TimeCountText = nullptr;
  MyButton* AdvButton = nullptr;
  MyText* AdbCountText = nullptr;
  MyButton* Stairs = nullptr;
  MyButton* BackButton = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnOpen(const UIPanelDataPtr& data) override;
  void OnClose() override;
  std::span<const EventID> HandledEvents() const override;

  // A tap on a cell: a hit on its wall, the bomb or the rewards it shows, or
  // the chest once its stones are broken.
  void ItemEvent(Cell* cell);
  void StairsButtonClickEvent();
  void UpdateCountText();
  void UpdateLevelText();
  void DrawCells();

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  engine::Routine LoopToUpdateTimeByRoutine();
  void ShowRewards(std::vector<RewardData> rewards);
  void ResetAdvButton();
  engine::RoutineHandle loop_;
};

}  // namespace Ostrel
