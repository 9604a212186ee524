#pragma once
// What the equipment cell and the forge cells share: their colour sprites,
// the quality plate with its icon, and the corner badges.
#include <array>
#include <string_view>

#include "core/ui/ui_builder.h"

namespace engine {
namespace gfx {
struct Sprite;
}
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class MyText;

namespace equipcell {

using Sprites6 = std::array<const engine::gfx::Sprite*, 6>;
using Sprites4 = std::array<const engine::gfx::Sprite*, 4>;

template <class Table>
const engine::gfx::Sprite* Entry(const Table& table, int index) {
  return index >= 0 && index < static_cast<int>(table.size()) ? table[static_cast<std::size_t>(index)] : nullptr;
}

void SetSprite(engine::ui::Image* image, const engine::gfx::Sprite* sprite);
void Show(engine::ui::Image* image, bool shown);
void Show(MyText* text, bool shown);

// By colour index 0..5: the plate frames and the two badges' backgrounds; by
// part 1..4, at part - 1: the part icons.
void LoadColourSprites(Sprites6& frames, Sprites6& counts, Sprites6& types, Sprites4& parts);

// The plate: frame sprite, inner plate, item icon and the selected frame.
struct PlateNames {
  const char* plate;
  const char* frame;
};
void Plate(UINode& body, const PlateNames& names, engine::ui::Image*& plate, engine::ui::Image*& icon,
           engine::ui::Image*& frame);

// The SSR mark, the part badge and the forge-step badge.
struct BadgeNames {
  const char* ssr;
  const char* typeIcon;
  const char* countContainer;
  const char* count;
};
void Badges(UINode& body, const BadgeNames& names, engine::ui::Image*& typeContainer, engine::ui::Image*& typeIcon,
            engine::ui::Image*& countContainer, MyText*& count, engine::ui::Image*& ssr);

// The level line along the bottom and the lock in its corner.
void LevelAndLock(UINode& body, const char* levelName, MyText*& level, engine::ui::Image*& lock);

}  // namespace equipcell
}  // namespace Ostrel
