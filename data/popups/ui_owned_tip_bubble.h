#pragma once
// The item bubble of a reward: its cell, name, owned amount and description,
// placed above the tapped point; a tap anywhere hides it.
#include <string_view>

#include "core/tips/ui_tip_bubble.h"
#include "data/tables/reward_tables.h"

namespace engine {
class RectTransform;
}

namespace Ostrel {

class MyText;
class UIFullScreenPanel;
class UIRewardItem;

class UIOwnedTipBubbleData : public UIPanelData {
 public:
  ::Ostrel::RewardData RewardData;
};

class UIOwnedTipBubble : public UITipBubble {
 public:
  static constexpr std::string_view Name = "UIOwnedTipBubble";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  engine::RectTransform* Item = nullptr;
  MyText* ItemName = nullptr;
  MyText* OwnedText = nullptr;
  MyText* ItemDes = nullptr;
  UIRewardItem* RewardItem = nullptr;
  UIFullScreenPanel* ClickMask = nullptr;
  engine::RectTransform* Tail = nullptr;
  engine::RectTransform* Bg = nullptr;
  engine::RectTransform* Background = nullptr;
  engine::RectTransform* ItemContainer = nullptr;

  static UIOwnedTipBubble* ToShowByWorldPoint(float x, float y, const RewardData& reward,
                                              engine::RectTransform* clickRt = nullptr);
  static UIOwnedTipBubble* ToShowByScreenPoint(float x, float y, const RewardData& reward,
                                               engine::RectTransform* clickRt = nullptr);
  // At the rectangle's world position.
  static UIOwnedTipBubble* ToShow(engine::RectTransform* rect, const RewardData& reward,
                                  engine::RectTransform* clickRt = nullptr);
  static void ToHide();

  const RewardData& Reward() const { return reward_; }

  void OnInit(const UIPanelDataPtr& data) override;
  void OnHide() override;
  void OnClose() override;

 private:
  // Opens or shows the bubble and fills it; the caller positions it.
  static UIOwnedTipBubble* Prepare(const RewardData& reward, engine::RectTransform* clickRt);
  void Fill(const RewardData& reward);
  RewardData reward_;
};

}  // namespace Ostrel
