#pragma once
// What the equipment grid and the forge's grid share: their spacing and
// padding, and the three-way compare their sort rules are made of.
#include <string_view>

namespace Ostrel::EquipGridHelpers {

inline constexpr float kGridSpacing = 8;
inline constexpr int kGridPadding = 12;

// -1, 0 or 1 as a is below, equal to or above b.
inline int Cmp(int a, int b) { return (a > b) - (a < b); }
inline int Cmp(std::string_view a, std::string_view b) { return Cmp(a.compare(b), 0); }

}  // namespace Ostrel::EquipGridHelpers
