/*
 * Stateless inline shorthands over the running game: the manager accessors dereference what
 * GameEntry holds, so they need a started game, while the widget readers accept null and return a
 * plain value that an expectation can compare.
 */
#pragma once
// What the screens' tests share: the managers they read, localized texts and
// their colour marks, and whether a part is shown, greyed or drawn.
#include <memory>
#include <string>
#include <string_view>

#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/equipment_manager.h"
#include "data/managers/pet_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/tables/equipment_tables.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"

namespace screenstest {

// Turns seconds into frame counts for bounded waits: 3 * kFps is 180 frames.
inline constexpr int kFps = 60;
// Ends in a slash so that a child's path can be appended directly.
inline constexpr std::string_view kArtifactRoot = "UIRoot/PopUI/UIArtifact/Background/";

inline Ostrel::DataManager& Data() { return *Ostrel::GameEntry::Data(); }
inline Ostrel::EquipmentManager& EM() { return *Ostrel::GameEntry::Equipment(); }
inline Ostrel::PetManager& PM() { return *Ostrel::GameEntry::Pet(); }
inline Ostrel::PlayerDataManager& Player() { return *Ostrel::GameEntry::PlayerData(); }

// A new piece of equipment of that row, owned.
inline std::shared_ptr<Ostrel::EquipmentData> Own(std::string_view row, int quality = 0) {
  // The row's lookup is dereferenced unchecked, so the row must exist in the equipment table.
  return EM().GetNewEquipment(*Data().GetEquipmentData(row), quality);
}

inline std::string Loc(std::string_view key) { return Ostrel::UtilExtension::AsLocalization(key); }
// The result carries the colour markup, so it matches a widget's whole text, not the bare words.
inline std::string Red(std::string_view text) {
  return Ostrel::ColorHelper::ToColorText(text, Ostrel::ColorHelper::EColorType::DangerousText);
}
inline std::string White(std::string_view text) {
  return Ostrel::ColorHelper::ToColorText(text, Ostrel::ColorHelper::EColorType::White);
}
inline std::string Text(const Ostrel::MyText* t) { return t ? t->text() : std::string("<none>"); }

inline bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
inline bool Shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
// Null counts as not grey, so expecting false also passes when the graphic is missing.
inline bool Grey(const engine::ui::Graphic* g) { return g && g->material() != engine::gfx::Material::Normal; }
// A null image and an image without a sprite both give an empty string.
inline std::string SpriteOf(const engine::ui::Image* image) {
  return image && image->sprite() ? image->sprite()->name : std::string();
}

}  // namespace screenstest
