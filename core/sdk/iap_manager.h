#pragma once
// Real-money products: each "MyIAP" row names a store product. At start the
// manager registers every row with the store and asks it to restore what the
// player owns. A purchase answers later: on success the product is recorded
// as bought and announced in two steps (IAPResultBeform, then IAPResultAfter,
// both with success and the MyIAPID); on the second step the manager hands
// the row's rewards (with the first-purchase bonus of a diamond pack) to the
// grant hook, which the data layer installs to show and grant them.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/kernel/behaviour_ex.h"
#include "core/sdk/sdk_rows.h"
#include "core/singleton.h"
#include "engine/sdk/purchases.h"
#include "ids/core_ids.h"

namespace Ostrel {

// One reward of a purchase: a RewardID name and its amount.
struct ProductReward {
  std::string RewardID;
  int Count = 0;
  bool operator==(const ProductReward&) const = default;
};

class IAPManager : public Singleton<IAPManager, BehaviourEx> {
 public:
  static constexpr std::string_view kProductPrefix = "Product";
  static constexpr std::string_view kNonConsumableAgain = "非消耗类型产品无法重复购买!";

  // Grants what a successful purchase brings: called once per success with
  // the product and its rewards (possibly none). Installed by the data layer.
  using GrantHook = std::function<void(MyIAPID id, const std::vector<ProductReward>& rewards)>;
  static void SetGrantHook(GrantHook hook);

  // Shows the purchase overlay and asks the store; the answer comes later.
  void Purchase(MyIAPID id);
  bool IsPurchased(MyIAPID id) const;
  bool IsNoAds() const { return IsPurchased(MyIAPID::免广告卡); }
  // The store's price text once it has initialised, else "$" and the table price.
  std::string GetPrice(MyIAPID id);
  engine::sdk::IAPData* GetIAPData(MyIAPID id);
  std::vector<engine::sdk::IAPData>& GetIAPList();
  void RestorePurchase();
  void CheckIAPInit();

  // Daily claims of the VIP cards and the gift pack (keys carry the day).
  // The three card and pack flags read true while their product is not
  // bought: there is nothing to take.
  bool HasGetFreeDiamond() const;
  void SetHasGetFreeDiamond(bool value);
  bool HasGetAdsFreeReward() const;
  void SetHasGetAdsFreeReward(bool value);
  bool HasGetMiningReward() const;
  void SetHasGetMiningReward(bool value);
  bool HasGetGiftPackReward() const;
  void SetHasGetGiftPackReward(bool value);
  int GiftPackTimes() const;
  void SetGiftPackTimes(int value);

  // The row of the identifier, and the row selling a store product (null when none).
  const MyIAPData* GetMyIAPData(MyIAPID id) const;
  const MyIAPData* FindByProductID(std::string_view productId) const;
  static std::string ProductKey(MyIAPID id);

  // The store's records of the rows, in table order.
  std::vector<engine::sdk::IAPData> IAPList;
  // What the purchase being answered grants; empty between answers.
  std::vector<ProductReward> rewards;

  std::span<const EventID> HandledEvents() const override {
    return EventList<EventID::IAPResultBeform, EventID::IAPResultAfter>;
  }

 protected:
  void OnSingletonInit() override;
  void OnDestroyed() override;
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  void OnPurchaseSuccess(const std::string& productId);
  void OnPurchaseFailed(const std::string& productId);
  void HidePurchasing();
  int initSub_ = 0, successSub_ = 0, failedSub_ = 0, restoreSub_ = 0;
};

}  // namespace Ostrel
