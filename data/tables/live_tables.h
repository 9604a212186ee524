#pragma once
// Row classes of the configuration tables: live features: black market, carnival, gacha, offers, mining, tasks.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ids/core_ids.h"
#include "ids/live_ids.h"
#include "core/sdk/sdk_rows.h"
#include "data/tables/row.h"

namespace Ostrel {

struct RewardData;

struct BlackMarketData : BaseData {
  std::string RewardID;
  std::vector<int> RewardCount;
  int Type = 0;
  int CostCount = 0;
  int Limit = 0;
  int Index = 0;
  std::string AdsId;
};
// Carried in the data; nothing reads it.
OSTREL_ROW_OPTIONAL(BlackMarketData, "Index")
OSTREL_ROW(BlackMarketData, ID, RewardID, RewardCount, Type, CostCount, Limit, Index, AdsId)

struct BlackMarketSuitData : BaseData {
  std::string Name;
  std::vector<std::string> ItemRewardList;
};
OSTREL_ROW(BlackMarketSuitData, ID, Name, ItemRewardList)

struct BlackShopData : BaseData {
  std::string RewardId;
  int BuyCount = 0;
  int Price = 0;
  std::vector<int> Count;
  int Type = 0;
  int Index = 0;
};
// The table is loaded and read by nothing.
OSTREL_ROW_OPTIONAL(BlackShopData, "RewardId", "BuyCount", "Price", "Count", "Type", "Index")
OSTREL_ROW(BlackShopData, ID, RewardId, BuyCount, Price, Count, Type, Index)

// One carnival task card. Its player state (defined with CarnivalManager)
// lives under "CarnivalManager_CarnivalCardData_" + ID + "_" + the field name.
struct CarnivalCardData : BaseData {
  std::vector<std::string> RewardIdList;
  std::vector<int> RewardCountList;
  std::string CarnivalTaskId;
  int TaskNeedCount = 0;

  // Reading an absent value stores its default (0, false).
  int NowTaskCount() const;
  // Never past TaskNeedCount.
  void SetNowTaskCount(int value) const;
  bool HasComplete() const;
  void SetHasComplete(bool value) const;
  // 0 claimed, 1 in progress, 2 ready to claim.
  int State() const;
  // The localized text of the card's task kind ("XX" is the screen's to fill).
  std::string TaskName() const;
  // One reward per entry of RewardIdList with the amount at the same position.
  const std::vector<RewardData>& RewardDataList() const;
  // Back to unclaimed with no progress (a new period).
  void ResetData() const;

 private:
  mutable std::shared_ptr<std::vector<RewardData>> rewardList_;
};
OSTREL_ROW(CarnivalCardData, ID, RewardIdList, RewardCountList, CarnivalTaskId, TaskNeedCount)

struct CarnivalDayData : BaseData {
  std::vector<std::string> CardIDList;

  // The card rows of CardIDList in order, looked up once (an ID without a
  // row is left out, with the table's warning).
  const std::vector<CarnivalCardData*>& CardDataList() const;

 private:
  mutable std::vector<CarnivalCardData*> cardDataList_;
  mutable bool cardsLooked_ = false;
};
OSTREL_ROW(CarnivalDayData, ID, CardIDList)

struct CarnivalProgressBarData : BaseData {
  std::string RewardId;
  int Count = 0;

  // RewardId x Count, made once; null when RewardId names no reward.
  const RewardData* GetRewardData() const;

 private:
  mutable std::shared_ptr<RewardData> reward_;
  mutable bool rewardLooked_ = false;
};
OSTREL_ROW(CarnivalProgressBarData, ID, RewardId, Count)

struct CarnivalTaskData : BaseData {
  std::string KeyText;
};
OSTREL_ROW(CarnivalTaskData, ID, KeyText)

// The capsule machine's rows. Their player state lives in the save under
// "GachaManager_" + row class + "_" + ID + "_" + field (defined with
// GachaManager); a reward is built once and kept.
struct GachaBundleData : BaseData {
  std::string Name;
  int RewardCount = 0;
  int Type = 0;
  int Limit = 0;
  int NeedCount = 0;
  std::string AdId;

  // Takes today, 0 .. Limit.
  int NowCount() const;
  void SetNowCount(int value) const;
  AdsID AdsId() const;
  void Reset() const;
  const RewardData& GetRewardData() const;
  // One take: paid with diamonds (Type 1) or an advert (Type 0). The callback
  // hears whether it was taken; the count is already up when it runs, and its
  // owner grants the reward. Another Type: nothing, no callback.
  void ToGet(std::function<void(bool)> callback) const;

