/*
 * Links the product table to the store and turns the store's answers into saved purchases and
 * rewards. OnSingletonInit subscribes to the store and hands it the product list; Purchase only
 * forwards a request, and the answer arrives in OnPurchaseSuccess or OnPurchaseFailed. A success
 * sends IAPResultBeform, saves the bought flag, then sends IAPResultAfter. DoEvent listens to
 * both, gathers into the shared rewards list and passes the result to the grant hook. The flag
 * must be saved between the two events, as the first-purchase bonus depends on it being unset.
 */
#include "core/sdk/iap_manager.h"

#include <algorithm>
#include <utility>

#include "core/kernel/day_text.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_data_store.h"
#include "core/kernel/game_entry.h"
#include "core/tips/tips_manager.h"
#include "engine/core/invariant.h"
#include "engine/core/log.h"
#include "engine/sdk/sdk.h"
#include "ids/reward_ids.h"

namespace Ostrel {

namespace {

// A function-local static is built on first use, so the hook can be installed before the manager
// exists. There is one hook, and installing another replaces it.
IAPManager::GrantHook& Grant() {
  static IAPManager::GrantHook hook;
  return hook;
}

// With the day in the key, yesterday's claim is not found today and reads as false, so no reset
// step is needed.
std::string DailyKey(std::string_view prefix) { return std::string(prefix) + TodayText(); }

constexpr std::string_view kFreeDiamond = "HasGetFreeDiamond";
constexpr std::string_view kAdsFreeReward = "HasGetAdsFreeReward";
constexpr std::string_view kMiningReward = "HasGetMiningReward";
constexpr std::string_view kGiftPackReward = "HasGetGiftPackReward";
constexpr std::string_view kGiftPackTimes = "GiftPackTimes";

// Relies on the six packs having consecutive values; an identifier inserted between them would
// count as a pack too.
bool IsDiamondPack(MyIAPID id) {
  const int v = static_cast<int>(id);
  return v >= static_cast<int>(MyIAPID::钻石1) && v <= static_cast<int>(MyIAPID::钻石6);
}

auto& StoreSdk() { return Brannic::BRIAPManager::Instance(); }

}  // namespace

void IAPManager::SetGrantHook(GrantHook hook) { Grant() = std::move(hook); }

std::string IAPManager::ProductKey(MyIAPID id) { return std::string(kProductPrefix) + std::string(IdName(id)); }

const MyIAPData* IAPManager::GetMyIAPData(MyIAPID id) const {
  const std::string_view name = IdName(id);
  // Without this check an identifier that has no name would match a row whose ID is blank.
  if (name.empty()) return nullptr;
  for (const MyIAPData& row : SdkTables::ProductRows())
    if (row.ID == name) return &row;
  return nullptr;
}

const MyIAPData* IAPManager::FindByProductID(std::string_view productId) const {
  for (const MyIAPData& row : SdkTables::ProductRows())
    if (row.ProductID == productId) return &row;
  return nullptr;
}

void IAPManager::OnSingletonInit() {
  IAPList.clear();
  for (const MyIAPData& row : SdkTables::ProductRows()) {
    engine::sdk::IAPData data;
    data.id = row.ProductID;
    data.productType = row.ProductType;
    data.defaultPrice = row.Price;
    data.desc = "$" + engine::FormatFloat(row.Price);
    data.rewardType = row.ProductID;
    // The record carries no amount; what a purchase grants is read from the table row in DoEvent.
    data.rewardNum = 0;
    IAPList.push_back(std::move(data));
  }
  auto& store = StoreSdk();
  // Subscribed before the store is asked: a store that answers at once
  // (the instant stand-in of tests) is heard too.
  initSub_ = store.InitSuccess += [] { Brannic::BRIAPManager::Instance().RestorePurchase(); };
  restoreSub_ = store.RestoreResult += [this](bool) { HidePurchasing(); };
  successSub_ = store.PurchaseSuccess += [this](const std::string& productId, int) { OnPurchaseSuccess(productId); };
  failedSub_ = store.PurchaseFailed += [this](const std::string& productId) { OnPurchaseFailed(productId); };
  store.Init(IAPList);
}

// Three of the handlers capture this, so they must be removed before the manager is gone, or the
// store would call into a destroyed object.
void IAPManager::OnDestroyed() {
  auto& store = StoreSdk();
  store.InitSuccess -= initSub_;
  store.RestoreResult -= restoreSub_;
  store.PurchaseSuccess -= successSub_;
  store.PurchaseFailed -= failedSub_;
}

void IAPManager::HidePurchasing() {
  if (TipsManager* tips = GameEntry::Tips()) tips->ShowOrHidePuchasing(false);
}

void IAPManager::Purchase(MyIAPID id) {
  const MyIAPData* row = GetMyIAPData(id);
  // Checked before the overlay is shown: with no request sent, no answer would come to hide it.
  if (!row) {
    engine::log::Warningf("找不到ID为<color=red>{}</color>的MyIAPData数据", IdText(id));
    return;
  }
  if (TipsManager* tips = GameEntry::Tips()) tips->ShowOrHidePuchasing(true);
  StoreSdk().Purchase(row->ProductID);
}

bool IAPManager::IsPurchased(MyIAPID id) const {
  GameDataManager* store = GameEntry::GameData();
  return store && store->GetBool(ProductKey(id), false);
}

void IAPManager::OnPurchaseSuccess(const std::string& productId) {
  const MyIAPData* row = FindByProductID(productId);
  const auto id = row ? ParseId<MyIAPID>(row->ID) : std::nullopt;
  if (!id || *id == MyIAPID::None) {
    HidePurchasing();
    engine::log::Warningf("没有商品对应商店的产品{}", productId);
    return;
  }
  // A product of type 1 that is already bought stops here with no event, so a repeated success
  // does not grant its rewards twice. Other types pass through on each purchase.
  if (IsPurchased(*id) && row->ProductType == 1) {
    HidePurchasing();
    engine::log::Info(kNonConsumableAgain);
    return;
  }
  HidePurchasing();
  EventManager::Send(EventID::IAPResultBeform, MakeEventArgs(true, *id));
  Store().SetBool(ProductKey(*id), true);
  EventManager::Send(EventID::IAPResultAfter, MakeEventArgs(true, *id));
}

void IAPManager::OnPurchaseFailed(const std::string& productId) {
  HidePurchasing();
  const MyIAPData* row = FindByProductID(productId);
  const auto id = row ? ParseId<MyIAPID>(row->ID) : std::nullopt;
  if (!id || *id == MyIAPID::None) {
    engine::log::Warningf("没有商品对应商店的产品{}", productId);
    return;
  }
  // A failure sends only the second event, with false. DoEvent returns at once on it, so nothing
  // is granted or marked bought.
  EventManager::Send(EventID::IAPResultAfter, MakeEventArgs(false, *id));
}

void IAPManager::DoEvent(int eventID, const EventArgs& args) {
  const bool* success = EventArg<bool>(args, 0);
  const MyIAPID* id = EventArg<MyIAPID>(args, 1);
  // An argument that is missing or of another type ends the handling here, as does a failed
  // purchase.
  if (!success || !*success || !id) return;
  const MyIAPData* row = GetMyIAPData(*id);
  if (!row) return;
  if (eventID == static_cast<int>(EventID::IAPResultBeform)) {
    // The first purchase of each diamond pack gives its diamonds twice (the
    // product is not marked bought yet at this step).
    if (IsDiamondPack(*id) && !IsPurchased(*id) && !row->Count.empty())
      rewards.push_back({std::string(IdName(RewardID::钻石)), row->Count[0]});
    return;
  }
  if (eventID != static_cast<int>(EventID::IAPResultAfter)) return;
  // Names and counts are paired by position, and a surplus on either side is ignored. For a
  // diamond pack with a count of 60, the first purchase already has 60 in the list from the
  // earlier event and gains 60 here, 120 in all; later purchases give 60.
  const std::size_t n = std::min(row->RewardID.size(), row->Count.size());
  for (std::size_t i = 0; i < n; ++i) rewards.push_back({row->RewardID[i], row->Count[i]});
  std::vector<ProductReward> granted = std::move(rewards);
  // Emptied before the hook runs, so a purchase answered from inside the hook starts with no
  // leftovers. A moved-from vector has no guaranteed content, hence the explicit clear.
  rewards.clear();
  // The hook is called even with an empty list; the warning appears only when there was something
  // to grant.
  if (Grant()) Grant()(*id, granted);
  else if (!granted.empty()) engine::log::Warningf("{}的奖励没有发放途径", IdName(*id));
}

engine::sdk::IAPData* IAPManager::GetIAPData(MyIAPID id) {
  const MyIAPData* row = GetMyIAPData(id);
  return row ? StoreSdk().GetIAPData(row->ProductID) : nullptr;
}

std::vector<engine::sdk::IAPData>& IAPManager::GetIAPList() { return StoreSdk().IAPList; }

std::string IAPManager::GetPrice(MyIAPID id) {
  if (const engine::sdk::IAPData* data = GetIAPData(id)) return data->desc;
  const MyIAPData* row = GetMyIAPData(id);
  return row ? "$" + engine::FormatFloat(row->Price) : std::string();
}

// The RestoreResult handler hides this overlay whatever the result. The restore that follows store
// initialisation runs without showing it.
void IAPManager::RestorePurchase() {
  if (TipsManager* tips = GameEntry::Tips()) tips->ShowOrHidePuchasing(true);
  StoreSdk().RestorePurchase();
}

void IAPManager::CheckIAPInit() { StoreSdk().CheckInit(IAPList); }

// Depends on no product, unlike the three claims below.
bool IAPManager::HasGetFreeDiamond() const { return Store().GetBool(DailyKey(kFreeDiamond), false); }
void IAPManager::SetHasGetFreeDiamond(bool value) { Store().SetBool(DailyKey(kFreeDiamond), value); }

// Reads false, meaning claimable, only when the card is bought and today's key is not set. The
// next two claims follow the same rule with their own products.
bool IAPManager::HasGetAdsFreeReward() const {
  return !IsPurchased(MyIAPID::免广告卡) || Store().GetBool(DailyKey(kAdsFreeReward), false);
}
void IAPManager::SetHasGetAdsFreeReward(bool value) { Store().SetBool(DailyKey(kAdsFreeReward), value); }

bool IAPManager::HasGetMiningReward() const {
  return !IsPurchased(MyIAPID::挖矿卡) || Store().GetBool(DailyKey(kMiningReward), false);
}
void IAPManager::SetHasGetMiningReward(bool value) { Store().SetBool(DailyKey(kMiningReward), value); }

bool IAPManager::HasGetGiftPackReward() const {
  return !IsPurchased(MyIAPID::新人好礼) || Store().GetBool(DailyKey(kGiftPackReward), false);
}
void IAPManager::SetHasGetGiftPackReward(bool value) { Store().SetBool(DailyKey(kGiftPackReward), value); }

// The key has no day in it, so this count carries over from one day to the next.
int IAPManager::GiftPackTimes() const { return Store().GetInt(kGiftPackTimes, 0); }
void IAPManager::SetGiftPackTimes(int value) { Store().SetInt(kGiftPackTimes, value); }

}  // namespace Ostrel
