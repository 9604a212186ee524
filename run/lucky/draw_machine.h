#pragma once
// The big-luck draw reel: three cards that scroll down through a window,
// slow along a designer curve and settle one card in the middle slot, which
// always shows the pull's result. Each pull's result is drawn when the visit
// starts (or given); the reel reports the start and the settled result of a
// pull on the bus. Its spin button locks while the reel runs.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/tween/animation_curve.h"
#include "engine/tween/tween.h"

namespace engine {
class RectTransform;
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class LuckyCounterAccess;
class MyButton;
class UINode;
class MyText;

namespace UI::UILuckyCounter {

// Card types: what a pull shows.
inline constexpr int kAngelCard = 0, kDemonCard = 1, kEmptyCard = 2, kCardTypes = 3;

class LuckyRewardCard : public engine::Component {
 public:
  // The card's own colour per type (the art's card frames).
  std::array<engine::Color, kCardTypes> frame{};
  // One face per type, in type order.
  std::vector<engine::GameObject*> _items;
  engine::RectTransform* IconRt = nullptr;
  engine::GameObject* AngelPanel = nullptr;
  engine::GameObject* DemonlPanel = nullptr;
  engine::GameObject* NullPanel = nullptr;

  // Shows type t (a type outside 0..2 shows the empty card).
  void ChangeType(int t);
  int Type() const { return type_; }

 private:
  int type_ = kEmptyCard;
};

class SpinButton : public engine::Component {
 public:
  bool _isLocked = false;
  int _pointCount = 0;
  ::Ostrel::MyButton* Button = nullptr;
  MyText* Text = nullptr;
  MyText* PointText = nullptr;
  engine::ui::Image* BlackMask = nullptr;

  static constexpr float kRestY = 96, kPressedY = 86;

  // The button's parts on node (a holder the button sits in).
  static SpinButton* BuildInto(UINode& node);

  void Init();
  // The action runs on a tap while the button is not locked, after DoSpin.
  void AddClickEvent(std::function<void()> action);
  void DoSpin();
  void DoDefault();
  void DoHide();
  void DoShow();
  void ClearAnimation();
  bool IsLocked() const { return _isLocked; }

 protected:
  void OnDestroy() override;
};

class DrawMachine : public engine::Component {
 public:
  static constexpr std::string_view LOC_KEY_UNLOCK_TEXT = "XX次大吉后解锁YY";
  static constexpr std::string_view LOC_KEY_REMAINING_TEXT = "剩余XX次转动次数";
  // The settled places of the cards, lowest first, one slot (249) apart.
  static constexpr std::array<float, 3> kSlots = {-261, -12, 237};
  static constexpr float kSettleSeconds = 0.2f;
  static constexpr float kMinSpinSeconds = 1, kMaxSpinSeconds = 1.5f;
  // The reel moves at least this fast, so a curve that drops to 0 cannot stall it.
  static constexpr float kMinSpeed = 60;
  // And at most one card height a frame, so the cards wrap one after another after a hitch.
  static constexpr float kMaxStep = 200;

  // The reel's parts on node: the body, the window with its three cards, the texts.
  static DrawMachine* BuildInto(UINode& node);

  int drawCount = 5;
  float outTopY = 356;
  float outBottomY = -391;
  float baseSpeed = 1000;
  engine::AnimationCurve beginSpeedCurve;
  int drawIndex = 0;
  std::shared_ptr<LuckyCounterAccess> counterButton;
  std::optional<std::vector<int>> _drawResult;

  engine::RectTransform* Machine = nullptr;
  engine::RectTransform* Mask = nullptr;
  MyText* RemainingCountText = nullptr;
  MyText* UnlockText = nullptr;

  // One full turn of the reel.
  float Distance() const { return outTopY - outBottomY; }
  // The cards under Mask, collected on first use.
  const std::vector<LuckyRewardCard*>& Cards();

  void Init(int count, std::shared_ptr<LuckyCounterAccess> button);
  void Init(std::vector<int> results, std::shared_ptr<LuckyCounterAccess> button);
  void InitializeButtonAndSettings(std::shared_ptr<LuckyCounterAccess> button);
  void SetDrawCount(int n);
  void SetDrawResult(std::vector<int> results);
  void InitUnlockText();
  void SetUnlockText();
  void SetRemainingText();
  void ClearRemainingText();
  void RandomSetItems();
  const std::vector<int>& RandomSetDrawResult();
  // Starts a pull (a running one is stopped first). Nothing happens once
  // every pull of the visit is done.
  void Draw();
  void DoStartAnimation();
  void ClearAnimation();

  // Pulls left in this visit.
  int RemainingDraws() const;
  // From the start of a pull until its result is reported.
  bool IsDrawing() const { return drawing_; }
  // The reel still scrolls (the settle not begun).
  bool IsSpinning() const { return spinning_; }

 protected:
  void OnDestroy() override;

 private:
  engine::Routine DoDraw();
  void Settle();
  void SettleEnd();
  void StopShake();
  void SetRemaining(int n);
  void PlaceSettled();

  std::vector<LuckyRewardCard*> cards_;
  bool cardsCollected_ = false;
  bool drawing_ = false;
  bool spinning_ = false;
  std::vector<LuckyRewardCard*> settled_;
  float settleOffset_ = 0;
  engine::RoutineHandle _drawRoutine;
  engine::Tween shake_;
  engine::Vec2 machineRest_{};
};

}  // namespace UI::UILuckyCounter
}  // namespace Ostrel
