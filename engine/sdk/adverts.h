#pragma once
// Advert singleton of the publisher SDK stand-in.
#include <functional>
#include <string>

namespace engine::sdk {

class AdManager {
 public:
  using Action = std::function<void()>;
  static AdManager& Instance();

  bool IsRewardADReady() const;
  // Calls exactly one of done and failed, once: done when the advert ran to
  // its end, failed when it was skipped, not ready, or another one is showing.
  void ShowRewardAD(const std::string& placement, Action done, Action failed);
  bool IsInterstitialADReady() const;
  void ShowInterstitialAD(const std::string& placement = {}, Action done = {}, Action failed = {});

  bool IsShowing() const { return showing_; }
  int rewardedShown() const { return rewardedShown_; }
  int interstitialShown() const { return interstitialShown_; }
  void Reset();

 private:
  AdManager() = default;
  void Show(bool rewarded, const std::string& placement, Action done, Action failed);
  bool showing_ = false;
  int rewardedShown_ = 0, interstitialShown_ = 0;
  unsigned generation_ = 0;  // answers of a show from before a Reset are dropped
};

}  // namespace engine::sdk
