#pragma once
// The game's text: its own best fit (the largest size, from the maximum down,
// at which every character is visible) and the number of lines it shows.
#include <string>

#include "engine/text/text_layout.h"
#include "engine/ui/text.h"

namespace Ostrel {

class MyText : public engine::ui::Text {
 public:
  // Lines of the last layout. Kept up to date once a frame; settable.
  int VisibleLines = 0;

  // Lays the text out for its current rectangle: with best fit, tries the
  // sizes from the maximum down to the minimum and keeps the first at which
  // every character is visible (the minimum when none is). Sets VisibleLines.
  const engine::text::TextLayout& UseFitSettings();
  // Font size of the last UseFitSettings.
  float FittedFontSize() const { return fitted_.usedFontSize; }

  // The layout settings of this widget at a fixed size, best fit off.
  engine::text::TextStyle StyleAt(float fontSize) const;
  // Every laid-out character lies inside a rectangle of that size.
  static bool AllVisible(const engine::text::TextLayout& layout, engine::Vec2 rectSize);

 protected:
  // The mesh build: lays out again when the text, its settings or its
  // rectangle changed since the last build.
  void LateUpdate() override;

 private:
  struct Inputs {
    engine::Vec2 size;
    float fontSize = 0, minSize = 0, maxSize = 0, lineSpacing = 0;
    bool bestFit = false, wrap = false, truncate = false, rich = false, bold = false;
    engine::ui::TextAnchor alignment{};
    bool operator==(const Inputs&) const = default;
  };
  Inputs CurrentInputs() const;

  engine::text::TextLayout fitted_;
  Inputs built_;
  std::string builtText_;
  bool everBuilt_ = false;
};

}  // namespace Ostrel
