#pragma once
// What the hero screens' shells share: a tab screen behind the bars and a
// titled pop-up card with a close button, in the game's colours.
#include <string_view>

#include "core/ui/ui_builder.h"

namespace Ostrel {
class UIBase;
}

namespace Ostrel::HeroShell {

inline constexpr engine::Color kScreen{0.1f, 0.13f, 0.24f, 1};
inline constexpr engine::Color kCard{0.14f, 0.17f, 0.3f, 1};
inline constexpr engine::Color kCardInner{0.09f, 0.11f, 0.2f, 1};
inline constexpr engine::Color kGold{0.98f, 0.78f, 0.3f, 1};
inline constexpr engine::Color kText{0.92f, 0.93f, 0.97f, 1};
inline constexpr engine::Color kMuted{0.62f, 0.66f, 0.78f, 1};
inline constexpr engine::Color kClose{0.75f, 0.3f, 0.25f, 1};

// A full-screen tab screen: its title and a line saying what comes there.
UINode TabScreen(engine::GameObject* parent, std::string_view name, std::string_view titleKey,
                 std::string_view noteKey);
// A dimmed pop-up with a card of that size, its title and a close button
// that closes the panel; returns the card.
UINode PopupCard(UINode& root, UIBase* panel, float width, float height, std::string_view titleKey);

}  // namespace Ostrel::HeroShell
