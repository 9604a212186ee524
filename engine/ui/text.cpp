/*
 * Setters write into one text style and mark a cached layout stale; nothing is laid out until
 * GetLayout is called. GetLayout then compares the stale flag and the rectangle's size with what
 * the cache was built for, and refreshes the glyph box in the same step. DrawBounds and the
 * preferred sizes all go through it, so they agree with what is drawn. Setters that ask the layout
 * system to measure again go through Changed; alignment and colour only set the flag.
 */
#include "engine/ui/text.h"

#include <algorithm>

#include "engine/ui/layout.h"

namespace engine::ui {

Text::Text() {
  set_color(Color::Black());
  style_.color = Color::Black();
}

void Text::Changed() {
  layoutDirty_ = true;
  if (transform()) LayoutRebuilder::MarkLayoutForRebuild(transform());
}

void Text::set_text(std::string_view s) {
  if (s == text_) return;
  text_.assign(s);
  Changed();
}

void Text::set_fontSize(float size) {
  // Clamped before the comparison, so setting 0.5 on text already at size 1 counts as no change
  // and costs no layout.
  if (size < 1) size = 1;
  if (size == style_.fontSize) return;
  style_.fontSize = size;
  Changed();
}

void Text::set_bold(bool b) {
  if (b == style_.bold) return;
  style_.bold = b;
  Changed();
}

void Text::set_alignment(TextAnchor a) {
  if (a == alignment_) return;
  alignment_ = a;
  int i = static_cast<int>(a);
  // The enum runs row by row, three to a row: MiddleRight is 5, so 5 % 3 = 2 is the column and 5 /
  // 3 = 1 the row. Reordering TextAnchor would break this.
  style_.hAlign = static_cast<text::HAlign>(i % 3);
  style_.vAlign = static_cast<text::VAlign>(i / 3);
  layoutDirty_ = true;
}

void Text::set_lineSpacing(float s) {
  if (s == style_.lineSpacing) return;
  style_.lineSpacing = s;
  Changed();
}

void Text::set_horizontalOverflow(HorizontalWrap w) {
  bool wrap = w == HorizontalWrap::Wrap;
  if (wrap == style_.wrap) return;
  style_.wrap = wrap;
  Changed();
}

void Text::set_verticalOverflow(VerticalWrap w) {
  bool t = w == VerticalWrap::Truncate;
  if (t == style_.truncateVertical) return;
  style_.truncateVertical = t;
  Changed();
}

void Text::set_supportRichText(bool v) {
  if (v == style_.richText) return;
  style_.richText = v;
  Changed();
}

void Text::set_resizeTextForBestFit(bool v) {
  if (v == style_.bestFit) return;
  style_.bestFit = v;
  Changed();
}

void Text::set_resizeTextMinSize(float s) {
  if (s == style_.minSize) return;
  style_.minSize = s;
  Changed();
}

void Text::set_resizeTextMaxSize(float s) {
  if (s == style_.maxSize) return;
  style_.maxSize = s;
  Changed();
}

void Text::set_color(Color c) {
  Graphic::set_color(c);
  // Runs carry the colour; only a change of hue needs a new layout, alpha is applied when drawn.
  Color rgb{c.r, c.g, c.b, 1};
  if (!(rgb == style_.color)) {
    style_.color = rgb;
    layoutDirty_ = true;
  }
}

text::TextLayout Text::LayOut(Vec2 size) const { return text::Layout(text_, style_, size); }

const text::TextLayout& Text::GetLayout() const {
  // Without a transform the text is laid out at size zero. layoutSize_ starts at -1, -1, which no
  // such size equals.
  Vec2 size = transform() ? transform()->rect().size() : Vec2{};
  if (layoutDirty_ || size != layoutSize_) {
    layout_ = LayOut(size);
    layoutSize_ = size;
    layoutDirty_ = false;
    // Runs start at their baseline; glyphs reach an em above it and less
    // below, and may overhang their advance a little.
    inkLeft_ = inkTop_ = 0;
    // The box starts as the rectangle and only grows. A run of size 40 with its origin at x 0, y
    // 30 moves the left edge to -10 and the top to 30 - 50 = -20.
    inkRight_ = size.x;
    inkBottom_ = size.y;
    for (const gfx::TextRun& run : layout_.runs) {
      inkLeft_ = std::min(inkLeft_, run.origin.x - run.size * 0.25f);
      inkRight_ = std::max(inkRight_, run.origin.x + run.width + run.size * 0.25f);
      inkTop_ = std::min(inkTop_, run.origin.y - run.size * 1.25f);
      inkBottom_ = std::max(inkBottom_, run.origin.y + run.size * 0.5f);
    }
  }
  return layout_;
}

Rect Text::DrawBounds() const {
  if (!transform()) return {};
  // Called for its side effect: the ink fields are only current after it.
  GetLayout();
  const Rect r = transform()->rect();
  const float top = r.y + r.height;
  // Turns the y-down ink box into the rectangle's y-up space. With r.y -50, height 100, inkTop -20
  // and inkBottom 120, top is 50, so the result starts at y -70 and is 140 high.
  return {r.x + inkLeft_, top - inkBottom_, inkRight_ - inkLeft_, inkBottom_ - inkTop_};
}

float Text::preferredWidth() const { return GetLayout().preferredWidth; }
float Text::preferredHeight() const { return GetLayout().preferredHeight; }

}  // namespace engine::ui
