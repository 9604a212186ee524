/*
 * Simulates a store for a list of products: it initialises, sells, restores and reports the
 * results through signals. Init has to succeed before a purchase can go ahead; Purchase then gets
 * its answer from the presenter or the script, and Answer turns it into signals. Delayed steps are
 * posted to SdkRuntime together with the generation_ they were made in. Reset raises that number,
 * so an answer from before a reset does nothing.
 */
#include "engine/sdk/purchases.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/sdk/sdk_runtime.h"

namespace engine::sdk {

BRIAPManager& BRIAPManager::Instance() {
  static BRIAPManager m;
  SdkRuntime::Get();  // the runtime's frame hook delivers the answers
  return m;
}

void BRIAPManager::Init(std::vector<IAPData> products) {
  IAPList = std::move(products);
  initialized_ = false;
  StartInit(SdkRuntime::Get().script().initFrames);
}

// Does nothing while an attempt is running or after one succeeded; the list passed in is then
// ignored. After a failed attempt both flags are false, so a new one starts.
void BRIAPManager::CheckInit(std::vector<IAPData> products) {
  if (initialized_ || initializing_) return;
  Init(std::move(products));
}

void BRIAPManager::StartInit(int frames) {
  initializing_ = true;
  unsigned gen = generation_;
  SdkRuntime::Get().Post(frames, [this, gen] {
    if (gen != generation_) return;
    initializing_ = false;
    if (!SdkRuntime::Get().script().initSucceeds) {
      log::Warning("Store: initialisation failed");
      StateChange("init failed");
      return;
    }
    // Set before the signals go out, so a handler can call Purchase at once. A defaultPrice of
    // 1.99 becomes the text US$1.99 below.
    initialized_ = true;
    // The store's own price text replaces the list price.
    for (auto& p : IAPList) p.desc = fmt::format("US${:.2f}", p.defaultPrice);
    StateChange("initialized");
    InitSuccess();
  });
}

// The pointer leads into IAPList and lasts only until that list changes.
IAPData* BRIAPManager::GetIAPData(std::string_view productId) {
  auto it = std::find_if(IAPList.begin(), IAPList.end(), [&](const IAPData& d) { return d.id == productId; });
  return it == IAPList.end() ? nullptr : &*it;
}

void BRIAPManager::Purchase(const std::string& productId) {
  SdkRuntime& rt = SdkRuntime::Get();
  const int frames = rt.script().purchaseFrames;
  // A refusal leaves inFlight_ alone, so a purchase already running goes on undisturbed. The
  // posted lambda owns copies of what it needs, because refuse and its references may be gone when
  // it runs.
  auto refuse = [&](const char* why) {
    log::Warningf("Store: purchase of {} refused ({})", productId, why);
    unsigned gen = generation_;
    rt.Post(frames, [this, gen, productId, why = std::string(why)] {
      if (gen != generation_) return;
      lastFailure_ = why;
      PurchaseFailed(productId);
    });
  };
  if (!initialized_) return refuse("not initialised");
  const IAPData* product = GetIAPData(productId);
  if (!product) return refuse("unknown product");
  if (inFlight_) return refuse("another purchase is in progress");
  inFlight_ = true;
  StateChange("purchasing");
  log::Infof("Store: simulated purchase of {}", productId);
  unsigned gen = generation_;
  if (!rt.useScript()) {
    PurchaseRequest req{productId, product->desc, product->desc};
    rt.presenter()->ShowPurchase(req, Once([this, gen, productId](bool confirmed) {
                                   if (gen != generation_) return;
                                   Answer(productId, confirmed, confirmed ? "" : "cancelled");
                                 }));
    return;
  }
  switch (rt.script().purchaseOutcome) {
    case PurchaseOutcome::Success:
    case PurchaseOutcome::Failure:
    case PurchaseOutcome::Cancel: {
      // The outcome is fixed now, so a script changed during the wait does not alter this
      // purchase.
      PurchaseOutcome o = rt.script().purchaseOutcome;
      rt.Post(frames, [this, gen, productId, o] {
        if (gen != generation_) return;
        Answer(productId, o == PurchaseOutcome::Success, o == PurchaseOutcome::Cancel ? "cancelled" : "declined");
      });
      break;
    }
    case PurchaseOutcome::Pending:
      rt.Post(frames, [this, gen, productId] {
        if (gen != generation_) return;
        pending_.insert(productId);
        inFlight_ = false;  // a deferred payment does not block the store
        StateChange("idle");
        PurchasePending(productId);
      });
      break;
  }
}

void BRIAPManager::CompletePending(const std::string& productId, bool success) {
  // The erase doubles as the check: a second call for the same purchase ends in the warning.
  if (!pending_.erase(productId)) {
    log::Warningf("Store: no pending purchase of {}", productId);
    return;
  }
  inFlight_ = true;  // Answer settles it
  Answer(productId, success, success ? "" : "declined");
}

void BRIAPManager::Answer(const std::string& productId, bool success, const std::string& why) {
  // Cleared before any signal, so a handler can start the next purchase from inside its callback.
  inFlight_ = false;
  StateChange("idle");
  if (!success) {
    lastFailure_ = why;
    log::Infof("Store: purchase of {} failed ({})", productId, why);
    PurchaseFailed(productId);
    return;
  }
  lastFailure_.clear();
  const IAPData* product = GetIAPData(productId);
  if (product && product->productType == 1) owned_.insert(productId);
  // Copied before the signals, because a PurchaseSuccess handler may change IAPList and leave
  // product dangling. An id that is not listed still yields a record, with only its id filled in.
  IAPData record;
  if (product) record = *product;
  else record.id = productId;
  PurchaseSuccess(productId, 1);
  RewardUser(record, 1);
}

void BRIAPManager::RestorePurchase() {
  SdkRuntime& rt = SdkRuntime::Get();
  unsigned gen = generation_;
  rt.Post(rt.script().restoreFrames, [this, gen] {
    if (gen != generation_) return;
    const SdkScript& script = SdkRuntime::Get().script();
    if (!initialized_ || !script.restoreSucceeds) {
      log::Info("Store: restore failed");
      RestoreResult(false);
      return;
    }
    // A merged copy, because handlers may add to owned_ during the loop. An id from both sources
    // is reported once: owned {a, b} and restorable {b, c} give a, b, c.
    std::set<std::string> all = owned_;
    all.insert(script.restorable.begin(), script.restorable.end());
    for (const auto& id : all) {
      // A handler may have called Reset; the rest of the list then stays unreported.
      if (gen != generation_) return;
      if (const IAPData* p = GetIAPData(id); p && p->productType == 1) owned_.insert(id);
      PurchaseSuccess(id, 1);
    }
    if (gen != generation_) return;
    RestoreResult(true);
  });
}

void BRIAPManager::Reset() {
  ++generation_;
  IAPList.clear();
  initialized_ = initializing_ = inFlight_ = false;
  owned_.clear();
  pending_.clear();
  lastFailure_.clear();
  InitSuccess.Clear();
  PurchaseSuccess.Clear();
  PurchaseFailed.Clear();
  RestoreResult.Clear();
  StateChange.Clear();
  PurchasePending.Clear();
  RewardUser.Clear();
}

}  // namespace engine::sdk
