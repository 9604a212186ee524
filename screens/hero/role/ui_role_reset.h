#pragma once
// The hero reset pop-up: the hero back to level 1 and every level's
// 冒险者流沙 paid back. The pop-up shows the refund; the hero's record grants
// it (with the reward pop-up) when the player confirms.
#include <functional>
#include <string_view>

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
class UIRewardItem;
struct TravelerData;

class UIRoleResetData : public UIPanelData {
 public:
  Ostrel::TravelerData* TravelerData = nullptr;
  // Run when the pop-up closes, reset or not.
  std::function<void()> OnClose;
};

class UIRoleReset : public UIBaseOf<UIRoleResetData> {
 public:
  static constexpr std::string_view Name = "UIRoleReset";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  // The sand paid for every level from 1 up to the hero's level.
  static int Refund(const TravelerData& hero);

  RewardData rewardData;
  engine::ui::Image* Mask = nullptr;
  engine::RectTransform* Background = nullptr;
  MyButton* CloseButton = nullptr;
  engine::ui::Image* HeroFrame = nullptr;
  engine::ui::Image* HeroIcon = nullptr;
  MyText* LevelText = nullptr;
  UIRewardItem* RewardItem = nullptr;
  MyButton* ResetButton = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
  void Init();
  void OnRestClick();

 private:
  int closeListener_ = 0;
  int resetListener_ = 0;
};

}  // namespace Ostrel
