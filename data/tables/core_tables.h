#pragma once
// Row classes of the configuration tables: adverts, purchases, analytics points, feature gates and coin sources.
// The first three are declared with the SDK facade that reads them (core/sdk/sdk_rows.h).
#include <memory>
#include <string>
#include <vector>

#include "ids/core_ids.h"
#include "core/sdk/sdk_rows.h"
#include "data/tables/row.h"

namespace Ostrel {

OSTREL_ROW(AdsData, ID, Name, Limit, IsBattleAds)

struct CoinData : BaseData {
  float Multiple = 0;
};
OSTREL_ROW(CoinData, ID, Multiple)

OSTREL_ROW(DataPointData, ID, Name, Keys, Des, IsOnce)

// A feature gate.
struct GameSystemData : BaseData {
  std::string IconName;
  std::string Des;
  std::string TargetName;

  // The ID parsed as a GameSystemID (None for an unknown text).
  Ostrel::GameSystemID GameSystemID() const { return ParseIdOr<Ostrel::GameSystemID>(ID); }
  // The persisted unlock flag ("IsSystemUnlock" + ID); every gate starts locked.
  bool IsUnlock() const;
  // Writes the flag and does nothing else (false locks the gate again).
  void SetIsUnlock(bool value);
  // Unlocks and announces UnlockNewSystem with this row, even when the gate
  // was already open; callers that must not announce twice test IsUnlock first.
  void DoUnlock();
};
OSTREL_ROW(GameSystemData, ID, IconName, Des, TargetName)

// A note for people; nothing reads it.
OSTREL_ROW_OPTIONAL(MyIAPData, "desc")
OSTREL_ROW(MyIAPData, ID, ProductID, Price, ProductType, desc, RewardID, Count)

}  // namespace Ostrel
