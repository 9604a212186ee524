#pragma once
// Row classes of the configuration tables: rewards and the small reward-bearing rows.
#include <memory>
#include <string>
#include <vector>

#include "ids/artifact_ids.h"
#include "ids/collection_ids.h"
#include "ids/equipment_ids.h"
#include "ids/pet_ids.h"
#include "ids/reward_ids.h"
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

  // Constructors and counters (defined in data/rewards/reward_data.cpp).
  RewardData() = default;
  RewardData(RewardID id, int reward);
  RewardData(EquipmentID eID, int count, int quality);
  RewardData(PetID pID, int count);
  explicit RewardData(ArtifactID artifactID);
  RewardData(ArtifactID artifactID, int count);
  explicit RewardData(CollectionAlbumID collectionAlbumID);

  // The ID as a RewardID; std::invalid_argument when it names none.
  RewardID GetRewardID() const;
  // The owned amount of an item without a wallet property ("RewardCount" + ID).
  std::string CountKey() const { return "RewardCount" + ID; }
  double Count() const;
  void SetCount(double value) const;
  void AddCount(double count, bool needSendRefreshEvent = true) const;
  // Refuses (false, nothing changed) an amount of zero or less or above Count.
  bool UseCount(double count, bool needSendRefreshEvent = true) const;
  int RewardOwnedCount() const;
  void PushItemToPlayer() const;
};
// Carried in the data; nothing reads them.
OSTREL_ROW_OPTIONAL(RewardData, "IsMountSelf", "IsMountPiece")
OSTREL_ROW(RewardData, ID, IconFrame, IconName, Weights, Reward, RewardType, ShowInBga, ShowEffects, LocalizationKey,
           IsEquipment, QualityLv, IsPet, IsArtifactSelf, IsArtifactPiece, IsMountSelf, IsMountPiece, isCollection)

}  // namespace Ostrel
