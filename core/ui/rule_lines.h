#pragma once
// The body of a rules pop-up: its lines top to bottom, one text per key, each
// shrunk to fit its own box.
#include <span>
#include <string_view>

namespace Ostrel {

class UINode;

// Adds "Rules" under the card, holding "Rule1", "Rule2", ... of lineHeight each.
void RuleLines(UINode& card, std::span<const std::string_view> keys, float lineHeight);

}  // namespace Ostrel
