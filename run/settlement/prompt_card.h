#pragma once
// The card that the revive and resume prompts share: the pop-up frame with
// a message and two choice buttons.
#include <string_view>

#include "core/ui/ui_builder.h"

namespace engine::ui {
class Graphic;
}

namespace Ostrel {

class MyButton;
class UIBase;

struct PromptCardParts {
  engine::ui::Graphic** mask = nullptr;
  engine::RectTransform** body = nullptr;
  MyButton** close = nullptr;
  MyButton** no = nullptr;
  MyButton** yes = nullptr;
};

void BuildPromptCard(UINode& root, UIBase* panel, std::string_view titleKey, std::string_view messageKey,
                     std::string_view noKey, std::string_view yesKey, PromptCardParts parts);

}  // namespace Ostrel
