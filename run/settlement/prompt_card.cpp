#include "run/settlement/prompt_card.h"

#include "core/widgets/my_button.h"
#include "data/popups/popup_style.h"
#include "engine/ui/graphic.h"

namespace Ostrel {

namespace {

void ChoiceButton(UINode& body, const char* name, std::string_view key, engine::Color color, float x, MyButton** into) {
  body.Child(name, [&](UINode& b) {
    b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(x, 50).Size(320, 130).Button().Color(color).Bind(*into);
    b.Child("Label", [&](UINode& l) {
      l.Stretch(10, 8, 10, 8).LocText(key, 48).BestFit(24, 48).Bold().TextColor(engine::Color::White()).NoRaycast();
    });
  });
}

}  // namespace

void BuildPromptCard(UINode& root, std::string_view titleKey, std::string_view messageKey, std::string_view noKey,
                     std::string_view yesKey, PromptCardParts parts) {
  using namespace PopupStyle;
  root.Child("Mask",
             [&](UINode& n) {
               n.Stretch().Image().Color({0, 0, 0, 0.8f}).Bind(*parts.mask);
             })
      .Child("Bg", [&](UINode& bg) {
        bg.Size(860, 640).Image().Color(kPanel).Bind(*parts.body);
        bg.Child("Inner", [](UINode& f) { f.Stretch(10, 10, 10, 10).Image().Color(kPanelInner).NoRaycast(); });
        bg.Child("Title", [&](UINode& t) {
          t.Anchor(0.5f, 1)
              .Pivot(0.5f, 1)
              .At(0, -36)
              .Size(640, 90)
              .LocText(titleKey, 56)
              .BestFit(28, 56)
              .Bold()
              .TextColor(kGold);
        });
        bg.Child("Message", [&](UINode& t) {
          t.At(0, 40).Size(740, 200).LocText(messageKey, 44).BestFit(22, 44).TextColor(kText).NoRaycast();
        });
        ChoiceButton(bg, "btnNo", noKey, {0.55f, 0.55f, 0.6f, 1}, -190, parts.no);
        ChoiceButton(bg, "btnSure", yesKey, {0.25f, 0.6f, 0.3f, 1}, 190, parts.yes);
        bg.Child("CloseButton", [&](UINode& b) {
          b.Anchor(1, 1).At(-56, -56).Size(80, 80).Button().Color(kClose).Bind(*parts.close);
          b.Child("Label", [](UINode& l) { l.Stretch().Text("X", 48).Bold().TextColor(engine::Color::White()); });
        });
      });
}

}  // namespace Ostrel
