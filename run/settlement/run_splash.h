#pragma once
// The splash transition of the run's end panels: the screens above this
// layer install it; without it the midpoint runs at once.
#include <functional>

namespace Ostrel {

void SetRunSplash(std::function<void(std::function<void()> covered)> splash);
void ShowRunSplash(std::function<void()> covered);

}  // namespace Ostrel
