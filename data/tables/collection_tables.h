#pragma once
// Row classes of the configuration tables: the collection album.
#include <memory>
#include <string>
#include <vector>

#include "ids/collection_ids.h"
#include "data/tables/row.h"

namespace Ostrel {

struct CollectionAchievementData : BaseData {
  std::string Des;
  std::string AttributeId;
  int TargetCount = 0;
  std::vector<float> AttributeUp;
  std::vector<int> UpperLimit;
  int IsPCT = 0;
  std::string Type;
};
OSTREL_ROW(CollectionAchievementData, ID, Des, AttributeId, TargetCount, AttributeUp, UpperLimit, IsPCT, Type)

struct CollectionAlbumData : BaseData {
  std::string IconName;
  std::string Name;
  std::string Des;
  int Rare = 0;
  std::string BasicAttributeId;
  std::vector<float> BasicAttributeUp;
  std::string AttributeId;
  std::vector<float> AttributeUp;
  int IsPercentage = 0;
  std::string AchievementId;
  std::string WeaponId;
  std::string PetId;

  // The player's state of this album item (defined in data/rewards/album_holding.cpp).
  bool IsUnlock() const;
  int PieceCount() const;
  int StarCount() const;
  // PieceCount += count (negative spends), then RefreshCollection with the album.
  void AddPiece(int count, bool needSendEvent = true);
  // Unlocks the item, putting its bonuses on the attribute sheet, then sends
  // CollectionUnLock with the album. Pieces are not spent.
  void DoUnlock();
};
OSTREL_ROW(CollectionAlbumData, ID, IconName, Name, Des, Rare, BasicAttributeId, BasicAttributeUp, AttributeId,
           AttributeUp, IsPercentage, AchievementId, WeaponId, PetId)

struct CollectionSuitData : BaseData {
  std::string Name;
  std::vector<std::string> CollectionID;
  std::string AttributeId;
  std::vector<float> AttributeUp;
};
OSTREL_ROW(CollectionSuitData, ID, Name, CollectionID, AttributeId, AttributeUp)

struct CollectionUpgradeData : BaseData {
  int RPiece = 0;
  int RIronStone = 0;
  int SPiece = 0;
  int SIronStone = 0;
  int SRPiece = 0;
  int SRIronStone = 0;
  int SSRPiece = 0;
  int SSRIronStone = 0;
  int URIronStone = 0;
  int URPiece = 0;
};
OSTREL_ROW(CollectionUpgradeData, ID, RPiece, RIronStone, SPiece, SIronStone, SRPiece, SRIronStone, SSRPiece,
           SSRIronStone, URIronStone, URPiece)

}  // namespace Ostrel
