/*
 * Lays out localized rule texts as a column inside a card, one child for each key, numbered from
 * 1.
 */
#include "core/ui/rule_lines.h"

#include <string>

#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "engine/ui/layout.h"

namespace Ostrel {

void RuleLines(UINode& card, std::span<const std::string_view> keys, float lineHeight) {
  card.Child("Rules", [&](UINode& list) {
    // The last inset leaves 150 units at the top, which clears a PopupFrame title ending at 36 +
    // 96 = 132.
    list.Stretch(60, 60, 60, 150).VLayout(22).KeepChildSizes();
    for (std::size_t i = 0; i < keys.size(); ++i)
      list.Child("Rule" + std::to_string(i + 1), [&, i](UINode& t) {
        t.Size(820, lineHeight)
            .LocText(keys[i], 34, engine::ui::TextAnchor::UpperLeft)
            .BestFit(18, 34)
            .NoRaycast()
            .TextColor(Palette::kText);
      });
  });
}

}  // namespace Ostrel
