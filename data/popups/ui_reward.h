#pragma once
// The popup of rewards just obtained: the cells pop in one after another,
// best quality first; a tap anywhere closes it. It shows only what it is
// given; the ToShowWithGetAllReward forms also grant it.
//
// A request made while a reward popup is open is never lost: it waits and
// opens when the one on show closes (its own open and close callbacks then
// run with it), so every granted reward is shown.
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/ui/ui_base.h"
#include "data/tables/reward_tables.h"
#include "engine/tween/tween.h"

namespace engine {
class RectTransform;
namespace ui {
class Graphic;
}
}  // namespace engine

namespace Ostrel {

class UIFullScreenPanel;
class UIRewardItem;

using RewardListPtr = std::shared_ptr<std::vector<RewardData>>;

class UIRewardData : public UIPanelData {
 public:
  // The caller's own list: the popup sorts it in place.
  RewardListPtr RewardList;
  std::function<void()> StartEvent;
  std::function<void()> CloseEvent;
};

class UIReward : public UIBaseOf<UIRewardData> {
 public:
  static constexpr std::string_view Name = "UIReward";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  static constexpr std::string_view kSound = "YX_Reward";
  static constexpr float kCellPause = 0.016f;
  // Above this many rewards the body grows to hold more rows.
  static constexpr std::size_t kRowLength = 4;

  engine::ui::Graphic* Mask = nullptr;
  UIFullScreenPanel* ClickMask = nullptr;
  engine::RectTransform* Background = nullptr;
  engine::RectTransform* BackgroundImage = nullptr;
  engine::RectTransform* TopBar = nullptr;
  engine::RectTransform* ScrollView = nullptr;
  engine::RectTransform* Content = nullptr;

  static UIReward* ToShow(RewardListPtr list, std::function<void()> startEvent = {},
                          std::function<void()> closeEvent = {});
  static UIReward* ToShow(std::vector<RewardData> list, std::function<void()> startEvent = {},
                          std::function<void()> closeEvent = {});
  static UIReward* ToShow(const RewardData& reward, std::function<void()> startEvent = {},
                          std::function<void()> closeEvent = {});
  static UIReward* ToShowWithGetAllReward(RewardListPtr list, std::function<void()> startEvent = {},
                                          std::function<void()> closeEvent = {});
  static UIReward* ToShowWithGetAllReward(std::vector<RewardData> list, std::function<void()> startEvent = {},
                                          std::function<void()> closeEvent = {});
  static UIReward* ToShowWithGetAllReward(const RewardData& reward, std::function<void()> startEvent = {},
                                          std::function<void()> closeEvent = {});

  // Requests waiting for this popup to close, oldest first.
  std::size_t PendingCount() const { return pending_.size(); }
  // The cells on show.
  std::vector<UIRewardItem*> Cells() const;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;

 private:
  static UIReward* Open(std::shared_ptr<UIRewardData> record, std::deque<std::shared_ptr<UIRewardData>> pending);
  void Grow();
  void CloseByClick();

  std::deque<std::shared_ptr<UIRewardData>> pending_;
};

}  // namespace Ostrel
