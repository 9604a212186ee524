#pragma once
// Rows of the tables the SDK facade reads: adverts ("Ads"), analytics points
// ("DataPoint") and store products ("MyIAP"). The table store of the data
// layer loads them with every other table (their JSON mapping lives there);
// the managers of core/sdk find them through SdkTables.
#include <functional>
#include <string>
#include <vector>

#include "core/kernel/base_data.h"

namespace Ostrel {

struct AdsData : BaseData {
  // The placement name handed to the advert service.
  std::string Name;
  // Views allowed per day.
  int Limit = 0;
  // Non-zero: watching does not use up the day's views.
  int IsBattleAds = 0;
};

struct DataPointData : BaseData {
  // The event name of points sent with parameters.
  std::string Name;
  // The parameter names, in the order callers pass the values.
  std::vector<std::string> Keys;
  // The parameters for people, joined by "#" (the error message shows them).
  std::string Des;
  // 1: each combination of values goes out once per installation.
  int IsOnce = 0;
};

struct MyIAPData : BaseData {
  std::string ProductID;
  // The list price in US dollars, shown until the store has answered.
  float Price = 0;
  // 1: non-consumable, bought once for good.
  int ProductType = 0;
  std::string desc;
  // RewardID names and their amounts, position by position.
  std::vector<std::string> RewardID;
  std::vector<int> Count;
};

// Where the SDK managers find their rows: each function gives the rows of
// one table in file order, or null when none are loaded. The data layer
// installs the table store's lists; a test of the core alone installs its own.
struct SdkTables {
  std::function<std::vector<DataPointData>*()> DataPoints;
  std::function<std::vector<AdsData>*()> Ads;
  std::function<std::vector<MyIAPData>*()> Products;

  static void Install(SdkTables tables);
  static const SdkTables& Get();

  // The rows of each table; empty when nothing is installed.
  static std::vector<DataPointData>& DataPointRows();
  static std::vector<AdsData>& AdsRows();
  static std::vector<MyIAPData>& ProductRows();
};

}  // namespace Ostrel
