#pragma once
// The travel screen: energy buys a fast-forward trip through the first
// chapter's days while the hero walks across a chapter's background. A
// feed of day cards tells the days (lucky days, stories, fights and
// adventures, with their coins and the odd treasure mini-game); a reward
// multiple raises the energy cost and every reward alike. Rewards reach the
// wallet as they come; the settlement shows the trip's merged list at the
// end and comes back here when closed. It also leads to the idle income.
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "core/ui/ui_base.h"
#include "data/tables/reward_tables.h"
#include "engine/routine/routine.h"

namespace engine {
class RectTransform;
namespace gfx {
struct Sprite;
}
namespace ui {
class Graphic;
class Image;
}  // namespace ui
}  // namespace engine

namespace Ostrel {

class BgMoveControl;
class LocalizationText;
class MyButton;
class MyText;
class UILevelEventInfo;
class UIPlayerItem;
struct LevelData;

class UITravelData : public UIPanelData {};

class UITravel : public UIBaseOf<UITravelData> {
 public:
  static constexpr std::string_view Name = "UITravel";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  // The multiples in order, and the energy one unit of multiple costs.
  static constexpr std::array<int, 5> kMultiples{1, 2, 5, 10, 20};
  static constexpr int kEnergyPerMultiple = 5;
  // What the settlement is told of a trip's days.
  static constexpr int kTripDays = 60;
  // The start button's face: at rest, and pressed while a trip runs.
  static constexpr float kFaceRestY = 12.5f;
  static constexpr float kFacePressedY = 2.5f;

  int multiple = 1;
  // The chapter whose theme is the background and whose first story opens the trip.
  LevelData* _levelData = nullptr;
  // The trip's rewards merged by kind; there from the start, made anew at
  // each trip start.
  std::vector<std::shared_ptr<RewardData>> _rewardDatas;
  std::vector<UILevelEventInfo*> _items;
  bool _isDoing = false;
  int _luckyWheelTimes = 0;
  int _digTimes = 0;
  // False while a coin reward flies to the gold counter.
  bool _canNext = true;
  // The bubble's sprites: entry 1 at multiple 20, entry 0 otherwise.
  std::array<const engine::gfx::Sprite*, 2> SpRewardBg{};

  UIPlayerItem* PlayerItem = nullptr;
  engine::ui::Graphic* Mask = nullptr;
  engine::RectTransform* Bg = nullptr;
  ::Ostrel::BgMoveControl* BgMoveControl = nullptr;
  MyText* txtGold = nullptr;
  MyButton* btnIdleIncome = nullptr;
  engine::GameObject* RedPoint = nullptr;
  engine::RectTransform* EventInfos = nullptr;
  engine::RectTransform* InfoContent = nullptr;
  engine::RectTransform* txtTips = nullptr;
  engine::RectTransform* Bottom = nullptr;
  MyButton* btnBack = nullptr;
  MyButton* btnStart = nullptr;
  engine::RectTransform* Click = nullptr;
  LocalizationText* txtStart = nullptr;
  MyText* txtPoint = nullptr;
  MyText* txtEnergy = nullptr;
  engine::GameObject* Doing = nullptr;
  MyButton* btnReduce = nullptr;
  MyButton* btnAdd = nullptr;
  MyText* txtRewardDes = nullptr;
  engine::ui::Image* imgAllReward = nullptr;
  MyText* txtRewardMultiple = nullptr;

  // The trip's coins: the first coins entry of the merged list, 0 without one.
  int Coin() const;
  // The energy a trip costs at the current multiple.
  int Cost() const { return kEnergyPerMultiple * multiple; }

  void OnInit(const UIPanelDataPtr& data) override;
  void OnOpen(const UIPanelDataPtr& data) override;
  void OnClose() override;
  std::span<const EventID> HandledEvents() const override;
  // A trip plays to its end: the device's back does not cut it short.
  bool ClosesOnBack() const override { return !_isDoing; }

  void RefreshEnergy(bool needShowReward);
  void OnAddClick();
  void OnReduceClick();
  void OnStartClick();
  void OnBackClick();
  void OnIdleIncomeClick();
  // The cards' reward callback: grants at once, then shows and merges it
  // (type 0 lucky coins, 1 lucky treasure, 2 dug treasure, 3 fight).
  void AddReward(std::shared_ptr<RewardData> data, int type);
  // The cards' lucky callback: counts the mini-games started.
  void LuckyEvent(int lucky, int dig);

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  engine::Routine Trip();
  engine::Routine AddRewardRoutine(std::shared_ptr<RewardData> data, int type);
  // A pooled card under the feed at scale 0, kept in _items.
  UILevelEventInfo* NewCard();
  // Brings the newest card to the foot of the feed; then runs done.
  void ScrollFeed(std::function<void()> done = {});
  void PopRewardBubble();
  void ChooseLevelData();
  void EndTrip();
  void RecycleCards();

  int addListener_ = 0, reduceListener_ = 0, startListener_ = 0, backListener_ = 0, idleListener_ = 0;
  engine::RoutineHandle trip_;
};

}  // namespace Ostrel
