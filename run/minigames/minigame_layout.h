#pragma once
// Template pieces the mini-game panels share: a skill card, a hidden effect,
// a captioned button and the per-quality sprites of a card part.
#include <cstddef>
#include <string_view>

#include "core/ui/ui_builder.h"

namespace engine::fx {
class ParticleEffect;
}

namespace Ostrel::MiniGameLayout {

// Where a skill card's parts are bound.
struct SkillCardParts {
  engine::ui::Image** image;
  MyButton** button;
  engine::ui::Image** qualityBar;
  MyText** qualityText;
  engine::ui::Image** container;
  engine::ui::Image** icon;
  MyText** title;
  MyText** des;
};

// A 440 x 660 tappable skill card at (x, y): quality bar and text at the
// top, the icon in its container, the name and the description.
void SkillCard(UINode& card, float x, float y, std::string_view sprite, const SkillCardParts& parts);
// The sprite of a card part for quality index q.
const engine::gfx::Sprite* QualitySprite(std::string_view name, std::size_t q);
// A particle effect on a child of node, hidden until played.
engine::fx::ParticleEffect* Effect(UINode& node, std::string_view name, engine::Color color);
// A 380 x 130 button at (x, y) with a localized caption.
void CaptionButton(UINode& button, float x, float y, std::string_view key, engine::Color color);

}  // namespace Ostrel::MiniGameLayout
