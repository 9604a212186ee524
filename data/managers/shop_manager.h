#pragma once
// The four equipment chests of the shop: their weighted prize pools, single
// draws with pity counters, the daily and lifetime draw counts, the featured
// period of the limited chest and its exchange meter, and the free daily
// silver chest. Every counter lives in the preference store and is read at
// each access; the manager itself keeps only its constants.
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/kernel/behaviour_ex.h"
#include "core/singleton.h"
#include "data/tables/equipment_tables.h"
#include "data/tables/reward_tables.h"
#include "engine/core/datetime.h"

namespace Ostrel {

// One entry of a pool and, after a draw, its result.
struct ShopDrawData {
  // The table row of an equipment entry; null for a prop.
  const Ostrel::EquipmentData* EquipmentData = nullptr;
  // The reward of a prop entry; empty for equipment.
  std::optional<Ostrel::RewardData> RewardData;
  float Odds = 0;
  bool IsEquip = false;
  // Equipment: the quality it is created at; prop: 1 stones, 2 drawings.
  int Quilty = 0;
  // The owned item a draw created (results only).
  std::shared_ptr<Ostrel::EquipmentData> Owned;

  ShopDrawData(const Ostrel::EquipmentData& row, float odds, int quality)
      : EquipmentData(&row), Odds(odds), IsEquip(true), Quilty(quality) {}
  ShopDrawData(Ostrel::RewardData reward, float odds, int quality)
      : RewardData(std::move(reward)), Odds(odds), IsEquip(false), Quilty(quality) {}
};

// Tiers in their fixed order, each a list of entries.
using ShopPool = std::vector<std::vector<ShopDrawData>>;
using EquipmentRows = std::vector<const EquipmentData*>;

// The int counters kept in the store: property (and key), default.
#define OSTREL_SHOP_COUNTERS(X)                    \
  X(TodayLimitedChestDrawsNumber, 0)               \
  X(TodayRareChestDrawsNumber, 0)                  \
  X(TodayGoldChestDrawsNumber, 0)                  \
  X(TodaySilverChestDrawsNumber, 0)                \
  X(LimitedChestDrawsNumber, 0)                    \
  X(RareChestDrawsNumber, 0)                       \
  X(GoldChestDrawsNumber, 0)                       \
  X(SilverChestDrawsNumber, 0)                     \
  X(LimitedChestRequiredNeedDrawForEpic, 10)       \
  X(RareChestRequiredNeedDrawForEpic, 10)          \
  X(GoldChestRequiredNeedDrawForEpic, 10)          \
  X(LimitedChestRequiredNeedDrawForSupperEpic, 60) \
  X(RareChestRequiredNeedDrawForSupperEpic, 60)    \
  X(SilverChestRequiredNeedDrawForFine, 10)

class ShopManager : public Singleton<ShopManager, BehaviourEx> {
 public:
  // Pool types.
  static constexpr int Limited = 0;
  static constexpr int Rare = 1;
  static constexpr int Gold = 2;
  static constexpr int Silver = 3;
  static constexpr int PoolCount = 4;

  // ---- Balance constants
  static constexpr std::array<float, 4> EquipPartsOdds = {0.25f, 0.15f, 0.3f, 0.3f};
  static constexpr std::array<float, 5> LimitedPoolOdds = {0.0065f, 0.03f, 0.09f, 0.25f, 0.6235f};
  static constexpr std::array<float, 5> RarePoolOdds = {0.0065f, 0.03f, 0.09f, 0.25f, 0.6235f};
  static constexpr std::array<float, 6> GoldPoolOdds = {0.004f, 0.026f, 0.06f, 0.15f, 0.16f, 0.6f};
  static constexpr std::array<float, 3> SilverPoolOdds = {0.1f, 0.3f, 0.6f};
  static constexpr std::array<float, 6> GoldPropPoolOdds = {0.22f, 0.3f, 0.3f, 0.02f, 0.12f, 0.04f};
  static constexpr std::array<int, 6> GoldPropPoolCount = {2, 5, 10, 20, 1, 2};
  static constexpr std::array<float, 5> SilverPropPoolOdds = {31.0f / 60, 20.0f / 60, 5.0f / 60, 1.0f / 60, 3.0f / 60};
  static constexpr std::array<int, 5> SilverPropPoolCount = {2, 5, 10, 20, 1};
  static constexpr std::array<std::string_view, 5> LimitedPoolItemNames = {"S级史诗", "史诗", "稀有", "优秀", "普通"};
  static constexpr std::array<std::string_view, 5> RarePoolItemNames = LimitedPoolItemNames;
  static constexpr std::array<std::string_view, 6> GoldPoolItemNames = {"S级史诗", "史诗", "稀有",
                                                                        "优秀",    "普通", "道具"};
  static constexpr std::array<std::string_view, 3> SilverPoolItemNames = {"优秀", "普通", "道具"};

