#pragma once
// The idle-income pop-up: the time since the last claim (capped by the idle
// time attribute), the chapter's coin and diamond rates, and the five amounts
// accrued so far, redrawn every second. The claim pays what has accrued at
// the moment of the tap and restarts the clock. The travel screen's
// idle-income button opens it at the pop-up layer with no data.
#include <array>
#include <string_view>
#include <vector>

#include "core/ui/ui_base.h"
#include "data/tables/reward_tables.h"
#include "engine/routine/routine.h"

namespace engine {
class RectTransform;
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;
class UIRewardItem;

class UIIdleRewardData : public UIPanelData {};

class UIIdleReward : public UIBaseOf<UIIdleRewardData> {
 public:
  static constexpr std::string_view Name = "UIIdleReward";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  static constexpr engine::Color kFullColor{255 / 255.f, 53 / 255.f, 46 / 255.f, 1};
  static constexpr engine::Color kGrowingColor{0, 165 / 255.f, 30 / 255.f, 1};

  // Pet eggs, equipment stones, equipment drawings.
  std::array<UIRewardItem*, 3> RewardItems{};
  IdleIncomeData _data;
  // Coins, diamonds, pet eggs, stones, drawings, each with its amount.
  std::vector<RewardData> Rewards;
  engine::ui::Image* Mask = nullptr;
  engine::RectTransform* Bg = nullptr;
  MyButton* btnClose = nullptr;
  MyText* txtTime = nullptr;
  MyText* txtCoinSpeed = nullptr;
  MyText* txtCoin = nullptr;
  MyText* txtDiamondSpeed = nullptr;
  MyText* txtDiamond = nullptr;
  MyButton* btnClaim = nullptr;
  engine::GameObject* RedPoint = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnOpen(const UIPanelDataPtr& data) override;
  void OnClose() override;

  void Refresh();
  void OnClaimClick();
  void SetReward(RewardID id, int count);
  RewardData* GetReward(RewardID id);

 private:
  // Amounts of every reward for idle seconds s.
  void FillAmounts(int seconds);
  engine::Routine RefreshRewards();
  std::vector<RewardID> rewardIds_;
  engine::RoutineHandle loop_;
  int closeListener_ = 0;
  int claimListener_ = 0;
};

}  // namespace Ostrel
