/*
 * Holds the delayed answers of the simulated SDK and counts them down in the Update phase. Post
 * queues a callback, Drain runs those that are due, and Reset empties the queue and resets the
 * purchase, advert and analytics parts.
 */
#include "engine/sdk/sdk_runtime.h"

#include "engine/app/app.h"
#include "engine/sdk/adverts.h"
#include "engine/sdk/analytics.h"
#include "engine/sdk/purchases.h"

namespace engine::sdk {

SdkRuntime& SdkRuntime::Get() {
  static SdkRuntime runtime;
  return runtime;
}

SdkRuntime::SdkRuntime() {
  App::Get().AddHook(Phase::Update, [this] { Drain(); });
  App::Get().AddResetHook([this] { Reset(); });
}

void SdkRuntime::SetPresenter(std::unique_ptr<OverlayPresenter> presenter) {
  if (presenter_) presenter_->CloseAll();
  presenter_ = std::move(presenter);
}

void SdkRuntime::Post(int frames, std::function<void()> fn) {
  if (!fn) return;
  if (frames <= 0) {
    fn();
    return;
  }
  queue_.push_back({frames, std::move(fn)});
}

void SdkRuntime::Drain() {
  // Answers posted while draining wait for their own frame count.
  size_t n = queue_.size();
  // Due callbacks are collected first and run after the scan, so they can call Post without
  // disturbing it. A wait of 2 becomes 1 in the first Drain and runs in the second.
  std::vector<std::function<void()>> due;
  for (size_t i = 0; i < n; ++i) {
    Pending p = std::move(queue_.front());
    queue_.pop_front();
    if (--p.frames <= 0) due.push_back(std::move(p.fn));
    else queue_.push_back(std::move(p));
  }
  for (auto& fn : due) fn();
}

void SdkRuntime::Reset() {
  queue_.clear();
  if (presenter_) presenter_->CloseAll();
  presenter_.reset();
  useScript_ = false;
  script_ = SdkScript{};
  AdManager::Instance().Reset();
  BRIAPManager::Instance().Reset();
  SDKBundle::Reset();
}

std::function<void(bool)> Once(std::function<void(bool)> fn) {
  // Copies of the returned function share this flag.
  auto called = std::make_shared<bool>(false);
  return [called, fn = std::move(fn)](bool v) {
    if (*called) return;
    *called = true;
    if (fn) fn(v);
  };
}

}  // namespace engine::sdk
