#pragma once
// What the gacha's pop-up cells share: icon sprites from the icon atlas, and
// the dark band a count stands on over a bright frame.
#include <string_view>

#include "core/atlas/atlas_manager.h"
#include "core/kernel/game_entry.h"
#include "core/ui/ui_builder.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/graphic.h"
#include "shop/shop_icons.h"

namespace Ostrel::GachaCells {

using ShopIcons::SetSprite;

// Under the count at the frame's foot.
inline void CountBand(UINode& frame, float height = 40) {
  frame.Child("CountBg", [&](UINode& p) {
    p.Anchors({0, 0}, {1, 0}).Pivot(0.5f, 0).At(0, 0).Do([&](UINode& x) { x.rect()->set_sizeDelta({0, height + 4}); });
    p.Image().Color({0, 0, 0, 0.7f}).NoRaycast();
  });
}

}  // namespace Ostrel::GachaCells
