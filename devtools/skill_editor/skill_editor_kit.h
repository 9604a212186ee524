#pragma once
// The small widgets the skill editor's panel and rows are made of: plain
// texts (a developer tool shows its texts as written), buttons with a
// caption, check boxes and text inputs.
#include <string_view>

#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"

namespace engine::ui {
class InputField;
class Toggle;
}  // namespace engine::ui

namespace Ostrel {

class MyButton;
class MyText;

namespace SkillEditorKit {

inline constexpr engine::Color kPlate{0.2f, 0.23f, 0.38f, 1};
inline constexpr engine::Color kInput{0.07f, 0.08f, 0.14f, 1};
inline constexpr engine::Color kAction{0.2f, 0.5f, 0.85f, 1};
inline constexpr engine::Color kDanger{0.75f, 0.3f, 0.25f, 1};

// A text of its own rectangle (set by the caller), left-aligned unless told.
UINode& Label(UINode& node, std::string_view text, float size,
              engine::ui::TextAnchor align = engine::ui::TextAnchor::MiddleLeft);
// A button of that size with its caption.
MyButton* CaptionButton(UINode& node, std::string_view caption, engine::Color color, float size = 30);
// A check box with its caption to the right; the node's rectangle holds both.
engine::ui::Toggle* CheckBox(UINode& node, std::string_view caption, float size = 28);
// A text input filling the node.
engine::ui::InputField* TextInput(UINode& node, float size = 30);
// The caption of a button or cell (its "Label" child), when it has one.
MyText* CaptionOf(engine::GameObject* button);

}  // namespace SkillEditorKit
}  // namespace Ostrel
