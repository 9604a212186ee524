#pragma once
// Marks a literal as a localization key where code keeps keys apart from
// the lookup (tables of keys, keys handed to a widget later). The key check
// of the test suite collects every string literal handed straight to LocKey,
// AsLocalization or ChangeKey in the source tree and requires a table row for it.
#include <string_view>

namespace Ostrel {

constexpr std::string_view LocKey(std::string_view key) { return key; }

}  // namespace Ostrel
