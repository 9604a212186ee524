#pragma once
// Store-purchase singleton of the publisher SDK stand-in.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/signal.h"

namespace engine::sdk {

// One product as the store knows it.
struct IAPData {
  std::string id;          // the store's product id
  int productType = 0;     // 1: non-consumable (bought once for good)
  float defaultPrice = 0;  // list price in US dollars
  std::string desc;        // replaced by the store's price text once initialised
  std::string rewardType;
  int rewardNum = 0;
  std::string iconStr;
};

class BRIAPManager {
 public:
  static BRIAPManager& Instance();

  // Registers the products and connects to the store; InitSuccess follows
  // (later: subscribe after calling Init, as the game does).
  void Init(std::vector<IAPData> products);
  // Starts the initialisation again when the store has not initialised.
  void CheckInit(std::vector<IAPData> products);
  bool IsInitialized() const { return initialized_; }
  // Asks the store to buy; PurchaseSuccess or PurchaseFailed follows once
  // (or PurchasePending, and the answer later). Refused while another
  // purchase is in flight, before init, and for unknown products.
  void Purchase(const std::string& productId);
  // The store reports every owned product again through PurchaseSuccess,
  // then RestoreResult.
  void RestorePurchase();
  IAPData* GetIAPData(std::string_view productId);
  std::vector<IAPData> IAPList;

  Signal<> InitSuccess;
  Signal<const std::string&, int> PurchaseSuccess;  // product id, count
  Signal<const std::string&> PurchaseFailed;        // product id
  Signal<bool> RestoreResult;
  Signal<const std::string&> StateChange;      // "initialized", "init failed", "purchasing", "idle"
  Signal<const std::string&> PurchasePending;  // product id
  Signal<const IAPData&, int> RewardUser;      // record, count

  // Answers a purchase left pending (tests and the desktop overlay).
  void CompletePending(const std::string& productId, bool success);
  bool IsPending(std::string_view productId) const { return pending_.count(std::string(productId)) != 0; }
  bool IsPurchasing() const { return inFlight_; }
  bool IsOwned(std::string_view productId) const { return owned_.count(std::string(productId)) != 0; }
  // Why the last purchase failed ("cancelled", "declined", "not initialised", ...).
  const std::string& lastFailure() const { return lastFailure_; }
  void Reset();

 private:
  BRIAPManager() = default;
  void Answer(const std::string& productId, bool success, const std::string& why);
  void StartInit(int frames);

  bool initialized_ = false;
  bool initializing_ = false;
  bool inFlight_ = false;
  std::set<std::string> owned_, pending_;
  std::string lastFailure_;
  unsigned generation_ = 0;
};

}  // namespace engine::sdk
