#pragma once
// A text widget: UTF-8 text laid out by engine::text in the widget's
// rectangle. The layout is cached until a property or the rectangle's size changes.
#include <string>
#include <string_view>

#include "engine/text/text_layout.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

class Text : public Graphic, public ILayoutElement {
 public:
  enum class HorizontalWrap { Wrap, Overflow };
  enum class VerticalWrap { Truncate, Overflow };

  Text();
  unsigned Roles() const override { return kRoleGraphic | kRoleText; }

  const std::string& text() const { return text_; }
  void set_text(std::string_view s);
  float fontSize() const { return style_.fontSize; }
  void set_fontSize(float size);
  bool bold() const { return style_.bold; }
  void set_bold(bool b);
  TextAnchor alignment() const { return alignment_; }
  void set_alignment(TextAnchor a);
  float lineSpacing() const { return style_.lineSpacing; }
  void set_lineSpacing(float s);
  HorizontalWrap horizontalOverflow() const { return style_.wrap ? HorizontalWrap::Wrap : HorizontalWrap::Overflow; }
  void set_horizontalOverflow(HorizontalWrap w);
  VerticalWrap verticalOverflow() const {
    return style_.truncateVertical ? VerticalWrap::Truncate : VerticalWrap::Overflow;
  }
  void set_verticalOverflow(VerticalWrap w);
  bool supportRichText() const { return style_.richText; }
  void set_supportRichText(bool v);
  bool resizeTextForBestFit() const { return style_.bestFit; }
  void set_resizeTextForBestFit(bool v);
  float resizeTextMinSize() const { return style_.minSize; }
  void set_resizeTextMinSize(float s);
  float resizeTextMaxSize() const { return style_.maxSize; }
  void set_resizeTextMaxSize(float s);

  void set_color(Color c) override;

  // The layout for the current rectangle (laid out again only when needed).
  const text::TextLayout& GetLayout() const;
  int lineCount() const { return GetLayout().lineCount; }
  // Font size the layout used (best fit may shrink it).
  float usedFontSize() const { return GetLayout().usedFontSize; }

  // ILayoutElement: the widest line without wrapping, and the height of the
  // text laid out at the current width.
  float minWidth() const override { return 0; }
  float preferredWidth() const override;
  float flexibleWidth() const override { return -1; }
  float minHeight() const override { return 0; }
  float preferredHeight() const override;
  float flexibleHeight() const override { return -1; }

  // Text has no triangles; the renderer takes its runs.
  void PopulateMesh(std::vector<gfx::Vertex>&, Color) const override {}
  // The rectangle and every run of the layout (overflowing text included).
  Rect DrawBounds() const override;

 protected:
  // Lays the text out in a rectangle of that size. GetLayout caches what it
  // returns, and that one layout is what the renderer draws and the layout
  // groups measure: a text that fits itself in its own way overrides this.
  virtual text::TextLayout LayOut(Vec2 size) const;
  const text::TextStyle& style() const { return style_; }
  // The next GetLayout lays out again.
  void MarkLayoutStale() { layoutDirty_ = true; }

 private:
  void Changed();  // the layout is stale and the size may have changed

  std::string text_;
  text::TextStyle style_;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  mutable text::TextLayout layout_;
  // Box of the layout's glyphs from the rectangle's top-left corner, y down.
  mutable float inkLeft_ = 0, inkRight_ = 0, inkTop_ = 0, inkBottom_ = 0;
  mutable Vec2 layoutSize_{-1, -1};
  mutable bool layoutDirty_ = true;
};

}  // namespace engine::ui
