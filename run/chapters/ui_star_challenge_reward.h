#pragma once
// The star milestones: one per chapter, at 3, 6, 9, ... stars collected in
// all, each paying 500 diamonds once. The rows are pooled and built one a
// frame once the pop-in has begun; the list scrolls once it has ended.
#include <string>
#include <string_view>

#include "core/pool/pool_obj.h"
#include "core/ui/pooled_list.h"
#include "core/ui/ui_base.h"

namespace engine::ui {
class Graphic;
class ScrollRect;
}  // namespace engine::ui

namespace Ostrel {

class MyButton;
class MyText;

class UIStarChallengeRewardItem : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIStarChallengeRewardItem";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr int kDiamonds = 500;
  static constexpr float kHeight = 170;

  MyText* txtCount = nullptr;
  MyButton* objClaim = nullptr;
  engine::GameObject* objGet = nullptr;
  int TargetCount = 0;

  // The milestone of that many stars has been paid ("HasGetStarChallengeReward" + count).
  static std::string HasGetKey(int count) { return "HasGetStarChallengeReward" + std::to_string(count); }
  bool HasGet() const;
  void SetHasGet(bool value);

  void Init(int count);
  // Pays the milestone once it is reached and not yet paid; nothing otherwise.
  void OnClaimClick();
};

class UIStarChallengeRewardData : public UIPanelData {};

class UIStarChallengeReward : public UIBaseOf<UIStarChallengeRewardData> {
 public:
  static constexpr std::string_view Name = "UIStarChallengeReward";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  // The milestone rows, one a frame on every opening, back to their pool on close.
  PooledList<UIStarChallengeRewardItem>* _items = nullptr;
  engine::ui::Graphic* Mask = nullptr;
  engine::RectTransform* Bg = nullptr;
  MyButton* btnClose = nullptr;
  engine::ui::ScrollRect* RewardView = nullptr;
  engine::RectTransform* Content = nullptr;

  void OnOpen(const UIPanelDataPtr& data) override;
  void OnClose() override;

  bool IsCreated() const { return !_items || !_items->IsBuilding(); }
};

}  // namespace Ostrel
