// TravelerData: the ownership flag of a traveler.
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "core/sdk/iap_manager.h"
#include "data/tables/traveler_tables.h"

namespace Ostrel {

namespace {
std::string HasGetKey(const std::string& id) { return "TravelerHasGet" + id; }
}  // namespace

bool TravelerData::HasGet() const {
  if (GameEntry::GameData()->GetBool(HasGetKey(ID), false)) return true;
  // A purchase completed before ownership was kept with it still owns the hero.
  IAPManager* iap = GameEntry::IAP();
  return UnlockType == kUnlockByPurchase && iap && iap->IsPurchased(kStoreProduct);
}

void TravelerData::SetHasGet(bool value) const { GameEntry::GameData()->SetBool(HasGetKey(ID), value); }

}  // namespace Ostrel
