#pragma once
// What the placeholder of each sprite named by the tables shows: a rim in the
// item's quality colour (the palette of ColorHelper) and, in the middle, a
// symbol by the kind of item or the first characters of its localized name.
// Sprites with fixed names (the stat icons, currencies, frames, buttons) are
// described by the words of their names.
#include <optional>
#include <string_view>

#include "engine/assets/sprite_library.h"

namespace Ostrel::PlaceholderLooks {

// Installs the description in the sprite library; it reads the tables of the
// data manager and the skill catalogue in use when a placeholder is drawn.
void Install();

// The look of one sprite name (none: the library draws it from the name).
std::optional<engine::PlaceholderLook> LookOf(std::string_view sprite);

}  // namespace Ostrel::PlaceholderLooks
