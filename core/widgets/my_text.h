#pragma once
// The game's text: its own best fit (the largest size, from the maximum down,
// at which every character is visible) and the number of lines it shows.
// The fitted layout is the text's only layout: the renderer draws it, the
// layout groups measure it and VisibleLines counts its lines.
#include <string>

#include "engine/text/text_layout.h"
#include "engine/ui/text.h"

namespace Ostrel {

class MyText : public engine::ui::Text {
 public:
  // Lines of the last layout. Set by every layout; settable.
  mutable int VisibleLines = 0;

  // Lays the text out again for its current rectangle and returns the layout
  // that is drawn. With best fit, tries the sizes from the maximum down to
  // the minimum and keeps the first at which every character is visible (the
  // minimum when none is). Sets VisibleLines.
  const engine::text::TextLayout& UseFitSettings();
  // Font size of the layout drawn.
  float FittedFontSize() const { return usedFontSize(); }

  // This text laid out at one size in a rectangle of that size: one step of
  // the fit (rich-text sizes scale with it).
  engine::text::TextLayout LayoutAt(float fontSize, engine::Vec2 rectSize) const;
  // Every laid-out character lies inside a rectangle of that size.
  static bool AllVisible(const engine::text::TextLayout& layout, engine::Vec2 rectSize);

 protected:
  engine::text::TextLayout LayOut(engine::Vec2 size) const override;
  // Keeps VisibleLines current once a frame when nothing draws (headless).
  void LateUpdate() override;
};

}  // namespace Ostrel
