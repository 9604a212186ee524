#pragma once
// Row classes of the configuration tables: rewards and the small reward-bearing rows.
#include <memory>
#include <string>
#include <vector>

#include "data/ids/reward_ids.h"
#include "data/tables/row.h"

namespace Ostrel {

struct DailyRewardData : BaseData {
  std::vector<std::string> FirstRoundRewardId;
  std::vector<int> FirstRoundRewardCount;
  std::vector<std::string> RoundRewardId;
  std::vector<int> RoundRewardCount;

  // Day1 is 1 ... Day7 is 7 (0 for an ID that is no DailyRewardID).
  int DayIndex() const { return static_cast<int>(ParseIdOr<DailyRewardID>(ID)); }
};
OSTREL_ROW(DailyRewardData, ID, FirstRoundRewardId, FirstRoundRewardCount, RoundRewardId, RoundRewardCount)

struct IdleIncomeData : BaseData {
  int Coin = 0;
  int Diamond = 0;
};
OSTREL_ROW(IdleIncomeData, ID, Coin, Diamond)

struct PassData : BaseData {
  int TargetLv = 0;
  std::vector<std::string> FreeRewardId;
  std::vector<int> FreeRewardCount;
  std::vector<std::string> IAPRewardId;
  std::vector<int> IAPRewardCount;
};
OSTREL_ROW(PassData, ID, TargetLv, FreeRewardId, FreeRewardCount, IAPRewardId, IAPRewardCount)

// One grantable item; lookups hand out deep copies.
struct RewardData : BaseData {
  std::string IconFrame;
  std::string IconName;
  int Weights = 0;
  int Reward = 0;
  int RewardType = 0;
  int ShowInBga = 0;
  int ShowEffects = 0;
  std::string LocalizationKey;
  bool IsEquipment = false;
  int QualityLv = 0;
  bool IsPet = false;
  bool IsArtifactSelf = false;
  bool IsArtifactPiece = false;
  bool IsMountSelf = false;
  bool IsMountPiece = false;
  bool isCollection = false;
};
OSTREL_ROW(RewardData, ID, IconFrame, IconName, Weights, Reward, RewardType, ShowInBga, ShowEffects, LocalizationKey, IsEquipment, QualityLv, IsPet, IsArtifactSelf, IsArtifactPiece, IsMountSelf, IsMountPiece, isCollection)

}  // namespace Ostrel
