#pragma once
// Small pieces the artifact screen's tabs and pop-ups share: texts with
// their placeholders, sprites by name, star rows, counts against a need,
// toasts, and the pop-ins of their widgets.
#include <string>
#include <string_view>

#include "core/atlas/atlas_manager.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"

namespace engine::ui {
class Image;
}

namespace Ostrel {

class MyText;
struct ArtifactData;

namespace artifactparts {

inline constexpr engine::Color kPlate{0.18f, 0.21f, 0.36f, 1};
inline constexpr engine::Color kPlateDark{0.11f, 0.13f, 0.24f, 1};
inline constexpr engine::Color kBar{0.95f, 0.68f, 0.2f, 1};
// Deep enough that a white label on it reads.
inline constexpr engine::Color kArrow{0.15f, 0.36f, 0.72f, 1};
inline constexpr engine::Color kGood{0.55f, 0.92f, 0.4f, 1};
// The frame of the card picked.
inline constexpr engine::Color kSelect{1, 0.85f, 0.3f, 1};

// The key's text in the language shown.
std::string Loc(std::string_view key);
// The key's text with "XX" (and "YY") replaced.
std::string LocXX(std::string_view key, int xx);
std::string LocXXYY(std::string_view key, int xx, int yy);
// "{v}%".
std::string Percent(int value);
// "h/n" in DangerousText when h < n, else White.
std::string CountText(int owned, int need);

void SetText(MyText* text, std::string_view value);
void Show(engine::GameObject* go, bool on);
void Show(engine::Component* c, bool on);
// The sprite of the atlas by name; a name the atlas lacks leaves the image as it is.
void SetSprite(engine::ui::Image* image, std::string_view name, AtlasType atlas = AtlasType::IconAtlas);
// Child i of the row shows the filled star when i < filled, else the empty one.
void FillStars(engine::RectTransform* row, int filled);
// Shows the toast of the key.
void Toast(std::string_view key);

// Gives the host's pooled figures back to their pool and destroys anything
// else standing on it.
void ReleaseFigures(engine::RectTransform* host);
// Replaces what stands on the host with the artifact's figure, idling.
void ShowIdleFigure(engine::RectTransform* host, const ArtifactData& data);

// Kills the rect's tweens, then scales it from 0 to full size in seconds.
engine::Tween PopFromZero(engine::RectTransform* rect, float seconds = 0.2f);
// Sets every child of parent to scale 0, then grows each in turn to full
// size in seconds, gap apart.
engine::Tween GrowChildrenInTurn(engine::RectTransform* parent, float seconds, float gap);

// A label: a text of that size and colour that lets the pointer through.
UINode& Label(UINode& n, float fontSize, engine::Color color = Palette::kText,
              engine::ui::TextAnchor align = engine::ui::TextAnchor::MiddleCenter);
// A plain button with a localized label on a colour.
UINode& KeyButton(UINode& b, std::string_view key, engine::Color color, float fontSize = 40);
// A plain button with a symbol (not a key) on a colour.
UINode& SymbolButton(UINode& b, std::string_view symbol, engine::Color color, float fontSize = 40);
// A row of count empty stars of size each, spacing apart.
UINode& StarRow(UINode& n, int count, float size, float spacing);

}  // namespace artifactparts
}  // namespace Ostrel
