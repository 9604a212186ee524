/*
 * Maps quality indexes, part indexes and material rewards to the sprites and colours that chest
 * draw results show. The loaders fill arrays the caller owns, and the setters leave an image
 * unchanged when there is no sprite for it.
 */
#include "shop/chests/draw_look.h"

#include <algorithm>

#include "core/atlas/atlas_manager.h"
#include "core/format/color_helper.h"
#include "core/kernel/game_entry.h"
#include "data/tables/reward_tables.h"
#include "engine/assets/sprite_library.h"
#include "engine/ui/graphic.h"

namespace Ostrel::chestdraw {

namespace {

using Color = ColorHelper::EColorType;
constexpr std::array<Color, 6> kColorTypes = {Color::ItemCommon, Color::ItemFine,      Color::ItemRare,
                                              Color::ItemEpic,   Color::ItemLegendary, Color::ItemMythic};

}  // namespace

void LoadQualitySprites(Sprites6& frames, Sprites6& badges) {
  // Frame names count from 1 and badge names from 0, so index 0 loads Img_goty_gezi1 and
  // Img_goty_bwdi0.
  for (std::size_t i = 0; i < frames.size(); ++i) {
    frames[i] = engine::SpriteLibrary::Get("Img_goty_gezi" + std::to_string(i + 1));
    badges[i] = engine::SpriteLibrary::Get("Img_goty_bwdi" + std::to_string(i));
  }
}

void LoadPartSprites(Sprites4& parts) {
  for (std::size_t p = 0; p < parts.size(); ++p)
    parts[p] = engine::SpriteLibrary::Get("Img_goty_bw" + std::to_string(p + 1));
}

void SetSprite(engine::ui::Image* image, const engine::gfx::Sprite* sprite) {
  if (image && sprite) image->set_sprite(sprite);
}

void SetIcon(engine::ui::Image* image, std::string_view name) {
  AtlasManager* atlas = GameEntry::Atlas();
  if (!image || !atlas || name.empty()) return;
  SetSprite(image, atlas->LoadSprite(AtlasType::IconAtlas, name));
}

std::string QualityText(std::string_view text, int quality) {
  // Clamped before the cast, since a negative index would turn into a huge unsigned one: -1 uses
  // the common colour, 9 the mythic.
  const auto q = static_cast<std::size_t>(std::clamp(quality, 0, static_cast<int>(kColorTypes.size()) - 1));
  return ColorHelper::ToColorText(text, kColorTypes[q]);
}

int MaterialQuality(const RewardData& reward) {
  switch (reward.GetRewardID()) {
    case RewardID::装备强化石: return 1;
    case RewardID::装备图纸: return 2;
    // A caller has to test for -1 before using the result: QualityText would clamp it to the
    // common colour, while Entry returns null for it.
    default: return -1;
  }
}

}  // namespace Ostrel::chestdraw
