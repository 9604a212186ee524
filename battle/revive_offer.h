#pragma once
// The advert revive offered to the dying hero, asked of the run's pop-up
// through OpenPanel, so that the fight itself stays free of any UI.
#include <functional>

namespace Ostrel {

// answer(true) when the player took the revive, answer(false) when not; at
// once false when there is no pop-up to ask with.
void OfferRevive(std::function<void(bool)> answer);

}  // namespace Ostrel
