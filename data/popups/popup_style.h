#pragma once
// The colours the reward popups share (a dark panel, a gold title, light text).
#include "engine/core/math.h"

namespace Ostrel::PopupStyle {

inline constexpr engine::Color kPanel{0.14f, 0.17f, 0.3f, 1};
inline constexpr engine::Color kPanelInner{0.09f, 0.11f, 0.2f, 1};
inline constexpr engine::Color kGold{0.98f, 0.78f, 0.3f, 1};
inline constexpr engine::Color kInk{0.2f, 0.13f, 0.08f, 1};
inline constexpr engine::Color kText{0.92f, 0.93f, 0.97f, 1};
inline constexpr engine::Color kMuted{0.62f, 0.66f, 0.78f, 1};
// Deep enough that a white label on it reads (3:1 and more).
inline constexpr engine::Color kButton{0.8f, 0.42f, 0.08f, 1};
inline constexpr engine::Color kClose{0.75f, 0.3f, 0.25f, 1};
inline constexpr engine::Color kCellPlate{0.16f, 0.18f, 0.28f, 1};
inline constexpr engine::Color kToggleOff{0.32f, 0.36f, 0.52f, 1};

}  // namespace Ostrel::PopupStyle
