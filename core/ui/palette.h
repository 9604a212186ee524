#pragma once
// The game's colours for screens, cards and pop-ups: a dark card with a
// gold title and light text, the dimming mask behind a pop-up, the buttons
// and tabs. Every panel takes its colours from here.
#include "engine/core/math.h"

namespace Ostrel::Palette {

// A full-screen page behind the bars.
inline constexpr engine::Color kScreen{0.1f, 0.13f, 0.24f, 1};
// A card (a pop-up's body) and its darker inset.
inline constexpr engine::Color kCard{0.14f, 0.17f, 0.3f, 1};
inline constexpr engine::Color kCardInner{0.09f, 0.11f, 0.2f, 1};
// A cell's plate on a card.
inline constexpr engine::Color kCellPlate{0.16f, 0.18f, 0.28f, 1};
inline constexpr engine::Color kGold{0.98f, 0.78f, 0.3f, 1};
// Dark text on a light plate.
inline constexpr engine::Color kInk{0.2f, 0.13f, 0.08f, 1};
inline constexpr engine::Color kText{0.92f, 0.93f, 0.97f, 1};
inline constexpr engine::Color kMuted{0.62f, 0.66f, 0.78f, 1};
// Deep enough that a white label on it reads (3:1 and more).
inline constexpr engine::Color kButton{0.8f, 0.42f, 0.08f, 1};
inline constexpr engine::Color kClose{0.75f, 0.3f, 0.25f, 1};
inline constexpr engine::Color kToggleOff{0.32f, 0.36f, 0.52f, 1};
// Tabs: the one on show and the others.
inline constexpr engine::Color kTabOn{0.2f, 0.55f, 0.9f, 1};
inline constexpr engine::Color kTabOff{0.22f, 0.26f, 0.42f, 1};
// The mask behind a pop-up, at the alpha its pop-in fades it to.
inline constexpr float kMaskAlpha = 0.8f;
inline constexpr engine::Color kMask{0, 0, 0, kMaskAlpha};

}  // namespace Ostrel::Palette
