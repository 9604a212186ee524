#pragma once
// What the hub's pop-ups share: showing and hiding parts, icons from the icon
// atlas, counts written into texts, and the colours of red points and claims.
#include <string>
#include <string_view>

#include "core/atlas/atlas_manager.h"
#include "core/kernel/game_entry.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"

namespace Ostrel::HubWidgets {

inline constexpr engine::Color kRedPointColor{0.9f, 0.15f, 0.15f, 1};
inline constexpr engine::Color kClaimGreen{0.25f, 0.58f, 0.29f, 1};

inline void Show(engine::GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}
inline void Show(engine::Component* c, bool shown) {
  if (c) c->gameObject()->SetActive(shown);
}

// An empty or unknown name leaves the image as it was.
inline void SetIconSprite(engine::ui::Image* image, std::string_view name) {
  AtlasManager* atlas = GameEntry::Atlas();
  if (!image || !atlas || name.empty()) return;
  if (const auto* sprite = atlas->LoadSprite(AtlasType::IconAtlas, name)) image->set_sprite(sprite);
}

// The text with its first "XX" replaced by the value.
inline std::string Fill(std::string text, int value) {
  if (auto at = text.find("XX"); at != std::string::npos) text.replace(at, 2, std::to_string(value));
  return text;
}

}  // namespace Ostrel::HubWidgets
