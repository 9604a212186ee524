#pragma once
// The mine screen: one level of 6 x 5 walls broken with pickaxes. Broken
// walls reveal rewards (a tap takes every revealed one), bombs that blast
// their row and column, and the chest that opens once every stone over it is
// broken; the stairs under it lead down. The pickaxe count, its cap and the
// countdown to the next pickaxe sit above the grid; with no pickaxe left an
// advert gives 20. Every change is written through MiningManager at once.
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "core/ui/ui_base.h"
#include "data/managers/mining_manager.h"
#include "engine/routine/routine.h"
#include "hub/mining/mining_widgets.h"

namespace engine {
class GameObject;
namespace anim {
class SkeletonFigure;
}
namespace ui {
class GridLayoutGroup;
class Image;
}  // namespace ui
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;

class UIMiningData : public UIPanelData {};

class UIMining : public UIBaseOf<UIMiningData> {
 public:
  static constexpr std::string_view Name = "UIMining";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr float kSwingHit = 0.5f;
  static constexpr float kBlastStep = 0.1f;

  using UIMiningItem = UI::UIMining::UIMiningItem;
  using UIMiningTnt = UI::UIMining::UIMiningTnt;
  using UIMiningRewardItem = UI::UIMining::UIMiningRewardItem;

  MyButton* BackButton = nullptr;
  MyButton* TipButton = nullptr;
  MyText* UndergroundText = nullptr;
  engine::RectTransform* MiningContainer = nullptr;
  engine::RectTransform* MiningGrids = nullptr;
  engine::RectTransform* Stairs = nullptr;
  MyButton* StairsButton = nullptr;
  // The chests by EndRewardType (small, middle, big) and their buttons.
  std::array<engine::RectTransform*, MiningManager::ChestSizes> EndRewards{};
  std::array<MyButton*, MiningManager::ChestSizes> EndRewardItems{};
  engine::RectTransform* PickaxeContainer = nullptr;
  engine::anim::SkeletonFigure* Pickaxe = nullptr;
  MyButton* AdvButton = nullptr;
  MyText* AdbCountText = nullptr;
  engine::GameObject* ProgressBar = nullptr;
  MyText* ValueCountText = nullptr;
  engine::GameObject* TimeContainer = nullptr;
  MyText* TimeCountText = nullptr;
  engine::GameObject* NoClickMask = nullptr;

  std::array<std::vector<UIMiningItem*>, MiningManager::M> _wallItems{};
  std::vector<UIMiningRewardItem*> _rewardItems;
  std::vector<UIMiningTnt*> _tntItems;
  std::array<std::array<bool, MiningManager::N>, MiningManager::M> _lockMap{};
  bool _isRun = false;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnOpen(const UIPanelDataPtr& data) override;
  void OnClose() override;
  std::span<const EventID> HandledEvents() const override;

  // The wall widget of a cell once the grid is built; null before.
  UIMiningItem* WallAt(int y, int x) const;
  // The grid is built and no blast runs.
  bool IsIdle() const;

  void ItemEvent(UIMiningItem* item);
  void TntEvent(UIMiningTnt* tnt);
  void RewardItemEvent(UIMiningRewardItem* item);
  void GetAllRewards();
  int FindRewardCount() const;
  void EndRewardItemEvent();
  void StairsButtonClickEvent();
  void UpdateCountText();
  void UpdateLevelText();
  void InitItems();

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  void InitButtonClickEvent();
  void SetPosition(engine::RectTransform* rect, int y, int x);
  void DoItemAnimation(engine::RectTransform* t);
  void ToReset();
  void ToRecycling();
  void ClearButton();
  void ResetAdvButton();
  void ShowAdvert();
  void ShowMask(bool on);
  engine::Routine InitToItemsByRoutine();
  engine::Routine StartTntByRoutine(int cy, int cx);
  engine::Routine LoopToUpdateTimeByRoutine();
  engine::RoutineHandle _startRoutine;
  // Blasts running (the mask they share goes when the first ends).
  int _blasts = 0;
  // Grows each time the grid's widgets go back to their pools.
  int _gridSerial = 0;
  bool _building = false;
};

}  // namespace Ostrel
