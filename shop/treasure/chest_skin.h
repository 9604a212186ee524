#pragma once
// The chest figure's skin for a chest kind.
#include <fmt/format.h>

#include <string>

namespace Ostrel::TreasureChestLook {

inline std::string ChestSkin(int kind) { return fmt::format("cp_bx{0}", kind + 1); }

}  // namespace Ostrel::TreasureChestLook
