#pragma once
// How the run screen's encounters open the merchant panels: one call each,
// on the run screen's hero, with the encounter's continuation.
#include <functional>

namespace Ostrel {

struct WheelReward;

namespace Merchant {

// The lucky-wheel day's slot machine; then runs after it has closed.
void OpenSlotMachine(std::function<void()> then);
// The wandering merchant's fortune wheel; then receives its result (the
// wheel has applied it already: the encounter only shows it).
void OpenMerchantWheel(std::function<void(const WheelReward&)> then);
// The tree house's five-stage skill pick; then runs after it has closed.
void OpenTreeHouseChoice(std::function<void()> then);

}  // namespace Merchant
}  // namespace Ostrel
