#pragma once
// What the bubbles' templates share: the click catcher over the screen, the
// body that grows with its texts, the tail, and their colours.
#include <cstddef>
#include <string_view>

#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "engine/ui/layout.h"

namespace Ostrel {

class UIFullScreenPanel;

namespace BubbleParts {

inline constexpr engine::Color kBody{0.1f, 0.12f, 0.22f, 0.97f};
inline constexpr engine::Color kTitleBar{0.2f, 0.24f, 0.4f, 1};
inline constexpr engine::Color kTitle = Palette::kGold;
using Palette::kText;

// A clear full-screen catcher (its one-click mode is the panel's to set).
void ClickMask(UINode& root, UIFullScreenPanel*& field);
// A body of that width whose height follows its children, stacked top down;
// it carries the UIReBuildLayout the placement rebuilds.
void Body(UINode& body, float width, engine::ui::RectOffset padding, float spacing);
// The tail under the body, its pivot at its top centre.
UINode& Tail(UINode& tail);

// Length of a text in UTF-16 units, as the width rules count it.
std::size_t TextUnits(std::string_view utf8);

}  // namespace BubbleParts
}  // namespace Ostrel
