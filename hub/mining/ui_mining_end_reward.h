#pragma once
// The chest of a mine level, opened: a chest figure at its starting stage and
// four bars of three rewards. Each of four taps on the chest rolls for the
// current stage; a win fills the next bar (and, after the first, raises the
// stage), a loss marks it lost. A fifth tap shows what was won and closes the
// pop-up. Rewards are granted as they are rolled.
#include <array>
#include <functional>
#include <memory>
#include <string_view>

#include "core/ui/ui_base.h"
#include "data/tables/reward_tables.h"
#include "engine/ui/ui_behaviour.h"
#include "hub/mining/mining_play.h"

namespace engine {
class RectTransform;
namespace anim {
class SkeletonFigure;
}
namespace fx {
class ParticleEffect;
}
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;

namespace UI::UIMiningEndReward {

// One reward cell of a bar: untried (0), lost (1) or revealed (2).
class EndRewardItem : public engine::Component {
 public:
  engine::ui::Image* Bg = nullptr;
  engine::ui::Image* RewardIcon = nullptr;
  MyText* CountText = nullptr;
  // The reward's name: the placeholder icons do not say it.
  MyText* NameText = nullptr;
  engine::fx::ParticleEffect* Effect = nullptr;
  MyButton* Button = nullptr;
  engine::RectTransform* Rt = nullptr;
  int stage = 0;
  RewardData rewardData;

  void SetData(const RewardData& reward);
  void ChangeState(int s);
  void DoScale();
  void OnClick();

 protected:
  void OnDestroy() override;
};

// The mark at the head of a bar: untried, lost or won.
class EndRewardToggle : public engine::Component {
 public:
  engine::ui::Image* Self = nullptr;
  engine::ui::Image* SelectIcon = nullptr;
  MyText* SelectText = nullptr;
  int stage = 0;

  void ChangeStage(int s);
  void DoScale();

 protected:
  void OnDestroy() override;
};

class EndRewardBar : public engine::Component {
 public:
  std::array<EndRewardItem*, 3> items{};
  EndRewardToggle* toggle = nullptr;
  // 0 untried, 1 lost, 2 won.
  int stage = 0;

  void ChangeStage(int s);
  void DoStartAnimation();

 protected:
  void OnDestroy() override;
};

}  // namespace UI::UIMiningEndReward

class UIMiningEndRewardData : public UIPanelData {
 public:
  // The starting stage: 0 small chest, 1 middle, 2 big.
  int Stage = 0;
};

class UIMiningEndReward : public UIBaseOf<UIMiningEndRewardData> {
 public:
  static constexpr std::string_view Name = "UIMiningEndReward";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr std::string_view kPrefix = "mianju";
  static constexpr float kFingerDelay = 5;

  using EndRewardBar = UI::UIMiningEndReward::EndRewardBar;
  std::array<EndRewardBar*, MiningChestRolls::kRolls> endRewardBars{};
  MyButton* FigureButton = nullptr;
  engine::ui::Image* Mask = nullptr;
  engine::RectTransform* Background = nullptr;
  engine::anim::SkeletonFigure* Figure = nullptr;
  engine::GameObject* FingerHint = nullptr;
  engine::GameObject* NoClickPanel = nullptr;
  MyText* StageText = nullptr;

  // The rolls of this opening (index, stage, _isFirst and rewardList).
  const MiningChestRolls& Rolls() const { return *rolls_; }

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
  void OnFigureClick();
  // Type 0 idle, 1 a roll without a raise, 2 a raise, at stage s.
  void PlayAnimation(int type, int s);

 private:
  void InitStage();
  void InitRewardBars();
  void InitToPlayStartAnimation();
  void ShowFingerLater();
  void ShowStage();
  std::unique_ptr<MiningChestRolls> rolls_;
};

}  // namespace Ostrel
