#pragma once
// What the start screens' templates share: their colours, the band along the
// bottom of a scene and the self-playing story animation.
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "engine/core/math.h"

namespace engine::anim {
class SkeletonFigure;
}

namespace Ostrel::StartWidgets {

using Palette::kGold;
using Palette::kInk;
inline constexpr engine::Color kNight{0.07f, 0.08f, 0.15f, 1};
inline constexpr engine::Color kCream{0.96f, 0.92f, 0.82f, 1};

// A band across the bottom of its parent, of that height.
UINode& BottomBand(UINode& n, float height);

// The story animation of a screen: it plays by itself; the screen does not drive it.
engine::anim::SkeletonFigure* StoryFigure(UINode& n, const char* name, float seconds);

}  // namespace Ostrel::StartWidgets
