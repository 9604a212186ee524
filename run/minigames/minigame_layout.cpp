/*
 * Builds the UI nodes for skill cards, effects and caption buttons, and looks up sprites by
 * quality. Card texts start empty and the inner images get no sprite here; the card hands its
 * components back through the pointers in SkillCardParts, so a panel can fill them afterwards.
 * Effect returns its component directly instead.
 */
#include "run/minigames/minigame_layout.h"

#include <string>

#include "engine/assets/sprite_library.h"
#include "engine/fx/particle_effect.h"

namespace Ostrel::MiniGameLayout {

// Each pointer in parts is dereferenced while binding, so all must be set before the call.
void SkillCard(UINode& card, float x, float y, std::string_view sprite, const SkillCardParts& parts) {
  card.At(x, y)
      .Size(440, 660)
      .Image(sprite)
      .Color({0.5f, 0.5f, 0.56f, 1})
      .Button()
      .Bind(*parts.image)
      .Bind(*parts.button);
  // Measured from the top of the 660-high card, the bar covers 16 to 86, the icon container 104 to
  // 304, the title 320 to 390 and the bottom-anchored description 416 to 636.
  card.Child("QualityBar", [&](UINode& q) {
    q.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -16).Size(400, 70).Image().NoRaycast().Bind(*parts.qualityBar);
    q.Child("QualityText", [&](UINode& t) {
      // A dark ink: the quality faces (light grey, yellow, red) are light.
      t.Stretch(10, 4, 10, 4)
          .Text("", 36)
          .TextColor({0.2f, 0.13f, 0.08f, 1})
          .BestFit(18, 36)
          .Bold()
          .NoRaycast()
          .Bind(*parts.qualityText);
    });
  });
  card.Child("SkillContainer", [&](UINode& c) {
    c.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -104).Size(200, 200).Image().NoRaycast().Bind(*parts.container);
    c.Child("SkillIcon", [&](UINode& i) { i.Stretch(16, 16, 16, 16).Image().NoRaycast().Bind(*parts.icon); });
  });
  card.Child("TitleText", [&](UINode& t) {
    t.Anchor(0.5f, 1)
        .Pivot(0.5f, 1)
        .At(0, -320)
        .Size(400, 70)
        .Text("", 42)
        .TextColor(engine::Color::White())
        .BestFit(20, 42)
        .Bold()
        .NoRaycast()
        .Bind(*parts.title);
  });
  card.Child("DesText", [&](UINode& t) {
    t.Anchor(0.5f, 0)
        .Pivot(0.5f, 0)
        .At(0, 24)
        .Size(400, 220)
        .Text("", 30)
        .TextColor(engine::Color::White())
        .BestFit(16, 30)
        .NoRaycast()
        .Bind(*parts.des);
  });
}

// Name "bar" with q 1 gives "bar_yellow"; a q above 2, including a negative index cast to size_t,
// gives grey.
const engine::gfx::Sprite* QualitySprite(std::string_view name, std::size_t q) {
  // Plain faces in the quality's colour: normal, legend, myth.
  static constexpr std::string_view kColours[] = {"grey", "yellow", "red"};
  return engine::SpriteLibrary::Get(std::string(name) + "_" + std::string(kColours[q < 3 ? q : 0]));
}

engine::fx::ParticleEffect* Effect(UINode& node, std::string_view name, engine::Color color) {
  engine::fx::ParticleEffect* effect = nullptr;
  node.Child(std::string(name), [&](UINode& e) {
    // The node starts inactive, so the effect stays hidden until its node is activated.
    e.Size(10, 10).Active(false);
    effect = e.Add<engine::fx::ParticleEffect>();
    effect->set_color(color);
    effect->set_unscaledTime(true);
  });
  return effect;
}

void CaptionButton(UINode& button, float x, float y, std::string_view key, engine::Color color) {
  button.At(x, y).Size(380, 130).Image().Color(color).Button();
  button.Child("Text", [&](UINode& t) {
    t.Stretch(12, 8, 12, 8).LocText(key, 44).TextColor(engine::Color::White()).BestFit(20, 44).Bold().NoRaycast();
  });
}

}  // namespace Ostrel::MiniGameLayout