 private:
  mutable std::string prevName_;
  mutable std::shared_ptr<RewardData> reward_;
};
OSTREL_ROW(GachaBundleData, ID, Name, RewardCount, Type, Limit, NeedCount, AdId)

struct GachaCountRewardData : BaseData {
  std::string RewardId;
  int RewardCount = 0;
  int NeedCount = 0;

  bool HasGet() const;
  void SetHasGet(bool value) const;
  // Claims the milestone once DrawCount reaches NeedCount (grants nothing).
  bool ToGet() const;
  void Reset() const;
  const RewardData& GetRewardData() const;

 private:
  mutable std::string prevName_;
  mutable std::shared_ptr<RewardData> reward_;
};
OSTREL_ROW(GachaCountRewardData, ID, RewardId, RewardCount, NeedCount)

struct GachaEventTaskData;

struct GachaEventData : BaseData {
  int RewardCount = 0;
  std::string GachaEventTaskId;
  int NeedCount = 0;

  int NowCount() const;
  void SetNowCount(int value) const;
  bool HasGet() const;
  void SetHasGet(bool value) const;
  bool CanGet() const { return !HasGet() && NowCount() >= NeedCount; }
  bool ToGet() const;
  void Reset() const;
  // Treasure silver coins x RewardCount.
  const RewardData& GetRewardData() const;
  // The task-kind row named by GachaEventTaskId (null when there is none).
  const Ostrel::GachaEventTaskData* GachaEventTaskData() const;

 private:
  mutable std::string prevName_;
  mutable std::shared_ptr<RewardData> reward_;
  mutable const Ostrel::GachaEventTaskData* task_ = nullptr;
  mutable bool taskLooked_ = false;
};
OSTREL_ROW(GachaEventData, ID, RewardCount, GachaEventTaskId, NeedCount)

struct GachaEventTaskData : BaseData {
  std::string TaskKey;

  // The localized TaskKey with "XX" replaced by the value.
  std::string KeyString(int value) const;
};
OSTREL_ROW(GachaEventTaskData, ID, TaskKey)

struct GachaExchangeData : BaseData {
  std::string RewardId;
  int RewardCount = 0;
  int NeedCount = 0;
  int Limit = 0;
  int RewardType = 0;

  // Exchanges this cycle, 0 .. Limit.
  int NowCount() const;
  void SetNowCount(int value) const;
  // Not at the limit, and enough treasure gold coins for the price.
  bool CanBuy() const;
  // Counts one exchange when CanBuy; the caller pays and grants.
  bool ToGet() const;
  void Reset() const;
  // The pet (Type 0) or artifact (Type 1) given; null for another type.
  const RewardData* GetRewardData() const;

 private:
  mutable std::string prevName_;
  mutable std::shared_ptr<RewardData> reward_;
  mutable bool rewardBuilt_ = false;
};
OSTREL_ROW(GachaExchangeData, ID, RewardId, RewardCount, NeedCount, Limit, RewardType)

struct GachaPrizePoolData : BaseData {
  std::string RewardId;
  int RewardCount = 0;
  double Rare = 0;
  int Limit = 0;

  // Stock left this cycle; the first read of a new save stores Limit.
  int NowCount() const;
  void SetNowCount(int value) const;
  bool IsInfinite() const { return Limit <= 0; }
  bool CanGet() const { return IsInfinite() || NowCount() > 0; }
  // Takes one from the stock; false when a limited prize has none left.
  bool ToGet() const;
  void Reset() const;
  const RewardData& GetRewardData() const;

 private:
  mutable std::string prevName_;
  mutable std::shared_ptr<RewardData> reward_;
};
OSTREL_ROW(GachaPrizePoolData, ID, RewardId, RewardCount, Rare, Limit)

struct GMShopData : BaseData {
  int Exp = 0;
  std::vector<std::string> RewardID;
  std::vector<int> RewardCount;
  std::vector<int> BuyCount;
  std::vector<int> RefreshDay;
  std::string StageReward;
  int StageCount = 0;
};
// Carried in the data; nothing reads it.
OSTREL_ROW_OPTIONAL(GMShopData, "RefreshDay")
OSTREL_ROW(GMShopData, ID, Exp, RewardID, RewardCount, BuyCount, RefreshDay, StageReward, StageCount)

// One card of a tiered-offer chain: free, paid with adverts or paid with a
// store purchase. The derived parts (defined with GradientManager) are looked
// up once and kept, except the price label of an advert card.
struct GradientCardData : BaseData {
  std::vector<std::string> RewardIdList;
  std::vector<int> CountList;
  int UnlockType = 0;
  std::string AdsId;
  std::string IapId;

