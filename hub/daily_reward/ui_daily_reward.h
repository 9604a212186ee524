#pragma once
// The seven-day login reward: seven day cards with their rewards, the day the
// player is on marked and lit, the days claimed marked. Today's card claims
// its rewards; another unclaimed card with a pet opens that pet's preview.
// The first seven login days pay the first-round rewards, every later round
// the later-round ones; claims are kept per round and day. A pop-up over the
// home screen, opened with no data.
#include <array>
#include <string_view>
#include <vector>

#include "core/ui/ui_base.h"
#include "data/tables/reward_tables.h"

namespace engine {
class RectTransform;
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;

// One day's card.
class UIDailyRewardItem : public engine::Component {
 public:
  static constexpr std::size_t kSlots = 2;
  // Lit in a deep blue, so the gold frame and the light texts stand out on it.
  static constexpr engine::Color kOn{0.12f, 0.4f, 0.75f, 1};
  static constexpr engine::Color kOff{0.09f, 0.11f, 0.2f, 1};

  // The card's plate: lit for the current day.
  engine::ui::Image* tlgBg = nullptr;
  engine::GameObject* objSelect = nullptr;
  engine::GameObject* objHasGet = nullptr;
  MyText* txtDay = nullptr;
  std::array<engine::ui::Image*, kSlots> imgFrame{};
  std::array<engine::ui::Image*, kSlots> imgIcon{};
  std::array<MyText*, kSlots> txtCount{};
  std::array<engine::GameObject*, kSlots> slots{};
  const DailyRewardData* Data = nullptr;
  std::vector<RewardData> RewardDatas;
  // The day within the round, 1 to 7; 0 before the first login day.
  int _curDay = 0;
  // The round shown, 0 for the first seven login days.
  int _round = 0;

  void Init(const DailyRewardData& data, std::vector<RewardData> rewardDatas, int curDay, int round);
  void Refresh();
  void OnClick();
  bool HasGet() const;
  void SetHasGet(bool value);
  bool IsToday() const;
};

class UIDailyRewardData : public UIPanelData {};

class UIDailyReward : public UIBaseOf<UIDailyRewardData> {
 public:
  static constexpr std::string_view Name = "UIDailyReward";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  // The round shown, 1 for the first seven login days.
  int Round = 1;
  std::vector<UIDailyRewardItem*> Items;
  engine::ui::Image* Mask = nullptr;
  engine::RectTransform* Bg = nullptr;
  MyButton* btnClose = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnOpen(const UIPanelDataPtr& data) override;
  void OnClose() override;

 private:
  int closeListener_ = 0;
};

}  // namespace Ostrel
