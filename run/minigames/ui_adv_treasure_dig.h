#pragma once
// The treasure dig: a board of face-down cards hiding small treasures, big
// treasures and gold. Each kind has a bar of slots; every card turned lights
// the next slot of its kind, and the first bar with every slot lit wins its
// prize, shown in the reward pop-up and handed to the opener at close (the
// panel grants nothing itself). Outside a run the board plays itself.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui/ui_base.h"
#include "data/tables/reward_tables.h"
#include "engine/core/math.h"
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

namespace UI::UIAdvTreasureDig {

enum class EFlopItemType : int { SmallTreasure = 0, BigTreasure = 1, Gold = 2 };
inline constexpr int kFlopItemTypeCount = 3;

// One card of the board.
class FlopItem : public engine::Component {
 public:
  const engine::gfx::Sprite* flopSprite = nullptr;
  std::array<const engine::gfx::Sprite*, kFlopItemTypeCount> iconSpriteArray{};
  engine::ui::Image* BackContainer = nullptr;
  engine::ui::Image* Icon = nullptr;
  engine::fx::ParticleEffect* P1 = nullptr;
  // The shimmer over the card (its flowing light and light ring).
  engine::ui::Image* Shine = nullptr;
  MyButton* button = nullptr;
  EFlopItemType _flopItemType = EFlopItemType::SmallTreasure;
  bool _isClick = false;
  bool _isFlop = false;

  EFlopItemType Type() const { return _flopItemType; }
  bool Turned() const { return _isFlop; }
  void ChangeType(EFlopItemType type);
  // Adds an action that runs on the card's first tap only.
  void AddClickEvent(std::function<void()> action);
  // Sets the action run once at the end of the turn.
  void AddOnFlopEvent(std::function<void()> action);
  void ButtonInvoke();
  void PlayFlopAnimation();
  void PlayFlowLightAnimation();
  void PlayLightRingAnimation();
  void PlayIconScaleAnimation(float prevScale, float nextScale, float prevDuration, float nextDuration);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Tap();
  std::vector<std::function<void()>> clicks_;
  std::function<void()> _action;
};

// One slot of a bar.
class RewardItem : public engine::Component {
 public:
  engine::ui::Image* GoldIcon = nullptr;
  engine::fx::ParticleEffect* P1 = nullptr;
  engine::ui::Image* image = nullptr;
  void PlaySelectAnimation();
};

// One kind's bar of slots.
class RewardBar : public engine::Component {
 public:
  using CompleteAction = std::function<void(RewardBar&, const std::vector<FlopItem*>&)>;

  std::vector<RewardItem*> items;
  EFlopItemType flopItemType = EFlopItemType::SmallTreasure;
  int _index = 0;
  int used = 0;
  std::vector<FlopItem*> _inEnableFlopItems;
  engine::ui::Image* RewardBarBackground = nullptr;
  MyText* ValueText = nullptr;
  engine::fx::ParticleEffect* ParticleEffect = nullptr;

  int SlotCount() const { return static_cast<int>(items.size()); }
  void AddProgression(FlopItem* card);
  void DoCompleteCallBack();
  void OnCompleteCallBack(CompleteAction action) { _action.push_back(std::move(action)); }
  void PlayCompleteAnimation(std::function<void()> callback);
  void SetRewardBarText(const std::string& text);
  void SetFontColor(engine::Color color);

 private:
  std::vector<CompleteAction> _action;
};

}  // namespace UI::UIAdvTreasureDig

class UIAdvTreasureDigData : public UIPanelData {
 public:
  // Called once at close with the gold won (may be empty).
  std::function<void(std::shared_ptr<RewardData>)> CallBack;
};

class UIAdvTreasureDig : public UIBaseOf<UIAdvTreasureDigData> {
 public:
  static constexpr std::string_view Name = "UIAdvTreasureDig";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  // Opens the panel at the pop-up layer; result gets the gold at close.
  // False when it could not open.
  static bool Play(std::function<void(std::shared_ptr<RewardData>)> result);

  using FlopItem = UI::UIAdvTreasureDig::FlopItem;
  using RewardBar = UI::UIAdvTreasureDig::RewardBar;
  using EFlopItemType = UI::UIAdvTreasureDig::EFlopItemType;

  // The board's layout: 4 x 4 cards; slots per bar by kind.
  static constexpr int kColumns = 4;
  static constexpr int kCards = 16;
  static constexpr std::array<int, 3> kSlots = {5, 3, 3};

  int goldCount = 3;
  int bigTreasureCount = 4;
  std::vector<FlopItem*> flopItems;
  std::array<RewardBar*, 3> rewardBars{};
  float autoTimeSecond = 2;
  float autoFlotTime = 0.5f;
  float autoTimeInterval = -1;
  std::array<int, 3> rewardArrays{};
  double goldValue = 0;
  bool _isAuto = false;
  double _targetAutoTime = 0;
  bool _inRun = false;

  engine::GameObject* ClickMask = nullptr;

  // Cards of a kind on the board.
  int CountOf(EFlopItemType type) const;
  // The kind whose bar completed (-1 while none has).
  int WonKind() const { return won_; }

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
  bool ClosesOnBack() const override { return false; }

 private:
  void Init();
  void OnCardTap(FlopItem* card);
  void OnCardTurned(FlopItem* card);
  void OnBarComplete(RewardBar& bar, const std::vector<FlopItem*>& cards);
  void Award(int kind);
  engine::Routine AutoPlay();

  int won_ = -1;
  // Set once a bar has every slot lit: no card turns after that.
  bool complete_ = false;
  engine::RoutineHandle auto_;
};

}  // namespace Ostrel