  bool IsFree() const { return UnlockType == 0; }
  bool IsAds() const { return UnlockType == 1; }
  bool IsIap() const { return UnlockType == 2; }
  // The advert row of AdsId (advert cards), the product row of IapId
  // (purchase cards only); null otherwise.
  const Ostrel::AdsData* AdsData() const;
  const MyIAPData* IAPData() const;
  // One reward per entry of RewardIdList with the amount at the same position.
  const std::vector<RewardData>& RewardList() const;
  // The button label: "免费" localized, the advert views left today against
  // the day's limit ("2/3"), or the product's price.
  std::string TextKey() const;

 private:
  mutable const Ostrel::AdsData* adsData_ = nullptr;
  mutable const MyIAPData* iapData_ = nullptr;
  // Shared so that the row needs no complete RewardData here.
  mutable std::shared_ptr<std::vector<RewardData>> rewardList_;
  mutable bool adsLooked_ = false, iapLooked_ = false, rewardsBuilt_ = false;
};
OSTREL_ROW(GradientCardData, ID, RewardIdList, CountList, UnlockType, AdsId, IapId)

// One tiered-offer chain: its title key, its cards in claim order and the
// rebate shown on it.
struct GradientPanelData : BaseData {
  std::string Name;
  std::vector<std::string> CardIdList;
  int Rabate = 0;

  // The card rows of CardIdList in order, looked up once (an ID without a
  // row is left out, with the table's warning).
  const std::vector<GradientCardData*>& CardDataList() const;
  // The card's position in CardDataList, -1 when it is not there.
  int IndexOf(const GradientCardData* card) const;

 private:
  mutable std::vector<GradientCardData*> cardDataList_;
  mutable bool cardsLooked_ = false;
};
OSTREL_ROW(GradientPanelData, ID, Name, CardIdList, Rabate)

struct GradientPeriodicalData : BaseData {
  std::vector<std::string> PanelIdList;
};
// The table is loaded and read by nothing.
OSTREL_ROW_OPTIONAL(GradientPeriodicalData, "PanelIdList")
OSTREL_ROW(GradientPeriodicalData, ID, PanelIdList)

struct MiningEndRewardData : BaseData {
  std::string RewardID;
  int Count = 0;
  int Rare = 0;
};
OSTREL_ROW(MiningEndRewardData, ID, RewardID, Count, Rare)

struct MiningRewardData : BaseData {
  std::string RewardID;
  std::vector<int> Count;
  std::vector<std::string> WallID;
  float Weight = 0;
};
OSTREL_ROW(MiningRewardData, ID, RewardID, Count, WallID, Weight)

struct MiningWallData : BaseData {
  float GenerateWeight = 0;
  std::string IconName;
};
OSTREL_ROW(MiningWallData, ID, GenerateWeight, IconName)

// One daily task. Its player state (defined with TaskManager) carries today's
// day text in its keys, so a new day starts from nothing without a reset.
struct TaskData : BaseData {
  std::string Des;
  int TargetCount = 0;
  int ActiveValue = 0;

  // The ID as a TaskID (None when it names none).
  Ostrel::TaskID TaskID() const;
  // Today's progress ("TaskCompleteCount" + ID + day), 0 when absent.
  int CompleteCount() const;
  void SetCompleteCount(int value) const;
  // Today's claim ("TaskHasGet" + ID + day).
  bool HasGet() const;
  void SetHasGet(bool value) const;
  bool IsReady2Claim() const { return CompleteCount() >= TargetCount; }
  // Adds count to today's progress when id is this row's, never past TargetCount.
  void Check(Ostrel::TaskID id, int count) const;
};
OSTREL_ROW(TaskData, ID, Des, TargetCount, ActiveValue)

struct TaskRewardData : BaseData {
  std::string DailyRewardId;
  int DailyRewardCount = 0;
  int DailyActive = 0;
  std::string WeekRewardId;
  int WeekRewardCount = 0;
  int WeakActive = 0;
};
OSTREL_ROW(TaskRewardData, ID, DailyRewardId, DailyRewardCount, DailyActive, WeekRewardId, WeekRewardCount, WeakActive)

}  // namespace Ostrel
