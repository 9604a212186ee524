/*
 * Decides whether an advert may start, counts it and passes its outcome to the caller. Both public
 * show calls go through Show, which refuses, takes the outcome from the script or hands the
 * request to the presenter. showing_ blocks a second advert until the first ends or Reset is
 * called.
 */
#include "engine/sdk/adverts.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/sdk/sdk_runtime.h"

namespace engine::sdk {

AdManager& AdManager::Instance() {
  static AdManager m;
  SdkRuntime::Get();  // the runtime's frame hook delivers the answers
  return m;
}

bool AdManager::IsRewardADReady() const { return SdkRuntime::Get().script().rewardedReady && !showing_; }
bool AdManager::IsInterstitialADReady() const { return SdkRuntime::Get().script().interstitialReady && !showing_; }

void AdManager::ShowRewardAD(const std::string& placement, Action done, Action failed) {
  Show(true, placement, std::move(done), std::move(failed));
}

void AdManager::ShowInterstitialAD(const std::string& placement, Action done, Action failed) {
  Show(false, placement, std::move(done), std::move(failed));
}

void AdManager::Show(bool rewarded, const std::string& placement, Action done, Action failed) {
  SdkRuntime& rt = SdkRuntime::Get();
  SdkScript& script = rt.script();
  const char* kind = rewarded ? "rewarded" : "interstitial";
  auto answer = Once([done = std::move(done), failed = std::move(failed)](bool ok) {
    if (ok) {
      if (done) done();
    } else if (failed) {
      failed();
    }
  });
  bool ready = rewarded ? script.rewardedReady : script.interstitialReady;
  if (!ready || showing_) {
    log::Infof("Advert ({}, {}): {}", kind, placement, showing_ ? "another advert is showing" : "not ready");
    // A refusal leaves showing_ and the counters alone, so the advert already running is not
    // disturbed.
    rt.Post(script.advertFrames, [answer] { answer(false); });
    return;
  }
  showing_ = true;
  (rewarded ? rewardedShown_ : interstitialShown_)++;
  unsigned gen = generation_;
  auto finish = [this, gen, answer, kind, placement](bool completed) {
    // An advert started at generation 0 and answered after Reset made it 1 is ignored, so it
    // cannot clear showing_ for a newer one.
    if (gen != generation_) return;
    // Cleared before the answer, so a callback can start the next advert straight away.
    showing_ = false;
    log::Infof("Advert ({}, {}): {}", kind, placement, completed ? "done" : "skipped");
    answer(completed);
  };
  if (rt.useScript()) {
    AdOutcome outcome = script.advertOutcome;
    // Queued outcomes are used front first, one per advert shown; once they run out, advertOutcome
    // applies.
    if (!script.advertOutcomes.empty()) {
      outcome = script.advertOutcomes.front();
      script.advertOutcomes.pop_front();
    }
    bool ok = outcome == AdOutcome::Done;
    rt.Post(script.advertFrames, [finish, ok] { finish(ok); });
    return;
  }
  AdvertRequest req{rewarded, placement, rewarded ? 2.0f : 1.0f};
  rt.presenter()->ShowAdvert(req, Once([finish](bool completed) { finish(completed); }));
}

void AdManager::Reset() {
  showing_ = false;
  rewardedShown_ = interstitialShown_ = 0;
  ++generation_;
}

}  // namespace engine::sdk
