/*
 * Building blocks that the bubble templates assemble: a click catcher, a self-sizing body and its
 * tail, plus the text measure for their width rules. The catcher's image keeps its raycasts, while
 * body and tail turn theirs off so that they don't take clicks.
 */
#include "core/tips/bubble_parts.h"

#include "core/widgets/ui_full_screen_panel.h"
#include "core/widgets/ui_re_build_layout.h"
#include "engine/text/text_layout.h"

namespace Ostrel::BubbleParts {

void ClickMask(UINode& root, UIFullScreenPanel*& field) {
  root.Child("ClickMask", [&](UINode& n) {
    n.Stretch().Image().Color(engine::Color::Clear());
    n.Add<UIFullScreenPanel>();
    n.Bind(field);
  });
}

void Body(UINode& body, float width, engine::ui::RectOffset padding, float spacing) {
  // The height of 100 is only a start value; the fitter below replaces it with the preferred
  // height. The width stays as given, since only the vertical fit is set.
  body.Size(width, 100).Image().Color(kBody).NoRaycast().VLayout(spacing, engine::ui::TextAnchor::UpperCenter);
  auto* layout = body.Get<engine::ui::VerticalLayoutGroup>();
  layout->set_padding(padding);
  layout->set_childControlWidth(true);
  layout->set_childForceExpandWidth(true);
  layout->set_childControlHeight(true);
  // Children keep their preferred heights instead of being stretched to fill the body.
  layout->set_childForceExpandHeight(false);
  body.With<engine::ui::ContentSizeFitter>([](engine::ui::ContentSizeFitter& f) {
    f.set_verticalFit(engine::ui::ContentSizeFitter::FitMode::PreferredSize);
  });
  body.Add<UIReBuildLayout>();
}

UINode& Tail(UINode& tail) {
  // A diamond whose lower half pokes out of the body's edge: a plain shape
  // reads better than a labelled stand-in sprite.
  tail.Pivot(0.5f, 1).Size(44, 30).Child("Point", [](UINode& p) {
    // Turned by 45 degrees, the 32-unit square measures about 45 across, so its tip hangs roughly
    // 23 below the tail's top edge, within the tail's height of 30.
    p.Anchor(0.5f, 1).At(0, 0).Size(32, 32).Image().Color(kBody).NoRaycast();
    p.rect()->set_localEulerAngles({0, 0, 45});
  });
  return tail;
}

// Code points above 0xFFFF take a surrogate pair in UTF-16 and count as two. "a中😀" is 1 + 1 + 2 =
// 4 units, though it has 8 bytes.
std::size_t TextUnits(std::string_view utf8) {
  std::size_t units = 0, pos = 0;
  while (pos < utf8.size()) units += engine::text::DecodeUtf8(utf8, pos) > 0xFFFF ? 2 : 1;
  return units;
}

}  // namespace Ostrel::BubbleParts
