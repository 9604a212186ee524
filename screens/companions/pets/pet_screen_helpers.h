#pragma once
// What the pet screens share: their plate and arrow colours, the egg and
// diamond costs' colours, and the round symbol buttons.
#include <cmath>
#include <string_view>

#include "core/ui/ui_builder.h"
#include "engine/core/math.h"

namespace Ostrel::PetScreenHelpers {

inline constexpr engine::Color kPlate{0.18f, 0.21f, 0.36f, 1};
inline constexpr engine::Color kArrow{0.15f, 0.36f, 0.72f, 1};
inline constexpr engine::Color kEggColor{0.95f, 0.85f, 0.6f, 1};
inline constexpr engine::Color kDiamondColor{0.4f, 0.8f, 1, 1};

// A count held as a double, as the whole number shown and compared.
inline int Whole(double v) { return static_cast<int>(std::floor(v)); }

inline UINode& SymbolButton(UINode& b, std::string_view symbol, engine::Color color) {
  b.Button().Color(color);
  b.Child("Label",
          [&](UINode& l) { l.Stretch().Text(symbol, 60).Bold().TextColor(engine::Color::White()).NoRaycast(); });
  return b;
}

}  // namespace Ostrel::PetScreenHelpers
