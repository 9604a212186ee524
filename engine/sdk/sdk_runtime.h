#pragma once
// The local stand-in of the publisher's SDK: on the desktop there is no
// store and no advert network, so purchases and adverts are answered either
// by an overlay that asks the player (a presenter the program installs) or,
// in tests and headless runs, by a script. Every answer reaches the game on
// the main thread: at once inside the call, or from the Update phase a
// given number of frames later.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::sdk {

enum class AdOutcome { Done, Failed };
enum class PurchaseOutcome { Success, Failure, Cancel, Pending };

struct SdkScript {
  bool rewardedReady = true;
  bool interstitialReady = true;
  AdOutcome advertOutcome = AdOutcome::Done;
  // The outcomes of the next adverts shown, in order (a script of several
  // answers); once they are used up, advertOutcome answers.
  std::deque<AdOutcome> advertOutcomes;
  PurchaseOutcome purchaseOutcome = PurchaseOutcome::Success;
  bool initSucceeds = true;
  bool restoreSucceeds = true;
  // Products the store reports as owned on a restore (besides the
  // non-consumables bought in this run).
  std::vector<std::string> restorable;
  // Frames until the answer; 0 answers inside the call. The store answers
  // later by default, as a real one does.
  int advertFrames = 1;
  int purchaseFrames = 1;
  int initFrames = 1;
  int restoreFrames = 1;
  void SetAllFrames(int frames) { advertFrames = purchaseFrames = initFrames = restoreFrames = frames; }
};

struct PurchaseRequest {
  std::string productId;
  std::string description;
  std::string price;  // the store's price text
};

struct AdvertRequest {
  bool rewarded = true;
  std::string placement;
  float seconds = 2.0f;  // how long the simulated advert runs
};

// Shows the simulated store and advert overlays. Each Show must call its
// answer exactly once (extra calls are ignored): a purchase with whether the
// player confirmed, an advert with whether it ran to its end (false: skipped).
class OverlayPresenter {
 public:
  virtual ~OverlayPresenter() = default;
  virtual void ShowPurchase(const PurchaseRequest& request, std::function<void(bool confirmed)> answer) = 0;
  virtual void ShowAdvert(const AdvertRequest& request, std::function<void(bool completed)> answer) = 0;
  // Takes every overlay down without answering (teardown).
  virtual void CloseAll() {}
};

class SdkRuntime {
 public:
  static SdkRuntime& Get();

  SdkScript& script() { return script_; }
  // With a presenter the player answers purchases and adverts; the script
  // still decides readiness, init and restore. useScript forces the script.
  void SetPresenter(std::unique_ptr<OverlayPresenter> presenter);
  OverlayPresenter* presenter() const { return presenter_.get(); }
  bool useScript() const { return useScript_ || !presenter_; }
  void set_useScript(bool s) { useScript_ = s; }

  // Runs fn now (frames <= 0) or in the Update phase `frames` frames later.
  void Post(int frames, std::function<void()> fn);
  size_t PendingCount() const { return queue_.size(); }
  // Delivers what is due (the Update phase hook).
  void Drain();

  // Back to the defaults: the script, no presenter, nothing pending, and the
  // purchase, advert and analytics stand-ins forgotten (tests).
  void Reset();

  SdkRuntime(const SdkRuntime&) = delete;
  SdkRuntime& operator=(const SdkRuntime&) = delete;

 private:
  SdkRuntime();
  struct Pending {
    int frames;
    std::function<void()> fn;
  };
  SdkScript script_;
  std::unique_ptr<OverlayPresenter> presenter_;
  bool useScript_ = false;
  std::deque<Pending> queue_;
};

// Wraps a handler so that only its first call goes through.
std::function<void(bool)> Once(std::function<void(bool)> fn);

}  // namespace engine::sdk
