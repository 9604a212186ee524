#pragma once
// The ring of fifteen prizes in the middle of the gacha screen: the one-draw
// and the ten-draw with the light that runs around the ring until it stops on
// each prize, the two draw counters, the skip toggle and the odds button.
//
// A draw is paid, drawn, granted and taken from the stocks in one step at
// its start (GachaManager::PayAndDraw); the light and the stock badges only
// show it afterwards, from the machine's own copy of the stocks, so a screen
// closed mid-animation leaves wallet, tickets and stocks in step.
#include <array>
#include <string_view>
#include <vector>

#include "data/managers/gacha_manager.h"
#include "data/tables/reward_tables.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace engine {
class GameObject;
class RectTransform;
namespace fx {
class ParticleEffect;
}
namespace ui {
class Image;
class Toggle;
}  // namespace ui
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;
struct GachaPrizePoolData;

namespace UI::UIGacha {

// One prize slot of the ring.
class UIGachaRewardItem : public engine::Component {
 public:
  const GachaPrizePoolData* gachaPrizePoolData = nullptr;
  const RewardData* rewardData = nullptr;

  MyButton* Bg = nullptr;
  engine::ui::Image* Icon = nullptr;
  MyText* CountText = nullptr;
  engine::GameObject* LimitContainer = nullptr;
  MyText* LimitCountText = nullptr;
  engine::GameObject* Light = nullptr;
  engine::fx::ParticleEffect* ParticleSystem = nullptr;

  // Shows the row with its stored stock, or with the stock given.
  void SetData(const GachaPrizePoolData& row);
  void SetData(const GachaPrizePoolData& row, int shownStock);
  void EnableLight(bool on);
  bool LightOn() const;
  void DoSelectAnimation();
  void OnBgClick();

 protected:
  void OnDestroy() override;

 private:
  engine::ui::Image* frame();
  engine::ui::Image* _frame = nullptr;
};

class DrawMachine : public engine::Component {
 public:
  static constexpr float kStepRun = 0.5f;
  static constexpr float kStepPause = 0.2f;
  static constexpr std::string_view kDrawSound = "YX_dingding";
  static constexpr std::string_view kStopSound = "YX_Reward";

  engine::ui::Toggle* SkipAnimationTogle = nullptr;
  MyButton* RareContainer = nullptr;
  MyText* Des2Text = nullptr;
  MyText* Des3Text = nullptr;
  engine::RectTransform* ItemContainer = nullptr;
  engine::RectTransform* MovePosition = nullptr;

  // The slots, from ItemContainer's children in sibling order.
  const std::vector<UIGachaRewardItem*>& Items();

  void SetData();
  void SetDrawText();
  void DoAnimation();
  void DoOneDraw();
  void DoTenDraw();
  bool SkipAnimation() const;
  void OnToggleChanged(bool on);
  // The screen closes: what a draw cut short still owes the save is done.
  void OnScreenClosed();

  // What the light and the badges show (for the screen's tests): the lit
  // slot (-1 before the first run), the slots the light has walked since the
  // current draw started, and the stock a badge shows.
  int LitSlot() const { return _lastIndex; }
  int LightSteps() const { return steps_; }
  int ShownStock(int slot) const { return shown_.at(static_cast<std::size_t>(slot)); }
  // A draw started and its reward pop-up not yet closed; its light still running.
  bool Drawing() const { return drawing_; }
  bool Animating() const { return drawing_ && !rewardsShown_; }
  // The slots of the last draw, in draw order.
  const std::vector<int>& Drawn() const { return drawn_; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // Pays and draws; false (and the mask taken away) when the draw is refused.
  bool Begin(int times);
  // One light run from the lit slot to `end` (a value past the slot count laps the ring).
  engine::Tween LightRun(int end, float seconds);
  // A light run's value: the slots walked are counted, the slot it reaches lit.
  void SetLight(int value);
  void LightSlot(int value);
  void ShowTaken(int slot);
  // The reward pop-up of the draw, and what its closing does.
  void ShowRewards(std::vector<RewardData> list, int lightToStop);
  static void AfterRewards(engine::Weak<DrawMachine> machine, bool grand, int lightToStop);

  std::vector<UIGachaRewardItem*> _items;
  bool itemsBuilt_ = false;
  // The stock each badge shows, behind the stored stock while a draw animates.
  std::array<int, GachaManager::kRingSize> shown_{};
  std::vector<int> drawn_;
  int _lastIndex = -1;
  int light_ = 0;
  int steps_ = 0;
  bool drawing_ = false;
  bool rewardsShown_ = false;
  // The draw hit the fifteenth prize and the new period has not started yet.
  bool grandPending_ = false;
};

}  // namespace UI::UIGacha
}  // namespace Ostrel
