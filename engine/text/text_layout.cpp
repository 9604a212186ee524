/*
 * Turns a string with optional colour, size and bold tags into positioned runs of glyphs inside a
 * rectangle. Text is cut into tokens, decoded into glyphs that point into a table of styles, then
 * measured and broken into lines, and at last placed as runs that share one font and style.
 * Parsing happens once per call, while the measuring pass may run many times as best fit tries
 * sizes; each pass overwrites the fonts and advances kept in the glyphs, so the last pass must be
 * the one the result is built from. Every measurement comes from one installed metrics object,
 * which approximate metrics fill in for when none is set.
 */
#include "engine/text/text_layout.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace engine::text {

// ---------------------------------------------------------------------------
// UTF-8

char32_t DecodeUtf8(std::string_view s, std::size_t& pos) {
  // The caller must pass pos below s.size(). Any malformed input returns U+FFFD and moves pos by
  // one byte only, so the loop in AppendText still advances and picks up again at the next good
  // character.
  constexpr char32_t kBad = 0xFFFD;
  const auto b0 = static_cast<unsigned char>(s[pos]);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  int len = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    // min is the smallest code point that needs this length, used below to refuse overlong forms:
    // C0 80 decodes to 0, which is under 0x80. A good case is E2 82 AC: 0x2, then 0x82, then
    // 0x20AC.
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    ++pos;
    return kBad;
  }
  // A sequence cut off by the end of the text is caught before its missing bytes are read.
  if (pos + len > s.size()) {
    ++pos;
    return kBad;
  }
  for (int i = 1; i < len; ++i) {
    const auto b = static_cast<unsigned char>(s[pos + i]);
    if ((b & 0xC0) != 0x80) {
      // Only the lead byte is given up, since the byte that broke the sequence may itself start a
      // valid character.
      ++pos;
      return kBad;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not text.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return kBad;
  }
  pos += len;
  return cp;
}

