#pragma once
// How the run screen's encounters open the merchant panels: one call each,
// with the encounter's continuation. Each returns false when the panel
// could not open (the caller goes on at once).
#include <functional>

namespace Ostrel {

class CharacterBase;
struct WheelReward;

namespace Merchant {

// The lucky-wheel day's slot machine; then runs after it has closed.
bool OpenSlotMachine(CharacterBase* hero, std::function<void()> then);
// The wandering merchant's fortune wheel; then receives its result (the
// wheel has applied it already: the encounter only shows it).
bool OpenMerchantWheel(CharacterBase* hero, std::function<void(const WheelReward&)> then);
// The tree house's five-stage skill pick; then runs after it has closed.
bool OpenTreeHouseChoice(CharacterBase* hero, std::function<void()> then);

}  // namespace Merchant
}  // namespace Ostrel
