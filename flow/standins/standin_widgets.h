#pragma once
// What the stand-in panels' templates share: their colours and a button that
// closes its panel.
#include <string_view>

#include "core/ui/ui_builder.h"
#include "engine/core/math.h"

namespace Ostrel {
class UIBase;
}

namespace Ostrel::StandInWidgets {

inline constexpr engine::Color kInk{0.16f, 0.11f, 0.07f, 1};
inline constexpr engine::Color kParchment{0.96f, 0.91f, 0.8f, 1};
inline constexpr engine::Color kButtonBlue{0.22f, 0.52f, 0.86f, 1};

// Closes the panel through the panel manager (when there is one).
void CloseSelf(UIBase* panel);

// A labelled button that closes its panel.
void CloseButton(UINode& n, UIBase* panel, MyButton*& field, std::string_view labelKey);

}  // namespace Ostrel::StandInWidgets