// The inverse of DecodeUtf8: 0xE9 becomes C3 A9. It does not check its input, so cp must be a code
// point DecodeUtf8 could return.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Decides two things at once: ApproxMetrics gives these characters font 1 and a full-width
// advance, and CanBreakBefore lets a line break beside them without a space. Widening a range
// changes both.
bool IsCjk(char32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x303F) || (c >= 0x3040 && c <= 0x33FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

namespace {

// No line may start with these.
bool IsClosingPunct(char32_t c) {
  switch (c) {
    case U'，':
    case U'。':
    case U'！':
    case U'？':
    case U'）':
    case U'」':
    case U'』':
    case U'】':
    case U'》':
    case U'〉':
    case U'、':
    case U'；':
    case U'：':
    case U'”':
    case U'’':
    case U'…':
    case U'〕':
    case U'］':
    case U'｝':
    case U'〗':
    case U'．':
    case U'％':
    case U'·':
    case U'ー':
    case U'～':
    case U',':
    case U'.':
    case U'!':
    case U'?':
    case U';':
    case U':':
    case U')':
    case U']':
    case U'}':
    case U'%': return true;
    default: return false;
  }
}

// No line may end with these.
bool IsOpeningPunct(char32_t c) {
  switch (c) {
    case U'（':
    case U'「':
    case U'『':
    case U'【':
    case U'《':
    case U'〈':
    case U'“':
    case U'‘':
    case U'〔':
    case U'［':
    case U'｛':
    case U'〖':
    case U'(':
    case U'[':
    case U'{': return true;
    default: return false;
  }
}

// Tabs need no case here because AppendText has already turned them into spaces.
bool IsSpace(char32_t c) { return c == U' ' || c == 0x3000; }

// ---------------------------------------------------------------------------
// Approximate metrics

class ApproxMetrics final : public FontMetrics {
 public:
  int FontFor(char32_t cp) const override { return IsCjk(cp) ? 1 : 0; }
  // Font 1 is as wide as it is high, bold or not. At size 20 a glyph of font 1 takes 20, any other
  // 11, or 12 in bold.
  float Advance(int font, char32_t, float size, bool bold) const override {
    if (font == 1) return size;
    return size * (bold ? 0.6f : 0.55f);
  }
  float Ascent(int, float size) const override { return size * 0.8f; }
  float Descent(int, float size) const override { return size * 0.2f; }
  // Ascent and descent add up to the size, so the line height leaves a fifth of the size over,
  // which Build splits evenly above and below the glyphs.
  float LineHeight(float size) const override { return size * 1.2f; }
};

// Built on first use, so text can be laid out from other static initialisers. The pointer is never
// null, because SetMetrics replaces null with the approximate metrics.
std::shared_ptr<FontMetrics>& Installed() {
  static std::shared_ptr<FontMetrics> metrics = ApproximateMetrics();
  return metrics;
}

// ---------------------------------------------------------------------------
// Rich text

struct Style {
  float size;  // at the text's own font size; scaled by best fit
  Color color;
  bool bold;
};

// The style is an index into Parsed::styles. Font and advance stay 0 until RunPass fills them in,
// and they hold for the size of the latest pass only.
struct Glyph {
  char32_t cp;
  std::uint16_t style;
  std::int16_t font;
  float adv;
};

// The values index the array of three stacks in Tokenize, so a new kind needs a larger array
// there.
enum class TagKind : std::uint8_t { Color, Size, Bold };

// A stretch of plain text or one tag. Color and size carry a value only on opening tags, and a tag
// left with matched false is drawn as ordinary text.
struct Token {
  std::size_t begin = 0, end = 0;  // bytes of the source
  bool isTag = false;
  bool closing = false;
  TagKind kind = TagKind::Bold;
  Color color;
  float size = 0;
  bool matched = false;
};

// Folds ASCII letters only, which is enough for the tag and colour names it compares.
bool IEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string_view Unquote(std::string_view v) {
  // Takes off one pair of equal quotes; a value with a single or mismatched quote keeps it and
  // then fails to parse.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

// Reads a tag body ("color=red", "/b", ...) into the token; false if it is not a known tag.
bool ParseTag(std::string_view body, Token& t) {
  // A closing tag takes no value, so "/color=red" is not a tag. On failure the token may be partly
  // filled in; Tokenize then discards it.
  if (!body.empty() && body.front() == '/') {
    t.closing = true;
    body.remove_prefix(1);
    if (IEquals(body, "color")) t.kind = TagKind::Color;
    else if (IEquals(body, "size")) t.kind = TagKind::Size;
    else if (IEquals(body, "b")) t.kind = TagKind::Bold;
    else return false;
    return true;
  }
  if (IEquals(body, "b")) {
    t.kind = TagKind::Bold;
    return true;
  }
  const auto eq = body.find('=');
  if (eq == std::string_view::npos) return false;
  const auto name = body.substr(0, eq);
  const auto value = Unquote(body.substr(eq + 1));
  if (IEquals(name, "color")) {
    t.kind = TagKind::Color;
    return ParseColor(value, t.color);
  }
  if (IEquals(name, "size")) {
    t.kind = TagKind::Size;
    float v = 0;
    const auto* first = value.data();
    const auto* last = value.data() + value.size();
    auto [ptr, ec] = std::from_chars(first, last, v);
    // The whole value must be a number, so "20px" is refused. Writing the test as !(v > 0) refuses
    // NaN too, and the upper bound also stops infinity.
    if (ec != std::errc() || ptr != last || !(v > 0) || v > 1000) return false;
    t.size = v;
    return true;
  }
  return false;
}

// The tokens cover the source from start to end in order, without gaps. With rich off, the text
// becomes one token, or none when it is empty.
std::vector<Token> Tokenize(std::string_view text, bool rich) {
  std::vector<Token> tokens;
  std::size_t textStart = 0;
  auto flushText = [&](std::size_t end) {
    if (end <= textStart) return;
    Token t;
    t.begin = textStart;
    t.end = end;
    tokens.push_back(t);
  };
  if (rich) {
    std::size_t i = 0;
    while (i < text.size()) {
      if (text[i] != '<') {
        ++i;
        continue;
      }
      const auto close = text.find_first_of("<>", i + 1);
      // A '<' that meets another '<' first is plain text, so in "a < b <b>" only the second one
      // can open a tag. The limit leaves at most 63 bytes between the brackets.
      if (close == std::string_view::npos || text[close] == '<' || close - i > 64) {
        ++i;
        continue;
      }
      Token t;
      t.begin = i;
      t.end = close + 1;
      t.isTag = true;
      // An unknown tag adds no token and leaves textStart where it was, so its characters stay
      // part of the surrounding text.
      if (ParseTag(text.substr(i + 1, close - i - 1), t)) {
        flushText(i);
        tokens.push_back(t);
        textStart = close + 1;
      }
      i = close + 1;
    }
  }
  flushText(text.size());
  // Pair each closing tag with the nearest open tag of its kind; anything
  // left unpaired is shown as it was typed.
  std::array<std::vector<std::size_t>, 3> open;
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    auto& t = tokens[k];
    if (!t.isTag) continue;
    // Each kind has its own stack, so tags of different kinds may overlap without nesting. In
    // "<b><b>x</b>" the second "<b>" is paired and the first is shown.
    auto& stack = open[static_cast<int>(t.kind)];
    if (!t.closing) {
      stack.push_back(k);
    } else if (!stack.empty()) {
      tokens[stack.back()].matched = true;
      t.matched = true;
      stack.pop_back();
    }
  }
  return tokens;
}

// Entry 0 of styles is the base style, so an index of 0 is valid even for text without tags.
struct Parsed {
  std::vector<Glyph> glyphs;
  std::vector<Style> styles;
};

void AppendText(Parsed& p, std::string_view s, std::uint16_t style) {
  std::size_t pos = 0;
  while (pos < s.size()) {
    char32_t cp = DecodeUtf8(s, pos);
    if (cp == U'\t') cp = U' ';
    // Dropping the carriage return makes "\r\n" a single line break. The other characters dropped
    // here are control characters, the byte order mark and the zero-width space, which would
    // otherwise be given an advance.
    if (cp == U'\r' || (cp < 0x20 && cp != U'\n') || cp == 0x7F || cp == 0xFEFF || cp == 0x200B) continue;
    p.glyphs.push_back(Glyph{cp, style, 0, 0});
  }
}

Parsed Parse(std::string_view text, const TextStyle& base) {
  Parsed p;
  // Each glyph uses up at least one byte of source, so the byte count is enough room.
  p.glyphs.reserve(text.size());
  p.styles.push_back(Style{base.fontSize, base.color, base.bold});
  const auto tokens = Tokenize(text, base.richText);
  std::vector<Color> colors;
  std::vector<float> sizes;
  int bold = 0;
  std::uint16_t current = 0;
  // Looks for an equal style before adding one, so "a<color=red>b</color>c" uses styles 0, 1, 0. A
  // size tag replaces the size around it, and closing a bold tag cannot undo a bold base.
  auto restyle = [&] {
    Style s{sizes.empty() ? base.fontSize : sizes.back(), colors.empty() ? base.color : colors.back(),
            base.bold || bold > 0};
    for (std::size_t i = 0; i < p.styles.size(); ++i) {
      const auto& o = p.styles[i];
      if (o.size == s.size && o.color == s.color && o.bold == s.bold) {
        current = static_cast<std::uint16_t>(i);
        return;
      }
    }
    // Glyphs store the index in 16 bits; once the table is full, a new combination keeps the
    // current style.
    if (p.styles.size() >= 0xFFFF) return;
    p.styles.push_back(s);
    current = static_cast<std::uint16_t>(p.styles.size() - 1);
  };
  for (const auto& t : tokens) {
    if (!t.isTag || !t.matched) {
      AppendText(p, text.substr(t.begin, t.end - t.begin), current);
      continue;
    }
    switch (t.kind) {
      case TagKind::Color:
        // The stack cannot be empty here: only matched tags get this far, and each matched closing
        // tag has its opening tag earlier in the list.
        if (t.closing) colors.pop_back();
        else colors.push_back(t.color);
        break;
      case TagKind::Size:
        if (t.closing) sizes.pop_back();
        else sizes.push_back(t.size);
        break;
      case TagKind::Bold: bold += t.closing ? -1 : 1; break;
    }
    restyle();
  }
  return p;
}

// ---------------------------------------------------------------------------
// Lines

struct Line {
  std::size_t begin = 0, end = 0;  // glyphs drawn: [begin, end), trailing spaces excluded
  float width = 0;
  float ascent = 0, descent = 0, height = 0;
};

// Needs i of at least 1. A space never starts a line, so the break comes after a whole run of
// spaces. Two characters that are both not CJK stay together; where either is CJK, a break is
// allowed unless the punctuation rules forbid it.
bool CanBreakBefore(const std::vector<Glyph>& g, std::size_t i) {
  const char32_t prev = g[i - 1].cp, cur = g[i].cp;
  if (IsSpace(cur)) return false;
  if (IsSpace(prev)) return true;
  if (!IsCjk(prev) && !IsCjk(cur)) return false;
  return !IsClosingPunct(cur) && !IsOpeningPunct(prev);
}

float SumWidth(const std::vector<Glyph>& g, std::size_t b, std::size_t e) {
  float w = 0;
  for (std::size_t i = b; i < e; ++i) w += g[i].adv;
  return w;
}

// A line of spaces only shrinks to an empty one at b, and MeasureLine then gives it the base
// font's height.
std::size_t TrimEnd(const std::vector<Glyph>& g, std::size_t b, std::size_t e) {
  while (e > b && IsSpace(g[e - 1].cp)) --e;
  return e;
}

// Returns whether a word had to be broken inside.
bool BreakLines(const std::vector<Glyph>& g, bool wrap, float maxWidth, std::vector<Line>& lines) {
  // With a width of 50 and advances of 11, "ab cd" reaches 44 after "c" and would reach 55 with
  // "d". The break noted before "c" is used, giving "ab" with width 22, and the scan starts again
  // at "c".
  bool broken = false;
  std::size_t start = 0;
  const std::size_t n = g.size();
  auto push = [&](std::size_t b, std::size_t e) {
    Line l;
    l.begin = b;
    l.end = TrimEnd(g, b, e);
    l.width = SumWidth(g, l.begin, l.end);
    lines.push_back(l);
  };
  while (start <= n) {
    float x = 0;
    std::size_t lastBreak = 0;  // 0: none in this line
    std::size_t i = start;
    bool ended = false;
    for (; i < n; ++i) {
      const Glyph& c = g[i];
      if (c.cp == U'\n') {
        push(start, i);
        start = i + 1;
        ended = true;
        break;
      }
      if (i > start && CanBreakBefore(g, i)) lastBreak = i;
      // Requiring i > start puts at least one glyph on every line, so the loop ends even when the
      // width is less than one glyph. Spaces may run past the edge, as they are trimmed from the
      // line anyway.
      if (wrap && i > start && !IsSpace(c.cp) && x + c.adv > maxWidth + 1e-3f) {
        const std::size_t at = lastBreak > start ? lastBreak : i;
        // Without an allowed break in the line, it is cut right before the glyph that overflows,
        // and best fit is told so.
        broken = broken || lastBreak <= start;
        push(start, at);
        start = at;
        ended = true;
        break;
      }
      x += c.adv;
    }
    if (!ended) {
      // Text without glyphs yields no lines at all, while "a\n" yields two, the second empty.
      if (i > start || start == n) {
        // The last line; text ending in "\n" keeps an empty last line.
        if (start < n || (n > 0 && g[n - 1].cp == U'\n')) push(start, n);
      }
      break;
    }
  }
  return broken;
}

void MeasureLine(const Parsed& p, const FontMetrics& m, float scale, Line& l, float baseSize) {
  l.ascent = l.descent = l.height = 0;
  // An empty line still takes up height, that of font 0 at the base size, so blank lines keep
  // their space.
  if (l.begin == l.end) {
    const float s = baseSize * scale;
    l.ascent = m.Ascent(0, s);
    l.descent = m.Descent(0, s);
    l.height = m.LineHeight(s);
    return;
  }
  int lastStyle = -1, lastFont = -1;
  for (std::size_t i = l.begin; i < l.end; ++i) {
    const Glyph& c = p.glyphs[i];
    // Neighbours mostly share style and font, and asking the metrics again would give the same
    // maximum.
    if (c.style == lastStyle && c.font == lastFont) continue;
    lastStyle = c.style;
    lastFont = c.font;
    const float s = p.styles[c.style].size * scale;
    l.ascent = std::max(l.ascent, m.Ascent(c.font, s));
    l.descent = std::max(l.descent, m.Descent(c.font, s));
    l.height = std::max(l.height, m.LineHeight(s));
  }
}

struct Pass {
  std::vector<Line> lines;
  float height = 0;  // every line
  float maxWidth = 0;
  bool brokenWord = false;
};

void RunPass(Parsed& p, const TextStyle& style, float size, Vec2 rect, Pass& out) {
  const FontMetrics& m = Metrics();
  // Tagged sizes shrink and grow along with the base: with a base of 20 laid out at 10, a size tag
  // of 40 is drawn at 20. A base of 0 would divide by zero, so it leaves sizes unscaled.
  const float scale = style.fontSize > 0 ? size / style.fontSize : 1.0f;
  for (auto& c : p.glyphs) {
    c.font = static_cast<std::int16_t>(m.FontFor(c.cp));
    const auto& st = p.styles[c.style];
    c.adv = c.cp == U'\n' ? 0 : m.Advance(c.font, c.cp, st.size * scale, st.bold);
  }
  out.lines.clear();
  out.brokenWord = BreakLines(p.glyphs, style.wrap, rect.x, out.lines);
  out.height = 0;
  out.maxWidth = 0;
  const float spacing = style.lineSpacing;
  for (std::size_t k = 0; k < out.lines.size(); ++k) {
    auto& l = out.lines[k];
    MeasureLine(p, m, scale, l, style.fontSize);
    out.maxWidth = std::max(out.maxWidth, l.width);
    // Spacing scales the step from one line to the next, so the last line counts plainly. Two
    // lines of 24 with spacing 1.5 take 36 + 24 = 60.
    out.height += k + 1 < out.lines.size() ? l.height * spacing : l.height;
  }
}

// Width is checked even when wrapping is on, since a single glyph can be wider than the rectangle.
bool Fits(const Pass& pass, Vec2 rect) { return pass.height <= rect.y + 1e-3f && pass.maxWidth <= rect.x + 1e-3f; }

}  // namespace

std::shared_ptr<FontMetrics> ApproximateMetrics() {
  static std::shared_ptr<FontMetrics> approx = std::make_shared<ApproxMetrics>();
  return approx;
}

// The reference lasts only until SetMetrics installs another object, so callers should not keep
// it.
const FontMetrics& Metrics() { return *Installed(); }

void SetMetrics(std::shared_ptr<FontMetrics> metrics) {
  Installed() = metrics ? std::move(metrics) : ApproximateMetrics();
}

// ---------------------------------------------------------------------------
// Colours

namespace {
struct NamedColor {
  const char* name;
  std::uint32_t rgb;
};
// Names must be in lower or upper case ASCII, as IEquals folds nothing else; these colours are
// fully opaque.
constexpr NamedColor kNamed[] = {
    {"red", 0xFF0000},    {"green", 0x008000},    {"blue", 0x0000FF},      {"white", 0xFFFFFF},  {"black", 0x000000},
    {"yellow", 0xFFFF00}, {"orange", 0xFFA500},   {"grey", 0x808080},      {"gray", 0x808080},   {"cyan", 0x00FFFF},
    {"aqua", 0x00FFFF},   {"magenta", 0xFF00FF},  {"fuchsia", 0xFF00FF},   {"purple", 0x800080}, {"brown", 0xA52A2A},
    {"lime", 0x00FF00},   {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},  {"silver", 0xC0C0C0},
    {"teal", 0x008080},   {"darkblue", 0x0000A0}, {"lightblue", 0xADD8E6}, {"pink", 0xFFC0CB},   {"gold", 0xFFD700},
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool ParseColor(std::string_view s, Color& out) {
  if (!s.empty() && s.front() == '#') {
    s.remove_prefix(1);
    // Short forms such as "#F00" are refused. out is written only on success.
    if (s.size() != 6 && s.size() != 8) return false;
    // Alpha stays 1 when only six digits are given: "#FF8000" gives 1, 128/255, 0, 1.
    float ch[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < s.size(); i += 2) {
      const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
      if (hi < 0 || lo < 0) return false;
      ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color(ch[0], ch[1], ch[2], ch[3]);
    return true;
  }
  for (const auto& n : kNamed) {
    if (IEquals(s, n.name)) {
      out = Color(static_cast<float>((n.rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((n.rgb >> 8) & 0xFF) / 255.0f,
                  static_cast<float>(n.rgb & 0xFF) / 255.0f, 1.0f);
      return true;
    }
  }
  return false;
}

// Pairs tags by the same rules as Layout, so a tag that would be drawn as text is kept: "<b>hi"
// comes back unchanged.
std::string StripTags(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const auto& t : Tokenize(text, true))
    if (!t.isTag || !t.matched) out.append(text.substr(t.begin, t.end - t.begin));
  return out;
}

// ---------------------------------------------------------------------------
// Layout

namespace {

// The layout of parsed text at one size (rich-text sizes scaled by
// size / style.fontSize); pass holds the lines laid out at that size.
TextLayout Build(const Parsed& p, const TextStyle& style, Vec2 rectSize, float size, const Pass& pass);

}  // namespace

TextLayout Layout(std::string_view text, const TextStyle& style, Vec2 rectSize) {
  Parsed p = Parse(text, style);
  Pass pass;
  float size = style.fontSize;
  if (style.bestFit) {
    // Sizes tried are whole numbers of at least 1, and swapped limits are accepted: 10.5 and 20.7
    // give 11 to 20.
    const int min = static_cast<int>(std::ceil(std::max(1.0f, std::min(style.minSize, style.maxSize))));
    const int max = std::max(min, static_cast<int>(std::floor(std::max(style.minSize, style.maxSize))));
    // The largest size that fits; a size that breaks a word inside fits
    // only when every size does.
    auto largest = [&](bool whole) {
      // A binary search, which relies on smaller text fitting wherever larger text does. Since min
      // is at least 1, a result of 0 means that nothing fitted.
      int lo = min, hi = max, best = 0;
      while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        RunPass(p, style, static_cast<float>(mid), rectSize, pass);
        if (Fits(pass, rectSize) && !(whole && pass.brokenWord)) {
          best = mid;
          lo = mid + 1;
        } else {
          hi = mid - 1;
        }
      }
      return best;
    };
    int best = largest(true);
    // The second search accepts broken words. If that fails too, the smallest size is used and the
    // text overflows.
    if (best == 0) best = std::max(min, largest(false));
    size = static_cast<float>(best);
  }
  // The search may have ended on a size that did not fit, so the lines and advances are worked out
  // again for the chosen one.
  RunPass(p, style, size, rectSize, pass);
  return Build(p, style, rectSize, size, pass);
}

// Ignores best fit and uses the size given, scaling tagged sizes with it.
TextLayout LayoutAt(std::string_view text, const TextStyle& style, Vec2 rectSize, float size) {
  Parsed p = Parse(text, style);
  Pass pass;
  RunPass(p, style, size, rectSize, pass);
  return Build(p, style, rectSize, size, pass);
}

namespace {

// The glyph advances in p and the lines in pass must come from the same RunPass at this size.
// Preferred sizes describe the whole text, whereas the line count and runs cover only the lines
// kept.
TextLayout Build(const Parsed& p, const TextStyle& style, Vec2 rectSize, float size, const Pass& pass) {
  TextLayout result;
  result.usedFontSize = size;
  result.preferredHeight = pass.height;
  result.brokenWord = pass.brokenWord;

  // Widest line with wrapping off: paragraphs between explicit breaks.
  {
    std::size_t b = 0;
    for (std::size_t i = 0; i <= p.glyphs.size(); ++i) {
      // The step past the last glyph closes the final paragraph, which has no line break after it.
      if (i == p.glyphs.size() || p.glyphs[i].cp == U'\n') {
        const auto e = TrimEnd(p.glyphs, b, i);
        result.preferredWidth = std::max(result.preferredWidth, SumWidth(p.glyphs, b, e));
        b = i + 1;
      }
    }
  }

  // Lines kept, and the height they take.
  std::size_t kept = pass.lines.size();
  float keptHeight = pass.height;
  const float spacing = style.lineSpacing;
  if (style.truncateVertical) {
    float top = 0;
    kept = 0;
    for (const auto& l : pass.lines) {
      // Only whole lines are kept. With lines of 24, spacing 1.5 and a height of 60, the second
      // ends at exactly 60 and stays, and the third would end at 96 and is dropped.
      if (top + l.height > rectSize.y + 1e-3f) break;
      ++kept;
      keptHeight = top + l.height;
      top += l.height * spacing;
    }
    if (kept == 0) keptHeight = 0;
    result.truncated = kept < pass.lines.size();
  }
  result.lineCount = static_cast<int>(kept);

  float y = 0;
  switch (style.vAlign) {
    case VAlign::Top: break;
    // Text taller than the rectangle makes y negative, so it overflows equally at top and bottom.
    case VAlign::Middle: y = (rectSize.y - keptHeight) * 0.5f; break;
    case VAlign::Bottom: y = rectSize.y - keptHeight; break;
  }
  const float hFactor = style.hAlign == HAlign::Left ? 0.0f : style.hAlign == HAlign::Center ? 0.5f : 1.0f;
  const float scale = style.fontSize > 0 ? size / style.fontSize : 1.0f;
  for (std::size_t k = 0; k < kept; ++k) {
    const Line& l = pass.lines[k];
    // The glyph box is centred in the line height: with height 24, ascent 16 and descent 4 the
    // baseline lies 2 + 16 = 18 below the line's top.
    const float baseline = y + (l.height - (l.ascent + l.descent)) * 0.5f + l.ascent;
    float x = (rectSize.x - l.width) * hFactor;
    std::size_t i = l.begin;
    while (i < l.end) {
      const Glyph& first = p.glyphs[i];
      const Style& st = p.styles[first.style];
      gfx::TextRun run;
      run.font = first.font;
      run.size = st.size * scale;
      run.bold = st.bold;
      run.color = st.color;
      run.origin = Vec2(x, baseline);
      float w = 0;
      std::size_t j = i;
      // A run ends where the font or style index changes, so a Latin word followed by CJK text
      // gives two runs under the approximate metrics. Runs never cross lines.
      for (; j < l.end && p.glyphs[j].font == first.font && p.glyphs[j].style == first.style; ++j) {
        AppendUtf8(run.text, p.glyphs[j].cp);
        w += p.glyphs[j].adv;
      }
      run.width = w;
      x += w;
      result.runs.push_back(std::move(run));
      i = j;
    }
    // Advances by the same spaced step that RunPass and the truncation above use; a different step
    // here would put the lines out of line with the measured height.
    y += l.height * spacing;
  }
  return result;
}

}  // namespace

}  // namespace engine::text
