#pragma once
// Small helpers the screens' files share: showing and hiding, wiring
// buttons, icons from the icon atlas, a tip, a sound, and a pop-up's frame.
// A file takes the ones it uses with using-declarations; kept out of Ostrel
// itself so that argument-dependent lookup on the game's types never finds them.
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "core/atlas/atlas_manager.h"
#include "core/audio/audio_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/tips/tips_manager.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/widgets/my_button.h"
#include "data/managers/level_manager.h"
#include "engine/core/math.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"

namespace Ostrel::ScreenHelpers {

inline void Show(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

inline void Show(engine::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}

inline void Wire(MyButton* button, std::function<void()> action) {
  if (button) button->onClick().AddListener(std::move(action));
}

// Drops a button's listeners and its running tweens.
inline void Unwire(MyButton* button) {
  if (!button) return;
  button->onClick().RemoveAllListeners();
  engine::DOKill(button->transform());
}

// An icon-atlas picture; an empty name or one the atlas lacks leaves the old one.
inline void SetSprite(engine::ui::Image* image, std::string_view name) {
  AtlasManager* atlas = GameEntry::Atlas();
  if (!image || !atlas || name.empty()) return;
  if (const auto* sprite = atlas->LoadSprite(AtlasType::IconAtlas, name)) image->set_sprite(sprite);
}

// An icon-atlas picture; a name the atlas lacks leaves the old one.
inline void SetIcon(engine::ui::Image* image, const std::string& name) {
  AtlasManager* atlas = GameEntry::Atlas();
  if (!image || !atlas) return;
  if (const auto* sprite = atlas->LoadSprite(AtlasType::IconAtlas, name)) image->set_sprite(sprite);
}

inline const engine::gfx::Sprite* IconSprite(std::string_view name) {
  AtlasManager* atlas = GameEntry::Atlas();
  return atlas && !name.empty() ? atlas->LoadSprite(AtlasType::IconAtlas, name) : nullptr;
}

inline void Tip(std::string_view key) {
  if (TipsManager* tips = GameEntry::Tips()) tips->ShowTips(UtilExtension::AsLocalization(key));
}

inline void Sound(std::string_view clip) {
  if (AudioManager* audio = GameEntry::Audio()) audio->PlaySound(clip);
}

inline int PassedLevel() {
  const LevelManager* levels = GameEntry::Level();
  return levels ? levels->PassedLevel() : 0;
}

// The red dot on a button that has something new.
inline constexpr engine::Color kRedPoint{0.9f, 0.15f, 0.15f, 1};

// The frame of a pop-up: a mask and a close button that both close it.
template <class Panel>
UINode Frame(UINode& root, Panel* panel, float width, float height, std::string_view title) {
  PopupFrame frame = PopupFrame::Build(
      root, panel, PopupFrameSpec(width, height).Card("Background").CloseName("CloseButton").Title(title).MaskCloses());
  frame.mask.Bind(panel->Mask);
  frame.card.Bind(panel->Background);
  frame.Close().Bind(panel->CloseButton);
  return frame.card;
}

}  // namespace Ostrel::ScreenHelpers
