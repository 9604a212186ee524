/*
 * Keeps one process-wide splash hook and passes it the midpoint action; setting an empty hook
 * brings back the direct call, which tolerates an empty action.
 */
#include "run/settlement/run_splash.h"

#include <utility>

namespace Ostrel {

namespace {

std::function<void(std::function<void()>)>& Splash() {
  static std::function<void(std::function<void()>)> splash;
  return splash;
}

}  // namespace

void SetRunSplash(std::function<void(std::function<void()> covered)> splash) { Splash() = std::move(splash); }

void ShowRunSplash(std::function<void()> covered) {
  if (Splash()) Splash()(std::move(covered));
  else if (covered) covered();
}

}  // namespace Ostrel
