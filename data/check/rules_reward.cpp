// Rules of the reward-bearing tables: login rewards, idle income, the
// adventurer pass and the reward items.
#include "data/check/table_rules.h"

namespace Ostrel::DataCheck {

namespace {
// Rewards whose kind code the game acts on: boxes that present their own
// result, and boxes from which the player picks one content.
struct KindOf {
  RewardID id;
  int type;
};
constexpr KindOf kKinds[] = {{RewardID::幸运钻石袋, 7},    {RewardID::s级随机装备箱, 7}, {RewardID::随机传说宠物, 7},
                             {RewardID::随机神话宠物, 7},  {RewardID::自选神器核心, 4},  {RewardID::神话宠物至宝箱, 5},
                             {RewardID::不朽宠物至宝箱, 6}};
}  // namespace

void CheckRewardRules(const DataSet& data, ProblemSink& sink) {
  const TableSet& t = data.tables;
  Each(data, sink, "DailyReward", t._DailyRewardDatas, [&](const At& at, const DailyRewardData& r) {
    at.NotEmpty("FirstRoundRewardId", r.FirstRoundRewardId);
    at.Rewards("FirstRoundRewardId", r.FirstRoundRewardId, "FirstRoundRewardCount", r.FirstRoundRewardCount);
    at.NotEmpty("RoundRewardId", r.RoundRewardId);
    at.Rewards("RoundRewardId", r.RoundRewardId, "RoundRewardCount", r.RoundRewardCount);
  });
  Each(data, sink, "IdleIncome", t._IdleIncomeDatas, [&](const At& at, const IdleIncomeData& r) {
    at.Positive("Coin", r.Coin);
    at.NotNegative("Diamond", r.Diamond);
  });
  NotFallingAlong(sink, "IdleIncome", t._IdleIncomeDatas, "Coin", [](const auto& r) { return r.Coin; });
  Each(data, sink, "Pass", t._PassDatas, [&](const At& at, const PassData& r) {
    // Entry n is claimed from passed level n + 1.
    if (r.TargetLv != at.row() + 1) at.Problem("TargetLv", fmt::format("应为{}, 实为{}", at.row() + 1, r.TargetLv));
    at.Rewards("FreeRewardId", r.FreeRewardId, "FreeRewardCount", r.FreeRewardCount);
    at.Rewards("IAPRewardId", r.IAPRewardId, "IAPRewardCount", r.IAPRewardCount);
    if (r.FreeRewardId.empty() && r.IAPRewardId.empty()) at.Problem("FreeRewardId", "免费与付费奖励不能都为空");
  });
  Each(data, sink, "Reward", t._RewardDatas, [&](const At& at, const RewardData& r) {
    at.NotEmpty("IconName", r.IconName);
    at.NotEmpty("IconFrame", r.IconFrame);
    at.NotEmpty("LocalizationKey", r.LocalizationKey);
    at.NotNegative("Weights", r.Weights);
    at.NotNegative("Reward", r.Reward);
    at.Range("RewardType", r.RewardType, 0, 7);
    at.Range("ShowInBga", r.ShowInBga, 0, 1);
    at.Range("ShowEffects", r.ShowEffects, 0, 1);
    const auto id = ParseIdOr<RewardID>(r.ID);
    for (const auto& k : kKinds)
      if (k.id == id && r.RewardType != k.type)
        at.Problem("RewardType", fmt::format("应为{}, 实为{}", k.type, r.RewardType));
  });
  // The kill rewards draw among these.
  if (!t._RewardDatas.empty() && std::none_of(t._RewardDatas.begin(), t._RewardDatas.end(),
                                              [](const auto& r) { return r.RewardType == 1 && r.Weights > 0; }))
    Whole(sink, "Reward", "击杀奖励池为空(没有RewardType为1且Weights大于0的行)");
}

}  // namespace Ostrel::DataCheck
