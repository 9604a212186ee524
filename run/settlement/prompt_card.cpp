/*
 * Builds a prompt card from text keys and hands the created widgets back through pointers to the
 * caller's own fields. PopupFrame supplies mask, card and close button, and ChoiceButton adds the
 * two answers. No click handlers are attached here; the panels do that in OnInit.
 */
#include "run/settlement/prompt_card.h"

#include "core/ui/popup_frame.h"
#include "core/widgets/my_button.h"
#include "core/ui/palette.h"
#include "engine/ui/graphic.h"

namespace Ostrel {

namespace {

// The label ignores raycasts so that a press on the text reaches the button.
void ChoiceButton(UINode& body, const char* name, std::string_view key, engine::Color color, float x, MyButton** into) {
  body.Child(name, [&](UINode& b) {
    b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(x, 50).Size(320, 130).Button().Color(color).Bind(*into);
    b.Child("Label", [&](UINode& l) {
      l.Stretch(10, 8, 10, 8).LocText(key, 48).BestFit(24, 48).Bold().TextColor(engine::Color::White()).NoRaycast();
    });
  });
}

}  // namespace

void BuildPromptCard(UINode& root, UIBase* panel, std::string_view titleKey, std::string_view messageKey,
                     std::string_view noKey, std::string_view yesKey, PromptCardParts parts) {
  using namespace Palette;
  // Both prompts answer their close button themselves.
  auto frame = PopupFrame::Build(root, panel,
                                 PopupFrameSpec(860, 640).Title(titleKey).CloseName("CloseButton").OwnCloseAction());
  // Each slot in parts is dereferenced unchecked, so the caller must fill in all five.
  frame.mask.Bind(*parts.mask);
  frame.Close().Bind(*parts.close);
  UINode bg = frame.card;
  bg.Bind(*parts.body);
  bg.Child("Message", [&](UINode& t) {
    t.At(0, 40).Size(740, 200).LocText(messageKey, 44).BestFit(22, 44).TextColor(kText).NoRaycast();
  });
  // At 320 wide, the buttons span -350 to -30 and 30 to 350, which leaves a gap of 60 inside the
  // 860 card.
  ChoiceButton(bg, "btnNo", noKey, {0.55f, 0.55f, 0.6f, 1}, -190, parts.no);
  ChoiceButton(bg, "btnSure", yesKey, {0.25f, 0.6f, 0.3f, 1}, 190, parts.yes);
}

}  // namespace Ostrel
