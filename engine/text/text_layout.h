#pragma once
// Text layout shared by measuring and drawing: rich-text parsing, per-font
// runs (a Latin font, then a CJK fallback), line breaking (also between Han
// characters), alignment and best fit. The metrics come from a FontMetrics
// source: the SDL renderer installs the real fonts; without it an
// approximation keeps headless layout deterministic.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/gfx/draw_list.h"

namespace engine::text {

enum class HAlign : std::uint8_t { Left, Center, Right };
enum class VAlign : std::uint8_t { Top, Middle, Bottom };
enum class Overflow : std::uint8_t { Wrap, Overflow, Truncate };

struct TextStyle {
  float fontSize = 30;
  Color color = Color::Black();
  bool bold = false;
  HAlign hAlign = HAlign::Left;
  VAlign vAlign = VAlign::Top;
  float lineSpacing = 1.0f;
  bool wrap = true;               // horizontal: wrap within the width
  bool truncateVertical = false;  // drop lines that do not fit the height
  bool richText = true;
  bool bestFit = false;  // shrink between min and max size to fit
  float minSize = 10, maxSize = 40;
};

struct TextLayout {
  std::vector<gfx::TextRun> runs;  // origins relative to the rectangle's top-left, y down
  int lineCount = 0;
  float usedFontSize = 0;
  float preferredWidth = 0;   // widest line without wrapping
  float preferredHeight = 0;  // height of the laid-out lines
  bool truncated = false;     // lines were dropped to fit the height
  bool brokenWord = false;    // a line ends inside a word too wide for it
};

// Metrics of the fonts in the fallback chain, in pixels at the given size.
class FontMetrics {
 public:
  virtual ~FontMetrics() = default;
  // Which font of the chain draws this code point (0 Latin, 1 CJK, ...).
  virtual int FontFor(char32_t cp) const = 0;
  virtual float Advance(int font, char32_t cp, float size, bool bold) const = 0;
  virtual float Ascent(int font, float size) const = 0;
  virtual float Descent(int font, float size) const = 0;  // positive, below the baseline
  virtual float LineHeight(float size) const = 0;
};

// The metrics in use; an approximation until a renderer installs its own.
const FontMetrics& Metrics();
void SetMetrics(std::shared_ptr<FontMetrics> metrics);  // null restores the approximation

// Lays the text out in a rectangle of the given size (canvas units).
TextLayout Layout(std::string_view text, const TextStyle& style, Vec2 rectSize);
// The same at one font size, whatever bestFit says: the step of a best fit,
// rich-text sizes scaled by size / style.fontSize as the fit scales them.
TextLayout LayoutAt(std::string_view text, const TextStyle& style, Vec2 rectSize, float size);

// The approximate metrics (deterministic): Latin 0.55 em (bold 0.6), CJK 1 em,
// ascent 0.8 em, descent 0.2 em, line height 1.2 em.
std::shared_ptr<FontMetrics> ApproximateMetrics();

// Code points drawn by the CJK font and between which lines may break.
bool IsCjk(char32_t cp);
// Decodes one code point at `pos` and advances it; invalid or truncated
// sequences yield U+FFFD and consume one byte.
char32_t DecodeUtf8(std::string_view s, std::size_t& pos);
void AppendUtf8(std::string& out, char32_t cp);

// Named colours of rich text ("red", "white", ...) and #RRGGBB / #RRGGBBAA.
bool ParseColor(std::string_view s, Color& out);
// The text without rich-text tags.
std::string StripTags(std::string_view text);

}  // namespace engine::text
