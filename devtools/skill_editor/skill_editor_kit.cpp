#include "devtools/skill_editor/skill_editor_kit.h"

#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"

namespace Ostrel::SkillEditorKit {

using engine::ui::TextAnchor;

UINode& Label(UINode& node, std::string_view text, float size, TextAnchor align) {
  return node.Text(text, size, align).BestFit(12, size).TextColor(Palette::kText).NoRaycast();
}

MyButton* CaptionButton(UINode& node, std::string_view caption, engine::Color color, float size) {
  MyButton* button = nullptr;
  node.Button().Color(color).Bind(button);
  node.Child("Label", [&](UINode& l) {
    l.Stretch(6, 2, 6, 2).Text(caption, size).BestFit(12, size).Bold().TextColor(engine::Color::White()).NoRaycast();
  });
  return button;
}

engine::ui::Toggle* CheckBox(UINode& node, std::string_view caption, float size) {
  engine::ui::Toggle* toggle = nullptr;
  node.Child("Box", [&](UINode& box) {
    box.Anchor(0, 0.5f).Pivot(0, 0.5f).Size(size + 12, size + 12).Image().Color(kInput);
    toggle = box.Add<engine::ui::Toggle>();
    box.Child("Check", [&](UINode& c) {
      c.Stretch(6, 6, 6, 6).Image().Color(Palette::kGold).NoRaycast();
      toggle->set_graphic(c.Get<engine::ui::Image>());
    });
  });
  node.Child("Label", [&](UINode& l) { Label(l.Stretch(size + 20, 0, 0, 0), caption, size); });
  return toggle;
}

engine::ui::InputField* TextInput(UINode& node, float size) {
  node.Image().Color(kInput);
  auto* field = node.Add<engine::ui::InputField>();
  node.Child("Text", [&](UINode& t) {
    Label(t.Stretch(10, 4, 10, 4), "", size);
    field->set_textComponent(t.Get<MyText>());
  });
  return field;
}

MyText* CaptionOf(engine::GameObject* button) {
  if (!button) return nullptr;
  engine::GameObject* label = button->Find("Label");
  return label ? label->GetComponent<MyText>() : nullptr;
}

}  // namespace Ostrel::SkillEditorKit
