#pragma once
// The seven-day login reward: the home screen's button opens it at the pop-up layer with no
// data. A titled card that closes; a stand-in until its screen comes.
#include <string_view>

#include "core/ui/ui_base.h"

namespace Ostrel {

class UIDailyRewardData : public UIPanelData {};

class UIDailyReward : public UIBaseOf<UIDailyRewardData> {
 public:
  static constexpr std::string_view Name = "UIDailyReward";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

}  // namespace Ostrel
