#pragma once
// What the chest draw results share: the quality colours of their names,
// the frame and badge sprites by quality or part, and the chest's coins.
#include <array>
#include <string>
#include <string_view>

namespace engine {
namespace gfx {
struct Sprite;
}
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {
struct RewardData;
}

namespace Ostrel::chestdraw {

using Sprites6 = std::array<const engine::gfx::Sprite*, 6>;
using Sprites4 = std::array<const engine::gfx::Sprite*, 4>;

// The result frames and type badges by quality index, the part icons by part.
void LoadQualitySprites(Sprites6& frames, Sprites6& badges);
void LoadPartSprites(Sprites4& parts);
// The entry at i, or null outside the array.
template <std::size_t N>
const engine::gfx::Sprite* Entry(const std::array<const engine::gfx::Sprite*, N>& sprites, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < N ? sprites[static_cast<std::size_t>(i)] : nullptr;
}
// Sets the image's sprite when there is one.
void SetSprite(engine::ui::Image* image, const engine::gfx::Sprite* sprite);
// The icon-atlas sprite of that name onto the image; nothing when it is missing.
void SetIcon(engine::ui::Image* image, std::string_view name);
// The text coloured by quality index (clamped to the six colours).
std::string QualityText(std::string_view text, int quality);
// The quality index a drawn material shows: 1 for upgrade stones, 2 for
// blueprints; -1 for a reward the chests never give.
int MaterialQuality(const RewardData& reward);

}  // namespace Ostrel::chestdraw
