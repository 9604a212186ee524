#pragma once
// The tabs of the navigation bar and the layouts of the resource bar.

namespace Ostrel {

// The bottom tabs, also the index into the tab bar's items.
enum class ENavigationBar : int { Shop = 0, Equipment = 1, Home = 2, Talent = 3, Chests = 4 };
inline constexpr int kNavigationTabCount = 5;

// What the resource bar shows beside coins and diamonds. ShowTraveler has no
// layout of its own (the hero screen switches the traveler element itself).
enum class EResourceBarLayout : int { Default = 0, ShowPower = 1, ShowTower = 2, ShowPet = 3, ShowTraveler = 4 };
inline constexpr int kResourceBarLayoutCount = 4;

}  // namespace Ostrel
