/*
 * Fills in the coin offer on the shared shortfall card; the text and the reward both come from the
 * one amount ReckonAmount stores.
 */
#include "hub/popups/ui_get_coin_by_ads.h"

#include <charconv>

#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "data/data_manager.h"
#include "data/tables/reward_tables.h"

namespace Ostrel {

engine::GameObject* UIGetCoinByAds::BuildTemplate(engine::GameObject* parent) {
  return BuildCard<UIGetCoinByAds>(parent, LocKey("看广告获得金币"), "Icon_reward_1");
}

void UIGetCoinByAds::ReckonAmount() {
  DataManager* data = GameEntry::Data();
  Coin = data ? data->GetCoinValue(CoinID::金币广告) : 0;
}

// The shortest text that reads back as the same value: "3750", "3752.5".
std::string UIGetCoinByAds::AmountText() const {
  char text[32];
  // The shortest form of a double fits in 32 characters. No terminator is written, so the string
  // is cut at the returned end.
  const auto end = std::to_chars(text, text + sizeof text, Coin).ptr;
  return std::string(text, end);
}

RewardData UIGetCoinByAds::Reward() const { return RewardData(RewardID::金币, static_cast<int>(Coin)); }

}  // namespace Ostrel
