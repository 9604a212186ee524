// Rules of the live-feature tables: black market, carnival, gacha, offers,
// mining and tasks.
#include <set>

#include "data/check/table_rules.h"

namespace Ostrel::DataCheck {

// Checks the live-feature tables one after another: Each passes judge single rows, and the loops
// and none_of tests around them judge a table as a whole, such as a type, tier or wall that no row
// covers. In several tables a type field decides which other field matters and in which table its
// ID must be found. The mining passes fill local sets that the loops behind them read, so those
// loops must follow their pass; the other whole-table tests read the tables directly.
// NotFallingAlong adds the order between rows, which a row callback can't judge by itself.
void CheckLiveRules(const DataSet& data, ProblemSink& sink) {
  const TableSet& t = data.tables;
  Each(data, sink, "BlackMarket", t._BlackMarketDatas, [&](const At& at, const BlackMarketData& r) {
    at.Ref("RewardID", r.RewardID, t._RewardIndex, "Reward");
    at.NotEmpty("RewardCount", r.RewardCount);
    at.EachPositive("RewardCount", r.RewardCount);
    at.Range("Type", r.Type, 1, 3);
    // A good of type 3 names a row of Ads in place of a price, so its CostCount is not looked at.
    // Any other type needs a positive cost; a Type outside 1 to 3 also lands there and can give
    // two problems.
    if (r.Type == 3) at.Ref("AdsId", r.AdsId, t._AdsIndex, "Ads");
    else at.Positive("CostCount", r.CostCount);
    at.Positive("Limit", r.Limit);
  });
  if (!t._BlackMarketDatas.empty()) {
    // Each of the three types needs at least one good. A table with types 1 and 3 alone gives one
    // problem, for type 2.
    for (int type = 1; type <= 3; ++type)
      if (std::none_of(t._BlackMarketDatas.begin(), t._BlackMarketDatas.end(),
                       [&](const auto& r) { return r.Type == type; }))
        Whole(sink, "BlackMarket", fmt::format("没有Type为{}的商品", type));
    // The coin good scales its amount with the talent stage.
    if (std::none_of(t._BlackMarketDatas.begin(), t._BlackMarketDatas.end(),
                     [](const auto& r) { return r.AdsId == IdName(AdsID::黑市金币); }))
      Whole(sink, "BlackMarket", "没有AdsId为黑市金币的金币商品");
  }
  Each(data, sink, "BlackMarketSuit", t._BlackMarketSuitDatas, [&](const At& at, const BlackMarketSuitData& r) {
    at.NotEmpty("ItemRewardList", r.ItemRewardList);
    // The IDs are those of BlackMarket goods, not of Reward rows, in spite of the field's name.
    at.Refs("ItemRewardList", r.ItemRewardList, t._BlackMarketIndex, "BlackMarket");
  });
  Each(data, sink, "BlackShop", t._BlackShopDatas,
       [&](const At& at, const BlackShopData& r) { at.Ref("RewardId", r.RewardId, t._RewardIndex, "Reward", true); });
  Each(data, sink, "CarnivalCard", t._CarnivalCardDatas, [&](const At& at, const CarnivalCardData& r) {
    // An empty list is reported here. The test of the first entry below passes over it, since
    // reading element 0 of an empty vector is undefined.
    at.NotEmpty("RewardIdList", r.RewardIdList);
    at.Rewards("RewardIdList", r.RewardIdList, "RewardCountList", r.RewardCountList);
    // The card screen counts its first reward as the carnival's activity points.
    if (!r.RewardIdList.empty() && r.RewardIdList[0] != IdName(RewardID::七日嘉年华活跃度))
      at.Problem("RewardIdList[0]", fmt::format("第一项奖励应为{}", IdName(RewardID::七日嘉年华活跃度)));
    at.Ref("CarnivalTaskId", r.CarnivalTaskId, t._CarnivalTaskIndex, "CarnivalTask");
    at.Positive("TaskNeedCount", r.TaskNeedCount);
  });
  Each(data, sink, "CarnivalDay", t._CarnivalDayDatas, [&](const At& at, const CarnivalDayData& r) {
    at.NotEmpty("CardIDList", r.CardIDList);
    at.Refs("CardIDList", r.CardIDList, t._CarnivalCardIndex, "CarnivalCard");
  });
  Each(data, sink, "CarnivalProgressBar", t._CarnivalProgressBarDatas,
       [&](const At& at, const CarnivalProgressBarData& r) {
         at.Ref("RewardId", r.RewardId, t._RewardIndex, "Reward");
         at.Positive("Count", r.Count);
       });
  Each(data, sink, "CarnivalTask", t._CarnivalTaskDatas,
       [&](const At& at, const CarnivalTaskData& r) { at.Contains("KeyText", r.KeyText, "XX"); });

  Each(data, sink, "GachaBundle", t._GachaBundleDatas, [&](const At& at, const GachaBundleData& r) {
    at.NotEmpty("Name", r.Name);
    at.Positive("RewardCount", r.RewardCount);
    at.Positive("Limit", r.Limit);
    // Type 0 is tied to a row of Ads and its NeedCount is not looked at; type 1 needs the count
    // and its AdId is not looked at. For any other value neither field can be judged, so the type
    // itself is the problem.
    if (r.Type == 0) at.Ref("AdId", r.AdId, t._AdsIndex, "Ads");
    else if (r.Type == 1) at.Positive("NeedCount", r.NeedCount);
    else at.Problem("Type", fmt::format("{}不是0或1", r.Type));
  });
  Each(data, sink, "GachaCountReward", t._GachaCountRewardDatas, [&](const At& at, const GachaCountRewardData& r) {
    at.Ref("RewardId", r.RewardId, t._RewardIndex, "Reward");
    at.Positive("RewardCount", r.RewardCount);
    // The milestones start again by subtracting 300.
    at.Range("NeedCount", r.NeedCount, 1, 300);
  });
  // The range check above sees one value at a time. Milestones 50, 100, 80 all lie within 1 to
  // 300, yet the third falls below the second, which shows only when the rows are compared in
  // table order.
  NotFallingAlong(sink, "GachaCountReward", t._GachaCountRewardDatas, "NeedCount",
                  [](const auto& r) { return r.NeedCount; });
  Each(data, sink, "GachaEvent", t._GachaEventDatas, [&](const At& at, const GachaEventData& r) {
    at.Ref("GachaEventTaskId", r.GachaEventTaskId, t._GachaEventTaskIndex, "GachaEventTask");
    at.Positive("RewardCount", r.RewardCount);
    at.Positive("NeedCount", r.NeedCount);
  });
  Each(data, sink, "GachaEventTask", t._GachaEventTaskDatas,
       [&](const At& at, const GachaEventTaskData& r) { at.Contains("TaskKey", r.TaskKey, "XX"); });
  Each(data, sink, "GachaExchange", t._GachaExchangeDatas, [&](const At& at, const GachaExchangeData& r) {
    // RewardType selects the table that RewardId points into, Pet for 0 and Artifact for 1. Unlike
    // most reward IDs here, this one is not looked up in Reward.
    if (r.RewardType == 0) at.Ref("RewardId", r.RewardId, t._PetIndex, "Pet");
    else if (r.RewardType == 1) at.Ref("RewardId", r.RewardId, t._ArtifactIndex, "Artifact");
    else at.Problem("RewardType", fmt::format("{}不是0或1", r.RewardType));
    at.Positive("RewardCount", r.RewardCount);
    at.Positive("NeedCount", r.NeedCount);
  });
  Each(data, sink, "GachaPrizePool", t._GachaPrizePoolDatas, [&](const At& at, const GachaPrizePoolData& r) {
    at.Ref("RewardId", r.RewardId, t._RewardIndex, "Reward");
    // The prize list groups the prizes by the rarity digit that ends their frame.
    if (auto it = t._RewardIndex.byText.find(r.RewardId); it != t._RewardIndex.byText.end()) {
      // The index maps the ID's text to a position in _RewardDatas. Only a reward that was found
      // gets here, so an unknown ID is left to the Ref check above.
      const std::string& frame = t._RewardDatas[static_cast<std::size_t>(it->second)].IconFrame;
      // The empty test must come first, because back() on an empty string is undefined. The
      // comparison is between characters: a frame ending in "3" passes, one ending in "0", "8" or
      // a letter is reported.
      if (frame.empty() || frame.back() < '1' || frame.back() > '7')
        at.Problem("RewardId", fmt::format("奖励{}的IconFrame\"{}\"不以稀有度数字1-7结尾", r.RewardId, frame));
    }
    // The first and the fourteenth prize run out, so that the last ones can be reached.
    if ((at.row() == 1 || at.row() == 14) && r.Limit <= 0) at.Problem("Limit", "第1和第14个奖品应限量(Limit>0)");
    at.Positive("RewardCount", r.RewardCount);
    at.NotNegative("Rare", r.Rare);
  });
  {
    const auto& pool = t._GachaPrizePoolDatas;
    // The cap keeps the end iterator inside a short pool: 9 prizes give n = 9, 40 prizes give n =
    // 14.
    const std::size_t n = std::min<std::size_t>(pool.size(), 14);
    // A Limit of 0 or less marks a prize that does not run out. Rows 1 and 14 must be limited by
    // the row rule above, so the unlimited prize has to stand in rows 2 to 13; without one, all
    // the early prizes could run out.
    if (!pool.empty() &&
        std::none_of(pool.begin(), pool.begin() + static_cast<long>(n), [](const auto& p) { return p.Limit <= 0; }))
      Whole(sink, "GachaPrizePool", "前14个奖品中至少要有一个不限量(Limit<=0)");
  }
  Each(data, sink, "GMShop", t._GMShopDatas, [&](const At& at, const GMShopData& r) {
    at.NotNegative("Exp", r.Exp);
    at.NotEmpty("RewardID", r.RewardID);
    at.Rewards("RewardID", r.RewardID, "RewardCount", r.RewardCount);
    // BuyCount runs alongside RewardID just as RewardCount does, so adding a reward means adding
    // an entry to both lists.
    at.Paired("RewardID", r.RewardID, "BuyCount", r.BuyCount);
    at.EachPositive("BuyCount", r.BuyCount);
    at.Ref("StageReward", r.StageReward, t._RewardIndex, "Reward");
    at.Positive("StageCount", r.StageCount);
  });
  NotFallingAlong(sink, "GMShop", t._GMShopDatas, "Exp", [](const auto& r) { return r.Exp; });
  Each(data, sink, "GradientCard", t._GradientCardDatas, [&](const At& at, const GradientCardData& r) {
    at.NotEmpty("RewardIdList", r.RewardIdList);
    at.Rewards("RewardIdList", r.RewardIdList, "CountList", r.CountList);
    // The unlock type decides which ID must resolve: AdsId for 1, IapId for 2. Type 0 needs
    // neither, so a card of that type may carry anything in those two fields.
    if (r.UnlockType == 1) at.Ref("AdsId", r.AdsId, t._AdsIndex, "Ads");
    else if (r.UnlockType == 2) at.Ref("IapId", r.IapId, t._MyIAPIndex, "MyIAP");
    else if (r.UnlockType != 0) at.Problem("UnlockType", fmt::format("{}不是0、1或2", r.UnlockType));
  });
  // The emptiness test sits in the loop condition, so an empty table gives no problem instead of
  // three.
  for (int type = 0; type <= 2 && !t._GradientCardDatas.empty(); ++type)
    if (std::none_of(t._GradientCardDatas.begin(), t._GradientCardDatas.end(),
                     [&](const auto& r) { return r.UnlockType == type; }))
      Whole(sink, "GradientCard", fmt::format("没有UnlockType为{}的卡片", type));
  Each(data, sink, "GradientPanel", t._GradientPanelDatas, [&](const At& at, const GradientPanelData& r) {
    at.NotEmpty("Name", r.Name);
    at.Size("CardIdList", r.CardIdList, 7);
    at.Refs("CardIdList", r.CardIdList, t._GradientCardIndex, "GradientCard");
  });
  Each(data, sink, "GradientPeriodical", t._GradientPeriodicalDatas,
       [&](const At& at, const GradientPeriodicalData& r) {
         at.Refs("PanelIdList", r.PanelIdList, t._GradientPanelIndex, "GradientPanel");
       });

  std::set<int> miningTiers;
  Each(data, sink, "MiningEndReward", t._MiningEndRewardDatas, [&](const At& at, const MiningEndRewardData& r) {
    at.Ref("RewardID", r.RewardID, t._RewardIndex, "Reward");
    at.Positive("Count", r.Count);
    at.Range("Rare", r.Rare, 0, 5);
    // A Rare of 9 is stored too, but it fills no gap, since the loop below asks just for tiers 0
    // to 5.
    miningTiers.insert(r.Rare);
  });
  for (int tier = 0; tier <= 5 && !t._MiningEndRewardDatas.empty(); ++tier)
    if (!miningTiers.contains(tier)) Whole(sink, "MiningEndReward", fmt::format("没有等级为{}的奖励", tier));
  std::set<std::string> coveredWalls;
  Each(data, sink, "MiningReward", t._MiningRewardDatas, [&](const At& at, const MiningRewardData& r) {
    at.Ref("RewardID", r.RewardID, t._RewardIndex, "Reward", true);  // the empty cell and the detonator grant nothing
    at.NotEmpty("Count", r.Count);
    // Zero passes here, unlike in the counts of the black market goods, which must be positive.
    at.EachNotNegative("Count", r.Count);
    at.NotEmpty("WallID", r.WallID);
    at.Refs("WallID", r.WallID, t._MiningWallIndex, "MiningWall");
    // A positive weight is what lets coveredWalls stand for a possible draw. A wall whose only
    // reward weighed 0 would count as covered and still have nothing to pick.
    at.Positive("Weight", r.Weight);
    // Each reward adds all of its walls, and repeats merge in the set. Rewards for {A, B} and {B}
    // leave {A, B}, so a wall C of the MiningWall table is reported below.
    coveredWalls.insert(r.WallID.begin(), r.WallID.end());
  });
  // The weighted pick of a wall's content needs at least one candidate.
  for (const auto& w : t._MiningWallDatas)
    if (!coveredWalls.contains(w.ID)) Whole(sink, "MiningReward", fmt::format("没有奖励可藏在墙{}中", w.ID));
  Each(data, sink, "MiningWall", t._MiningWallDatas, [&](const At& at, const MiningWallData& r) {
    at.Positive("GenerateWeight", r.GenerateWeight);
    at.NotEmpty("IconName", r.IconName);
  });

  Each(data, sink, "Task", t._TaskDatas, [&](const At& at, const TaskData& r) {
    at.NotEmpty("Des", r.Des);
    at.Positive("TargetCount", r.TargetCount);
    at.Positive("ActiveValue", r.ActiveValue);
  });
  Each(data, sink, "TaskReward", t._TaskRewardDatas, [&](const At& at, const TaskRewardData& r) {
    at.Ref("DailyRewardId", r.DailyRewardId, t._RewardIndex, "Reward");
    at.Ref("WeekRewardId", r.WeekRewardId, t._RewardIndex, "Reward");
    at.Positive("DailyRewardCount", r.DailyRewardCount);
    at.Positive("WeekRewardCount", r.WeekRewardCount);
    // The daily bar ends at 100 points, the weekly one at 700.
    at.Range("DailyActive", r.DailyActive, 1, 100);
    // The weekly limit is seven full daily bars, 7 * 100 = 700.
    at.Range("WeakActive", r.WeakActive, 1, 700);
  });
  // The daily and the weekly thresholds are separate ladders over the same rows, so order in one
  // says nothing about the other and each gets its own test.
  NotFallingAlong(sink, "TaskReward", t._TaskRewardDatas, "DailyActive", [](const auto& r) { return r.DailyActive; });
  NotFallingAlong(sink, "TaskReward", t._TaskRewardDatas, "WeakActive", [](const auto& r) { return r.WeakActive; });
}

}  // namespace Ostrel::DataCheck
