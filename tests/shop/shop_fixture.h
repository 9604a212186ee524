#pragma once
// The shop's chest screens on the layer's own (see support/panel_fixture.h),
// online (adverts play), with what their tests read: the wallet, the chest
// managers, and the chests counted by the daily and the gacha tasks.
#include <fmt/format.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "data/managers/gacha_manager.h"
#include "data/managers/shop_manager.h"
#include "data/managers/task_manager.h"
#include "data/managers/treasure_chests_manager.h"
#include "engine/device/device.h"
#include "support/panel_fixture.h"

namespace shoptest {

using namespace Ostrel;

// The shop's chest cards.
inline constexpr const char* kChests = "UIRoot/Common/UIShop/Content/Page0/Chests/Viewport/Content/";

inline double Owned(RewardID id) { return GameEntry::Data()->GetRewardData(id)->Count(); }

class ShopFixture : public testsupport::PanelFixture {
 protected:
  void BeforeBoot() override {
    engine::device::SetNetworkReachabilityOverride(engine::device::Reachability::ViaLocalAreaNetwork);
  }
  void TearDown() override {
    engine::device::SetNetworkReachabilityOverride(std::nullopt);
    PanelFixture::TearDown();
  }

  static ShopManager* Shop() { return GameEntry::Shop(); }
  static TreasureChestsManager* Chests() { return GameEntry::TreasureChests(); }
  static DataManager* DM() { return GameEntry::Data(); }
  static std::string Under(const char* base, std::string_view rest) { return fmt::format("{}{}", base, rest); }
  static bool Shown(const std::string& path) {
    engine::GameObject* go = FindWidget(path);
    return go && go->activeInHierarchy();
  }
  // Chests opened today as the daily task counts them (up to its target),
  // and as the gacha event task counts them (no cap).
  static int DailyChestTask() { return GameEntry::Task()->GetCompleteCount(TaskID::开启宝箱); }
  static int GachaChestTask() { return GameEntry::Gacha()->EventRows(GachaEventTaskID::开启宝箱).front()->NowCount(); }
};

}  // namespace shoptest
