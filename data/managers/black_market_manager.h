#pragma once
// The black market: a fixed catalogue of goods whose stock, amount and
// discount are drawn again at each refill. The daily refill falls on the first
// check after local midnight; an advert buys an early refill of the goods paid
// in coins or diamonds. The second tab is a ladder of levels opened by the
// lifetime count of rewarded adverts (GMShop rows), each selling a few goods
// for one diamond a unit within a daily limit.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/kernel/behaviour_ex.h"
#include "core/singleton.h"
#include "data/tables/live_tables.h"
#include "engine/core/datetime.h"
#include "ids/live_ids.h"

namespace Ostrel {

struct RewardData;

class BlackMarketManager : public Singleton<BlackMarketManager, BehaviourEx> {
 public:
  static constexpr std::string_view PrevName = "BlackMarketManager_";
  // Ways a good is paid (BlackMarketData::Type).
  static constexpr int kPayDiamond = 1;
  static constexpr int kPayCoin = 2;
  static constexpr int kPayAdvert = 3;

  // Every BlackMarketID but None, in value order.
  static const std::vector<BlackMarketID>& BlackMarketIds();

  // ---- Refills
  // The moment of the next daily refill; the first read on a fresh save stores
  // and returns the next midnight.
  engine::DateTime NextReflushTime();
  bool NeedToReflushData();
  // Time left to the next refill as "hh:mm:ss" (whole days are not shown).
  std::string NeedTime();
  void TryToReflushData();
  // Every good refilled, then the next refill moves to the next midnight.
  void ReflushData();
  // The advert refill: only the goods not paid with an advert; the time stays.
  void ReflushItems();
  void UpgradeNextReflushYearAndDay();

  // ---- One good
  // Stock left; the row's Limit while nothing is stored.
  int Item(BlackMarketID id) const;
  void SetItem(BlackMarketID id, int value);
  void UpdateToDayRewardCount(BlackMarketID id);
  void UpdateDisCount(BlackMarketID id);
  // Today's amount and discount (whole percent); drawn and stored when absent.
  int GetTodayRewardCount(BlackMarketID id);
  int GetDisCount(BlackMarketID id);
  // trunc(cost x (1 - discount / 100)) in single precision, as the cell shows it.
  static int DiscountedPrice(int costCount, int discount);
  // Today's price of a good paid in coins or diamonds.
  int Price(BlackMarketID id);
  // The good as granted: its reward with today's amount (coin goods scaled by
  // the player's coin value). Empty ID when the row or the reward is missing.
  RewardData TodayReward(BlackMarketID id);

  // Sells one unit of a coin or diamond good: false, and nothing changes, when
  // it is sold out, not paid that way, or the spend is refused. On success
  // the price is paid, daily task 9 counts, the goods are granted and the
  // stock drops by one; *granted (if given) receives what was granted.
  bool Sell(BlackMarketID id, RewardData* granted = nullptr);
  // Grants one unit of an advert good after its advert has been watched.
  bool SellForAdvert(BlackMarketID id, RewardData* granted = nullptr);

  // ---- Purchase confirmation
  // Skip the question for the rest of this start of the program.
  bool SkipTip() const;
  void SetSkipTip(bool value);
  // callback(true) at once when SkipTip; otherwise the confirmation pop-up
  // (of the hub) asks. When it cannot open, the answer is false.
  void TryShowTip(std::function<void(bool)> callback);

  // ---- Advert-milestone levels
  static bool HasUnlock(const GMShopData& row);
  static void SetHasUnlock(const GMShopData& row, bool value);
  // The lifetime advert count has reached the level's Exp.
  static bool IsReached(const GMShopData& row);
  // Adverts still needed (never negative).
  static int AdsLeft(const GMShopData& row);
  // Reached and not yet unlocked.
  static bool CanClaimStage(const GMShopData& row);
  // The level's one-time unlock reward, with its amount.
  static RewardData StageReward(const GMShopData& row);
  // Claims the unlock reward when CanClaimStage: marks the level unlocked,
  // grants StageReward, sends analytics point 29 and returns true; *granted
  // (if given) receives the reward. False (nothing changes) otherwise.
  bool ClaimStage(const GMShopData& row, RewardData* granted = nullptr);
  // Units of goods k of the level left today (its BuyCount while untouched).
  static int GoodsLeft(const GMShopData& row, int k);
  // Buys one unit of goods k for one diamond and grants it: only on an
  // unlocked level, with units left today and the diamond paid.
  bool BuyGoods(const GMShopData& row, int k, RewardData* bought = nullptr);
  // Goods k of the level with its amount (empty ID outside the lists).
  static RewardData Goods(const GMShopData& row, int k);

 protected:
  void OnSingletonInit() override;

 private:
  static std::string Key(BlackMarketID id, std::string_view suffix = {});
  void RefillOne(BlackMarketID id);
};

}  // namespace Ostrel
