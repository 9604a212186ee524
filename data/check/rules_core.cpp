// Rules of the core tables: adverts, coin sources, analytics points, feature
// gates and purchases.
#include <unordered_set>

#include "data/check/table_rules.h"

namespace Ostrel::DataCheck {

namespace {

// The values each analytics point is sent with, by DataPointID (a point whose
// key count differs from what its senders pass is never sent).
constexpr int kDataPointValues[] = {0, 1, 1, 2, 1, 1, 1, 3, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1,
                                    1, 1, 1, 1, 1, 1, 1, 2, 2, 0, 1, 1, 1, 1, 1, 1, 2, 2, 1};
static_assert(std::size(kDataPointValues) == static_cast<std::size_t>(IdCount<DataPointID>()) + 1);

}  // namespace

void CheckCoreRules(const DataSet& data, ProblemSink& sink) {
  const TableSet& t = data.tables;
  Each(data, sink, "Ads", t._AdsDatas, [&](const At& at, const AdsData& r) {
    at.NotEmpty("Name", r.Name);
    at.Positive("Limit", r.Limit);
    // The four-times battle speed advert does not use up the daily views.
    if (r.ID == IdName(AdsID::战斗速度4倍) && r.IsBattleAds == 0) at.Problem("IsBattleAds", "战斗速度4倍应不为0");
  });
  Each(data, sink, "Coin", t._CoinDatas, [&](const At& at, const CoinData& r) {
    if (!(r.Multiple > 0 && r.Multiple <= 1000))
      at.Problem("Multiple", fmt::format("应在0到1000之间(不含0), 实为{}", r.Multiple));
  });
  Each(data, sink, "DataPoint", t._DataPointDatas, [&](const At& at, const DataPointData& r) {
    at.NotEmpty("Name", r.Name);
    at.Range("IsOnce", r.IsOnce, 0, 1);
    for (std::size_t i = 0; i < r.Keys.size(); ++i)
      if (r.Keys[i].empty()) at.Problem(fmt::format("Keys[{}]", i), "不能为空");
    const auto id = ParseIdOr<DataPointID>(r.ID);
    if (id == DataPointID::None) return;
    const int values = kDataPointValues[static_cast<std::size_t>(id)];
    if (static_cast<int>(r.Keys.size()) != values)
      at.Problem("Keys", fmt::format("有{}个参数名, 而该打点发送{}个值", r.Keys.size(), values));
  });
  Each(data, sink, "GameSystem", t._GameSystemDatas, [&](const At& at, const GameSystemData& r) {
    at.NotEmpty("IconName", r.IconName);
    at.NotEmpty("Des", r.Des);
  });
  std::unordered_set<std::string> products;
  Each(data, sink, "MyIAP", t._MyIAPDatas, [&](const At& at, const MyIAPData& r) {
    at.Rewards("RewardID", r.RewardID, "Count", r.Count);
    if (r.ProductID.empty()) at.Problem("ProductID", "不能为空");
    else if (!products.insert(r.ProductID).second) at.Problem("ProductID", fmt::format("{}重复", r.ProductID));
    at.Positive("Price", r.Price);
    at.NotNegative("ProductType", r.ProductType);
    at.NotEmpty("RewardID", r.RewardID);
  });
}

}  // namespace Ostrel::DataCheck
