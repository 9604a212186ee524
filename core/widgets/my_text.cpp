#include "core/widgets/my_text.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/rect_transform.h"

namespace Ostrel {

namespace {

constexpr float kSlack = 1e-3f;

engine::text::HAlign HorizontalOf(engine::ui::TextAnchor a) {
  switch (static_cast<int>(a) % 3) {
    case 0: return engine::text::HAlign::Left;
    case 1: return engine::text::HAlign::Center;
    default: return engine::text::HAlign::Right;
  }
}

engine::text::VAlign VerticalOf(engine::ui::TextAnchor a) {
  switch (static_cast<int>(a) / 3) {
    case 0: return engine::text::VAlign::Top;
    case 1: return engine::text::VAlign::Middle;
    default: return engine::text::VAlign::Bottom;
  }
}

}  // namespace

engine::text::TextStyle MyText::StyleAt(float fontSize) const {
  engine::text::TextStyle s;
  s.fontSize = fontSize;
  s.color = color();
  s.bold = bold();
  s.hAlign = HorizontalOf(alignment());
  s.vAlign = VerticalOf(alignment());
  s.lineSpacing = lineSpacing();
  s.wrap = horizontalOverflow() == HorizontalWrap::Wrap;
  s.truncateVertical = verticalOverflow() == VerticalWrap::Truncate;
  s.richText = supportRichText();
  s.bestFit = false;
  s.minSize = resizeTextMinSize();
  s.maxSize = resizeTextMaxSize();
  return s;
}

bool MyText::AllVisible(const engine::text::TextLayout& layout, engine::Vec2 rectSize) {
  if (layout.truncated || layout.preferredHeight > rectSize.y + kSlack) return false;
  return std::all_of(layout.runs.begin(), layout.runs.end(), [&](const engine::gfx::TextRun& r) {
    return r.origin.x >= -kSlack && r.origin.x + r.width <= rectSize.x + kSlack;
  });
}

const engine::text::TextLayout& MyText::UseFitSettings() {
  const engine::Vec2 size = transform() ? transform()->rect().size() : engine::Vec2{};
  if (resizeTextForBestFit()) {
    const int lo = static_cast<int>(std::ceil(std::max(1.0f, std::min(resizeTextMinSize(), resizeTextMaxSize()))));
    const int hi = std::max(lo, static_cast<int>(std::floor(std::max(resizeTextMinSize(), resizeTextMaxSize()))));
    for (int s = hi; s >= lo; --s) {
      fitted_ = engine::text::Layout(text(), StyleAt(static_cast<float>(s)), size);
      if (AllVisible(fitted_, size)) break;
    }
  } else {
    fitted_ = engine::text::Layout(text(), StyleAt(fontSize()), size);
  }
  VisibleLines = fitted_.lineCount;
  built_ = CurrentInputs();
  builtText_ = text();
  everBuilt_ = true;
  return fitted_;
}

MyText::Inputs MyText::CurrentInputs() const {
  Inputs in;
  in.size = transform() ? transform()->rect().size() : engine::Vec2{};
  in.fontSize = fontSize();
  in.minSize = resizeTextMinSize();
  in.maxSize = resizeTextMaxSize();
  in.lineSpacing = lineSpacing();
  in.bestFit = resizeTextForBestFit();
  in.wrap = horizontalOverflow() == HorizontalWrap::Wrap;
  in.truncate = verticalOverflow() == VerticalWrap::Truncate;
  in.rich = supportRichText();
  in.bold = bold();
  in.alignment = alignment();
  return in;
}

void MyText::LateUpdate() {
  if (everBuilt_ && built_ == CurrentInputs() && builtText_ == text()) return;
  UseFitSettings();
}

}  // namespace Ostrel
