#pragma once
// The lucky treasure: a three-reel coin machine with one spin. The first two
// reels stop on the same tier, the third on a tier of its own; a match pays
// three times the second reel's amount. The amount is shown in the reward
// pop-up and handed to the opener at close: the panel grants nothing itself.
// With no press the spin starts after two seconds of real time.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui/ui_base.h"
#include "data/tables/reward_tables.h"
#include "engine/tween/animation_curve.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

namespace engine {
class RectTransform;
namespace gfx {
struct Sprite;
}
namespace ui {
class Image;
}
namespace fx {
class ParticleEffect;
}
}  // namespace engine

namespace Ostrel {

class CharacterBase;
class MyButton;
class MyText;

namespace UI::UIAdvLuckyTreasure {

// One coin face of a reel. It scrolls down while run is set and wraps from
// bottom to top, calling its wrap actions at each wrap.
class ScrollItem : public engine::Component {
 public:
  std::array<const engine::gfx::Sprite*, 3> goldSprites{};
  float speed = 1.2f;
  float top = 0;
  float bottom = 0;
  bool run = false;
  float _girth = 0;
  engine::ui::Image* image = nullptr;

  void AddOverBottomAction(std::function<void()> action) { _onOverBottomAction.push_back(std::move(action)); }
  void ClearOverBottomActions() { _onOverBottomAction.clear(); }
  std::size_t OverBottomActionCount() const { return _onOverBottomAction.size(); }
  void ShowTier(int tier);
  float AnchoredY() const;
  void SetAnchoredY(float y);
  // One step of the scroll loop, dt seconds of scaled time.
  void Step(float dt);

 protected:
  void Start() override;
  void Update() override;

 private:
  void Wrap();
  std::vector<std::function<void()>> _onOverBottomAction;
  bool started_ = false;
};

// One reel: two faces, the second of which shows in the window at rest.
class ScrollItemBar : public engine::Component {
 public:
  std::array<ScrollItem*, 2> scrollItems{};

  float Speed() const;
  void SetSpeed(float value);
  float Length() const;
  void Run();
  void Stop();
};

// The spin button: pressed once, it dips and shows the busy dots.
class SpinButton : public engine::Component {
 public:
  MyButton* ButtonBody = nullptr;
  MyText* LoadingText = nullptr;
  engine::ui::Image* BlackMask = nullptr;
  bool _hasClick = false;

  // Runs action on a press while the button has not been pressed yet.
  void AddClickEvent(std::function<void()> action);
  // Runs the click actions as a press would.
  void ButtonInvoke();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void PlayPressAnimation();
  std::vector<std::function<void()>> actions_;
};

}  // namespace UI::UIAdvLuckyTreasure

class UIAdvLuckyTreasureData : public UIPanelData {
 public:
  // Called once at close with the gold won (may be empty).
  std::function<void(std::shared_ptr<RewardData>)> CallBack;
};

class UIAdvLuckyTreasure : public UIBaseOf<UIAdvLuckyTreasureData> {
 public:
  static constexpr std::string_view Name = "UIAdvLuckyTreasure";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  // Opens the panel at the pop-up layer; result gets the gold at close.
  // False when it could not open.
  static bool Play(std::function<void(std::shared_ptr<RewardData>)> result);

  using ScrollItemBar = UI::UIAdvLuckyTreasure::ScrollItemBar;
  using SpinButtonWidget = UI::UIAdvLuckyTreasure::SpinButton;

  static constexpr int kTiers = 3;
  static constexpr std::string_view kSpinSound = "YX_Slots";

  float speed = 1.2f;
  std::array<ScrollItemBar*, 3> scrollItemBars{};
  bool enableEndAnimationCurve = false;
  engine::AnimationCurve endAnimationCurve;
  double _value = 1000;
  float autoTimeSecond = 2;
  float autoTimeInterval = -1;
  double goldCount = 0;

  engine::RectTransform* TreasureMachine = nullptr;
  MyText* GoldText = nullptr;
  engine::fx::ParticleEffect* StreamerEffect = nullptr;
  engine::RectTransform* TopBar = nullptr;
  SpinButtonWidget* SpinButton = nullptr;
  engine::fx::ParticleEffect* LuckyTreasureEffect = nullptr;
  engine::fx::ParticleEffect* LuckyTreasureExplode = nullptr;

  float Speed() const { return speed; }
  void SetSpeed(float value);

  // The tiers drawn by the spin (-1 before it).
  int Begin() const { return begin_; }
  int End() const { return end_; }
  bool Spun() const { return begin_ >= 0; }

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
  // The machine plays to its end: the back button does not close it.
  bool ClosesOnBack() const override { return false; }

  void SetGoldText(double value);
  // The amount the gold text shows (after its last "+").
  double GoldTextAmount() const;
  void PlayChangeTextAnimation(double target);

 private:
  void Init();
  engine::Routine AutoSpin();
  void Spin();
  void AddEnd(ScrollItemBar* bar, float waitBegin, int tier, float waitEnd, std::function<void()> done);
  void ItemBarToBack(ScrollItemBar* bar, std::function<void()> done);
  void OnReel0Rest();
  void OnReel1Rest();
  void OnReel2Rest();
  void OpenReward(double amount, bool setOnStart);

  int begin_ = -1;
  int end_ = -1;
  engine::RoutineHandle auto_;
};

}  // namespace Ostrel