  static constexpr int LimitedChestCoin = 320;
  static constexpr int RareChestCoin = 320;
  static constexpr int GoldChestCoin = 300;
  static constexpr int SilverChestCoin = 80;
  static constexpr int LimitedChestTodayMaxDrawsNumber = 99999;
  static constexpr int RareChestTodayMaxDrawsNumber = 99999;
  static constexpr int GoldChestTodayMaxDrawsNumber = 99999;
  static constexpr int SilverChestTodayMaxDrawsNumber = 99999;
  static constexpr int LimitedChestRequiredDrawForEpic = 10;
  static constexpr int RareChestRequiredDrawForEpic = 10;
  static constexpr int GoldChestRequiredDrawForEpic = 10;
  static constexpr int SilverChestRequiredDrawForFine = 10;
  static constexpr int LimitedChestRequiredDrawForSupperEpic = 60;
  static constexpr int RareChestRequiredDrawForSupperEpic = 60;
  static constexpr int LimitedChestPrizePoolRefreshDays = 3;
  static constexpr int SilverChestFreeRefreshDays = 1;
  static constexpr int LimitedExchangeCost = 3 * LimitedChestRequiredDrawForSupperEpic;

  // The tier shares and labels of a pool type (empty for an unknown type).
  static std::span<const float> PoolOdds(int poolType);
  static std::span<const std::string_view> PoolItemNames(int poolType);
  // Coins credited per chest opened.
  static int ChestCoin(int poolType);

  // ---- Draws
  // Whether the next draw of the chest has a candidate to give: the screens
  // ask before taking the payment.
  bool CanDraw(int poolType);
  // One draw with all its side effects; refused (nothing changes, an error)
  // when CanDraw does not hold.
  std::optional<ShopDrawData> SingleDraw(int poolType);

  // A weighted pick over the flattened pool, without side effects: the
  // tier and the index inside it; empty when the pool has no weight.
  struct PoolPick {
    int tier = 0;
    int index = 0;
  };
  static std::optional<PoolPick> PickFromPool(const ShopPool& pool);

  ShopPool GetLimitedPool();
  ShopPool GetRarePool();
  ShopPool GetGoldPool();
  ShopPool GetSilverPool();
  ShopPool GetPool(int poolType);

  EquipmentRows GetCurrentPeriodEquipments();
  EquipmentRows GetNoSupperEquipments();
  EquipmentRows GetSupperEquipments();
  // Per-part entry weights of a tier holding rows with that share.
  static std::array<float, 4> GetItemSingleByEquipList(const EquipmentRows& rows, float share);
  static std::array<int, 4> GetEquipTypeCount(const EquipmentRows& rows);
  static int SortRule(const ShopDrawData& entry);

  // ---- Limited exchange
  int LimitedChestLinesValue() const;
  void SetLimitedChestLinesValue(int value);
  bool CanExchangeLimited() const { return LimitedChestLinesValue() >= LimitedExchangeCost; }
  // Takes one featured row for a full meter: created at quality 3, meter
  // lowered by a full charge. Null (nothing spent) when the meter is short
  // or the row is not featured this period.
  std::shared_ptr<Ostrel::EquipmentData> ExchangeLimited(const Ostrel::EquipmentData& row);

  // ---- Days and periods
  engine::DateTime PlayerFirstOpenTime();
  int CurrentLimitedPeriod();
  engine::DateTime NextLimitedChestPrizePoolRefreshTime();
  bool LimitedPrizePoolNeedRefresh();
  void UpdateNextLimitedChestRefreshTime();

  bool NeedToNewDay() const;
  void ToNewDay();
  void SetLastDayTimeToNow();
  // Runs the countdown renewal and the daily reset when they are due.
  void CheckRefresh();

  engine::DateTime NextSilverChestFreeTime() const;
  bool SilverChestIsFree() const;
  // Moves the free silver chest to the next midnight.
  void UpdateNextRareChestFreeTime();

  // ---- Counters
#define OSTREL_SHOP_COUNTER_API(Name, Default) \
  int Name() const;                            \
  void Set##Name(int value);
  OSTREL_SHOP_COUNTERS(OSTREL_SHOP_COUNTER_API)
#undef OSTREL_SHOP_COUNTER_API

  void ResetLimitedChestRequiredNeedDrawForEpic() { SetLimitedChestRequiredNeedDrawForEpic(10); }
  void ResetLimitedChestRequiredNeedDrawForSupperEpic() { SetLimitedChestRequiredNeedDrawForSupperEpic(60); }
  void ResetRareChestRequiredDrawForEpic() { SetRareChestRequiredNeedDrawForEpic(10); }
  void ResetRareChestRequiredNeedDrawForSupperEpic() { SetRareChestRequiredNeedDrawForSupperEpic(60); }
  void ResetGoldChestRequiredDrawForEpic() { SetGoldChestRequiredNeedDrawForEpic(10); }
  void ResetSilverChestRequiredNeedDrawForFine() { SetSilverChestRequiredNeedDrawForFine(10); }

  // Today's draws of a chest and the draws it has left today.
  int TodayDraws(int poolType) const;
  int TodayDrawsLeft(int poolType) const;

  bool IsFirstDrawSilver() const;
  void SetIsFirstDrawSilver(bool value);
  bool SkipAnimation() const;
  void SetSkipAnimation(bool value);

 protected:
  void OnSingletonInit() override;

 private:
  ShopDrawData PityDraw(const EquipmentRows& rows, int quality);
  ShopDrawData PoolDraw(int poolType);
  void CountDraw(int poolType);
};

}  // namespace Ostrel
