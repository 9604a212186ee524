/*
 * Lays text out at its set font size or, with best fit on, tries whole sizes downwards until one
 * fits. LayOut runs that search through LayoutAt and AllVisible and records the line count;
 * UseFitSettings and LateUpdate ask for the result through GetLayout.
 */
#include "core/widgets/my_text.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/rect_transform.h"

namespace Ostrel {

namespace {
constexpr float kSlack = 1e-3f;
}  // namespace

engine::text::TextLayout MyText::LayoutAt(float fontSize, engine::Vec2 rectSize) const {
  return engine::text::LayoutAt(text(), style(), rectSize, fontSize);
}

bool MyText::AllVisible(const engine::text::TextLayout& layout, engine::Vec2 rectSize) {
  if (layout.truncated || layout.preferredHeight > rectSize.y + kSlack) return false;
  return std::all_of(layout.runs.begin(), layout.runs.end(), [&](const engine::gfx::TextRun& r) {
    return r.origin.x >= -kSlack && r.origin.x + r.width <= rectSize.x + kSlack;
  });
}

engine::text::TextLayout MyText::LayOut(engine::Vec2 size) const {
  engine::text::TextLayout layout;
  if (resizeTextForBestFit()) {
    // Only whole sizes are tried, so limits of 10.5 and 14.2 give 11 to 14. Limits given in the
    // wrong order are sorted. When no whole number lies between them, as with 10.2 and 10.8, hi is
    // raised to lo and 11 alone is tried.
    const int lo = static_cast<int>(std::ceil(std::max(1.0f, std::min(resizeTextMinSize(), resizeTextMaxSize()))));
    const int hi = std::max(lo, static_cast<int>(std::floor(std::max(resizeTextMinSize(), resizeTextMaxSize()))));
    // A size that breaks a word inside is kept only when no smaller one keeps it whole.
    engine::text::TextLayout firstVisible;
    bool anyVisible = false, whole = false;
    for (int s = hi; s >= lo && !whole; --s) {
      layout = LayoutAt(static_cast<float>(s), size);
      if (!AllVisible(layout, size)) continue;
      whole = !layout.brokenWord;
      if (!whole && !anyVisible) {
        firstVisible = layout;
        anyVisible = true;
      }
    }
    // If no size was visible, layout still holds the last one tried, at lo.
    if (!whole && anyVisible) layout = std::move(firstVisible);
  } else {
    layout = LayoutAt(fontSize(), size);
  }
  VisibleLines = layout.lineCount;
  return layout;
}

const engine::text::TextLayout& MyText::UseFitSettings() {
  MarkLayoutStale();
  return GetLayout();
}

void MyText::LateUpdate() { GetLayout(); }

}  // namespace Ostrel
