/*
 * Builds two shared pieces of screen layout and returns their nodes, so that the caller can add
 * its own content. TabScreen makes a full-size page with a title and a note, while PopupCard adds
 * a mask and a card under a root the caller already has, with a button that closes the given
 * panel.
 */
#include "core/ui/hero_shell.h"

#include <string>

#include "core/kernel/game_entry.h"
#include "core/ui/ui_base.h"
#include "core/ui/ui_manager.h"

namespace Ostrel::HeroShell {

UINode TabScreen(engine::GameObject* parent, std::string_view name, std::string_view titleKey,
                 std::string_view noteKey) {
  auto root = Build(parent, std::string(name)).Stretch().Image().Color(kScreen);
  root.Child("Title",
             [&](UINode& t) {
               // Anchor and pivot are both at the top centre, so the title keeps its distance of
               // 260 from the top edge on any screen height.
               t.Anchor(0.5f, 1)
                   .Pivot(0.5f, 1)
                   .At(0, -260)
                   .Size(900, 140)
                   .LocText(titleKey, 88)
                   .BestFit(40, 88)
                   .Bold()
                   .TextColor(kGold);
             })
      .Child("Note", [&](UINode& t) {
        t.Anchor(0.5f, 0.5f).At(0, 0).Size(860, 200).LocText(noteKey, 44).BestFit(24, 44).TextColor(kMuted);
      });
  return root;
}

UINode PopupCard(UINode& root, UIBase* panel, float width, float height, std::string_view titleKey) {
  root.Child("Mask", [](UINode& n) { n.Stretch().Image().Color({0, 0, 0, 0.8f}); });
  UINode card = root.Child("Background");
  card.Size(width, height)
      .Image()
      .Color(kCard)
      .Child("Inner", [](UINode& f) { f.Stretch(10, 10, 10, 10).Image().Color(kCardInner).NoRaycast(); })
      .Child("Title",
             [&](UINode& t) {
               t.Anchor(0.5f, 1)
                   .Pivot(0.5f, 1)
                   .At(0, -36)
                   .Size(width - 240, 96)
                   .LocText(titleKey, 58)
                   .BestFit(30, 58)
                   .Bold()
                   .TextColor(kGold);
             })
      .Child("btnClose", [&](UINode& b) {
        b.Anchor(1, 1)
            .At(-64, -64)
            .Size(88, 88)
            .Button()
            .Color(kClose)
            .OnClick([panel] {
              if (UIManager* ui = GameEntry::UI()) ui->CloseUI(panel);
            })
            .Child("Label", [](UINode& l) { l.Stretch().Text("X", 52).Bold().TextColor(engine::Color::White()); });
      });
  return card;
}

}  // namespace Ostrel::HeroShell
