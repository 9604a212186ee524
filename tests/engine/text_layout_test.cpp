/*
 * Lays out short strings with known letter widths and checks where each line breaks, which runs
 * come out and where they sit. Expected numbers are worked out by hand from the approximate
 * metrics, so a change to those metrics moves nearly all of them. The metrics are shared by the
 * whole process, so the fixture resets them around each test. Helpers turn a layout back into
 * lines or plain text, which keeps wrapping checks apart from checks on run positions. Later tests
 * cover tags, colours, alignment, best fit and UTF-8 decoding, and the last feeds random bytes
 * through the layout and the tag stripper.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/text/text_layout.h"

using namespace engine;
using namespace engine::text;

namespace {

// Every test here runs on the approximate metrics: Latin 0.55 em (bold 0.6),
// CJK 1 em, ascent 0.8, descent 0.2, line height 1.2. At size 10 a Latin
// letter is 5.5 wide and a line 12 high.
class TextTest : public ::testing::Test {
 protected:
  // Null selects the approximate metrics. The reset is done before and after, so a test that
  // installs its own metrics and stops early on a failed ASSERT cannot disturb the next one.
  void SetUp() override { SetMetrics(nullptr); }
  void TearDown() override { SetMetrics(nullptr); }

  static TextStyle Style(float size = 10) {
    TextStyle s;
    s.fontSize = size;
    return s;
  }
};

// The text of each drawn line, top to bottom (runs grouped by baseline).
std::vector<std::string> Lines(const TextLayout& l) {
  // Keyed by the exact float baseline. This works because runs of one line share the same y, and
  // since y grows downward the map's order is top to bottom. A blank line draws no run and so has
  // no entry here, which is why callers check lineCount as well.
  std::map<float, std::string> byY;
  std::vector<gfx::TextRun> runs = l.runs;
  // Runs are joined from left to right whatever order the layout stored them in; stable sorting
  // keeps the stored order for runs at the same x.
  std::stable_sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) { return a.origin.x < b.origin.x; });
  for (const auto& r : runs) byY[r.origin.y] += r.text;
  std::vector<std::string> out;
  for (auto& [y, s] : byY) out.push_back(s);
  return out;
}

// Joins runs in stored order with nothing between them, so line breaks, and spaces dropped where a
// line wraps, do not show up. Use it on text that stays on one line.
std::string AllText(const TextLayout& l) {
  std::string s;
  for (const auto& r : l.runs) s += r.text;
  return s;
}

bool ValidUtf8(std::string_view s) {
  std::size_t pos = 0;
  while (pos < s.size()) {
    const std::size_t before = pos;
    // Moves pos past what it decoded; the loop ends only because of that.
    const char32_t cp = DecodeUtf8(s, pos);
    // U+FFFD is also what the decoder returns for a bad byte. It counts as valid only when the
    // input really holds its three-byte encoding, EF BF BD.
    if (cp == 0xFFFD && !(pos - before == 3 && s.substr(before, 3) == "\xEF\xBF\xBD")) return false;
  }
  return true;
}

// The lines field lists drawn text only, while lineCount includes blank lines: "one\n\ntwo" gives
// two entries but a count of 3.
struct WrapCase {
  const char* name;
  const char* text;
  float width;
  std::vector<std::string> lines;
  int lineCount;
};

// "hello world" is 11 characters of 5.5, or 60.5 wide, so it fits in 61 and wraps in 60. In a
// width of 30, five letters take 27.5 and a sixth would reach 33, so the long word splits 5 + 5.
// Even at width 0 a line takes one letter, otherwise the layout could not advance. A trailing
// newline opens one more, empty line.
TEST_F(TextTest, WrapsOnSpacesBreaksLongWordsAndHonoursNewlines) {
  const WrapCase cases[] = {
      {"fits", "hello world", 61, {"hello world"}, 1},
      {"one short", "hello world", 60, {"hello", "world"}, 2},
      {"long word split", "aaaaaaaaaa", 30, {"aaaaa", "aaaaa"}, 2},
      {"zero width", "a b c", 0, {"a", "b", "c"}, 3},
      {"newline", "one\ntwo", 1000, {"one", "two"}, 2},
      {"blank line", "one\n\ntwo", 1000, {"one", "two"}, 3},
      {"trailing newline", "end\n", 1000, {"end"}, 2},
      {"crlf", "a\r\nb", 1000, {"a", "b"}, 2},
      {"runs of spaces", "a    b", 12, {"a", "b"}, 2},
      {"leading spaces kept", "  ab", 1000, {"  ab"}, 1},
      {"empty", "", 100, {}, 0},
  };
  for (const auto& c : cases) {
    const auto l = Layout(c.text, Style(), {c.width, 1000});
    EXPECT_EQ(Lines(l), c.lines) << c.name;
    EXPECT_EQ(l.lineCount, c.lineCount) << c.name;
  }
}

TEST_F(TextTest, NoWrapKeepsOneLinePerParagraph) {
  auto s = Style();
  // The first paragraph is 20 characters, 110 wide, in a rectangle of 10; only the newline may
  // break it.
  s.wrap = false;
  const auto l = Layout("a long line of words\nsecond", s, {10, 1000});
  EXPECT_EQ(Lines(l), (std::vector<std::string>{"a long line of words", "second"}));
}

// Han characters and the full-width marks are 10 wide. In a width of 25 "中文" would fit, but the
// comma would then start the next line, so 文 moves down with it. In "中「文」" the closing bracket
// holds on to 文 and the opening one may not end a line, so all three move together and fill 30
// exactly.
TEST_F(TextTest, ChineseBreaksBetweenCharactersButNotBeforeClosingPunctuation) {
  const WrapCase cases[] = {
      {"han", "一二三四五六", 35, {"一二三", "四五六"}, 2},
      {"comma stays with its word", "中文，中文。", 25, {"中", "文，", "中", "文。"}, 4},
      {"opening bracket moves down", "中「文」", 30, {"中", "「文」"}, 2},
      {"latin then han", "Hi中文", 20, {"Hi", "中文"}, 2},
      {"han then latin word", "中文abc", 30, {"中文", "abc"}, 2},
      {"ascii stop after han", "中文文!", 30, {"中文", "文!"}, 2},
      {"closing paren", "攻击（高）提升", 50, {"攻击（高）", "提升"}, 2},
  };
  for (const auto& c : cases) {
    const auto l = Layout(c.text, Style(), {c.width, 1000});
    EXPECT_EQ(Lines(l), c.lines) << c.name;
    EXPECT_EQ(l.lineCount, c.lineCount) << c.name;
  }
}

// The second run starts after two Latin letters, 2 x 5.5 = 11, and the third after two Han
// characters more, 11 + 20 = 31. The baseline is 9 because the 12 high line leaves 2 beyond ascent
// and descent, and half of that goes above the ascent of 8.
TEST_F(TextTest, RunsSplitPerFontAndStyleOnOneBaseline) {
  const auto l = Layout("ab中文<b>cd</b>", Style(), {1000, 100});
  ASSERT_EQ(l.runs.size(), 3u);
  EXPECT_EQ(l.runs[0].text, "ab");
  EXPECT_EQ(l.runs[0].font, 0);
  EXPECT_EQ(l.runs[1].text, "中文");
  EXPECT_EQ(l.runs[1].font, 1);
  EXPECT_EQ(l.runs[2].text, "cd");
  EXPECT_TRUE(l.runs[2].bold);
  EXPECT_FLOAT_EQ(l.runs[1].origin.x, 11);
  EXPECT_FLOAT_EQ(l.runs[2].origin.x, 31);
  EXPECT_FLOAT_EQ(l.runs[2].width, 12);  // bold 0.6 em
  for (const auto& r : l.runs) EXPECT_FLOAT_EQ(r.origin.y, 9);

  // A bigger size in the line lowers the shared baseline and grows the line.
  const auto big = Layout("a<size=20>B</size>c\nd", Style(), {1000, 100});
  ASSERT_EQ(big.runs.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(big.runs[static_cast<std::size_t>(i)].origin.y, 18);
  EXPECT_FLOAT_EQ(big.runs[1].size, 20);
  EXPECT_FLOAT_EQ(big.runs[3].origin.y, 24 + 9);
  EXPECT_FLOAT_EQ(big.preferredHeight, 24 + 12);
}

// A source of metrics that puts digits in font 1, to show FontFor decides.
class DigitsApart final : public FontMetrics {
 public:
  int FontFor(char32_t cp) const override { return cp >= '0' && cp <= '9' ? 1 : 0; }
  // Digits take a full em and other characters half, so at size 10 "ab" is 10 wide, "12" is 20,
  // and the "c" after them starts at 30.
  float Advance(int font, char32_t, float size, bool) const override { return font == 1 ? size : size / 2; }
  float Ascent(int, float size) const override { return size; }
  float Descent(int, float) const override { return 0; }
  float LineHeight(float size) const override { return size; }
};

TEST_F(TextTest, InstalledMetricsDecideFontsAndAdvances) {
  SetMetrics(std::make_shared<DigitsApart>());
  const auto l = Layout("ab12c", Style(), {1000, 100});
  ASSERT_EQ(l.runs.size(), 3u);
  EXPECT_EQ(l.runs[1].text, "12");
  EXPECT_EQ(l.runs[1].font, 1);
  EXPECT_FLOAT_EQ(l.runs[2].origin.x, 30);
  SetMetrics(nullptr);
  // Under the approximate metrics a digit belongs to font 0, so this shows that null really put
  // them back.
  EXPECT_EQ(Metrics().FontFor('1'), 0);
}

struct TagCase {
  const char* text;
  const char* shown;
};

// A tag takes effect only when its value parses and it has a partner; otherwise both halves stay
// visible, as with <size=-3>. In "<b><b>x</b>" the one closer pairs with the nearer opener, and
// the outer one is shown as text.
TEST_F(TextTest, TagsApplyAndMalformedTagsShowAsText) {
  const TagCase cases[] = {
      {"<color=red>R</color>x", "Rx"},
      {"<color=#00FF0080>G</color>", "G"},
      {"<size=20>big</size>", "big"},
      {"<b>B</b>", "B"},
      {"<color=red><b>x</b>y</color>", "xy"},
      {"<color=\"blue\">q</color>", "q"},
      {"<i>x</i>", "<i>x</i>"},
      {"<b>x", "<b>x"},
      {"x</color>", "x</color>"},
      {"<color=nope>x</color>", "<color=nope>x</color>"},
      {"<color=#12345>x</color>", "<color=#12345>x</color>"},
      {"<size=-3>x</size>", "<size=-3>x</size>"},
      {"<size=abc>x</size>", "<size=abc>x</size>"},
      {"a < b > c", "a < b > c"},
      {"<<b>x</b>", "<x"},
      {"<b><b>x</b>", "<b>x"},
      {"<", "<"},
      {"<color=red", "<color=red"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AllText(Layout(c.text, Style(), {1000, 100})), c.shown) << c.text;
    // Stripping must agree with what the layout draws, including which malformed tags are kept.
    EXPECT_EQ(StripTags(c.text), c.shown) << c.text;
  }
}

TEST_F(TextTest, TagStylesNestAndRestore) {
  const auto l = Layout("<color=red>a<color=#0000FF>b</color>c<b>d</b></color>e", Style(), {1000, 100});
  // "c" and "d" are both red but still form two runs, because only "d" is bold. Closing the inner
  // colour returns to red, and closing the outer one to the style's own black.
  ASSERT_EQ(l.runs.size(), 5u);
  const Color red(1, 0, 0, 1), blue(0, 0, 1, 1);
  EXPECT_EQ(l.runs[0].color, red);
  EXPECT_EQ(l.runs[1].color, blue);
  EXPECT_EQ(l.runs[2].color, red);
  EXPECT_EQ(l.runs[3].color, red);
  EXPECT_TRUE(l.runs[3].bold);
  EXPECT_EQ(l.runs[4].color, Color::Black());
  EXPECT_FALSE(l.runs[4].bold);

  auto plain = Style();
  plain.richText = false;
  EXPECT_EQ(AllText(Layout("<b>x</b>", plain, {1000, 100})), "<b>x</b>");
}

// Hex needs six digits, or eight with alpha last, in either case: 80 is 128 / 255. The short form
// #FFF is refused, and names ignore case.
TEST_F(TextTest, ParsesHexAndNamedColours) {
  struct Case {
    const char* text;
    bool ok;
    Color c;
  };
  const Case cases[] = {
      {"#FF8000", true, {1, 128 / 255.0f, 0, 1}},
      {"#ff800040", true, {1, 128 / 255.0f, 0, 64 / 255.0f}},
      {"red", true, {1, 0, 0, 1}},
      {"White", true, {1, 1, 1, 1}},
      {"grey", true, {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
      {"gray", true, {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
      {"yellow", true, {1, 1, 0, 1}},
      {"orange", true, {1, 165 / 255.0f, 0, 1}},
      {"#GG0000", false, {}},
      {"#FFF", false, {}},
      {"", false, {}},
      {"redd", false, {}},
  };
  for (const auto& c : cases) {
    Color out;
    EXPECT_EQ(ParseColor(c.text, out), c.ok) << c.text;
    // On failure only the return value is checked, not what is left in the output colour.
    if (c.ok) {
      EXPECT_NEAR(out.r, c.c.r, 1e-5) << c.text;
      EXPECT_NEAR(out.g, c.c.g, 1e-5) << c.text;
      EXPECT_NEAR(out.b, c.c.b, 1e-5) << c.text;
      EXPECT_NEAR(out.a, c.c.a, 1e-5) << c.text;
    }
  }
  // These names need only be accepted; their exact values are not pinned here.
  for (const char* n : {"green", "blue", "black", "cyan", "magenta", "purple", "brown"}) {
    Color out;
    EXPECT_TRUE(ParseColor(n, out)) << n;
  }
}

TEST_F(TextTest, AlignsInNineWays) {
  // "ab" is 11 wide, its line 12 high with the baseline 9 below its top.
  const Vec2 rect(100, 50);
  // The free width is 100 - 11 = 89: none of it, half of it or all of it goes to the left of the
  // text.
  const std::pair<HAlign, float> hs[] = {{HAlign::Left, 0}, {HAlign::Center, 44.5f}, {HAlign::Right, 89}};
  // The free height is 50 - 12 = 38, so the line's top is at 0, 19 or 38 and the baseline 9 lower.
  const std::pair<VAlign, float> vs[] = {{VAlign::Top, 9}, {VAlign::Middle, 28}, {VAlign::Bottom, 47}};
  for (const auto& [h, x] : hs)
    for (const auto& [v, y] : vs) {
      auto s = Style();
      s.hAlign = h;
      s.vAlign = v;
      const auto l = Layout("ab", s, rect);
      ASSERT_EQ(l.runs.size(), 1u);
      EXPECT_FLOAT_EQ(l.runs[0].origin.x, x) << int(h) << "," << int(v);
      EXPECT_FLOAT_EQ(l.runs[0].origin.y, y) << int(h) << "," << int(v);
    }
  // Each line is aligned on its own, without its trailing space.
  auto s = Style();
  s.hAlign = HAlign::Right;
  // All five characters need 27.5, so the line breaks at the space. Had the space counted, "abc"
  // would start at 3 instead of 8.5.
  const auto l = Layout("abc d", s, {25, 100});
  ASSERT_EQ(l.runs.size(), 2u);
  EXPECT_FLOAT_EQ(l.runs[0].origin.x, 25 - 16.5f);
  EXPECT_FLOAT_EQ(l.runs[1].origin.x, 25 - 5.5f);
}

TEST_F(TextTest, LineSpacingTruncationAndPreferredSizes) {
  auto s = Style();
  s.lineSpacing = 1.5f;
  auto l = Layout("a\nb", s, {100, 100});
  ASSERT_EQ(l.runs.size(), 2u);
  EXPECT_FLOAT_EQ(l.runs[1].origin.y - l.runs[0].origin.y, 18);
  // The spacing factor stretches the step between lines, not the last line: 18 + 12 = 30, not 36.
  EXPECT_FLOAT_EQ(l.preferredHeight, 30);

  s = Style();
  s.truncateVertical = true;
  // Three lines take 36 of the 40 and a fourth would need 48. The preferred height still reports
  // all five, 60, so a caller can learn the height the full text wants.
  l = Layout("1\n2\n3\n4\n5", s, {100, 40});
  EXPECT_EQ(l.lineCount, 3);
  EXPECT_TRUE(l.truncated);
  EXPECT_EQ(Lines(l), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_FLOAT_EQ(l.preferredHeight, 60);
  // Not even the first line is kept when it is higher than the rectangle.
  l = Layout("1", s, {100, 5});
  EXPECT_EQ(l.lineCount, 0);
  EXPECT_TRUE(l.runs.empty());

  // Without truncation the lines overflow the rectangle.
  l = Layout("1\n2\n3\n4\n5", Style(), {100, 40});
  EXPECT_EQ(l.lineCount, 5);
  EXPECT_FALSE(l.truncated);

  // Preferred width ignores wrapping; preferred height follows it.
  l = Layout("abc\nabcdef", Style(), {12, 1000});
  // The longer paragraph is 6 x 5.5 = 33 wide. At width 12 two letters fit on a line, so the
  // paragraphs take 2 + 3 lines.
  EXPECT_FLOAT_EQ(l.preferredWidth, 33);
  EXPECT_EQ(l.lineCount, 5);
  EXPECT_FLOAT_EQ(l.preferredHeight, 60);
}

// A word wider than its line is broken inside; best fit would rather shrink
// it whole, and breaks it only when no size down to its minimum keeps it whole.
TEST_F(TextTest, BestFitShrinksAWordRatherThanBreakIt) {
  struct Case {
    const char* name;
    const char* text;
    Vec2 rect;
    float min, max;
    float size;   // the size taken
    bool broken;  // a word is still broken at that size
  };
  const Case cases[] = {
      // 10 letters of 0.55 em fill 100 at size 18; at 20 they would wrap 9 + 1.
      {"shrinks whole", "Attributes", {100, 100}, 5, 40, 18, false},
      {"two words", "Sound On", {50, 100}, 5, 40, 18, false},
      // Nothing keeps 20 letters whole in 50: the largest size that fits at all.
      {"too long at the minimum", "Supercalifragilistic", {50, 100}, 8, 40, 18, true},
  };
  for (const Case& c : cases) {
    auto s = Style(20);
    s.bestFit = true;
    s.minSize = c.min;
    s.maxSize = c.max;
    const TextLayout l = Layout(c.text, s, c.rect);
    // Sizes go in whole steps: 18.1 would still keep "Attributes" within 100, yet 18 is expected.
    // For the 20-letter word, size 18 puts 5 letters on a line and needs 4 lines, 86.4 high; at 19
    // only 4 fit, and 5 lines of 22.8 overflow the 100.
    EXPECT_EQ(l.usedFontSize, c.size) << c.name;
    EXPECT_EQ(l.brokenWord, c.broken) << c.name;
  }
  // Without best fit the break is reported; between words it is no break.
  EXPECT_TRUE(Layout("Attributes", Style(20), {100, 100}).brokenWord);
  // "Sound" is 55 wide at size 20 and fits in 60, so the only break falls on the space.
  EXPECT_FALSE(Layout("Sound On", Style(20), {60, 100}).brokenWord);
}

TEST_F(TextTest, BestFitTakesTheLargestSizeThatFits) {
  struct Case {
    const char* text;
    Vec2 rect;
    float min, max;
  };
  const Case cases[] = {
      {"hello world", {100, 24}, 5, 40},
      {"hello world, a longer sentence to wrap", {120, 60}, 4, 60},
      {"一二三四五六七八九十", {100, 100}, 4, 80},
      {"<size=30>Big</size> small", {80, 40}, 5, 40},
      {"x", {1000, 1000}, 5, 40},   // everything fits: the maximum
      {"xxxxxxxx", {1, 1}, 6, 40},  // nothing fits: the minimum
  };
  for (const auto& c : cases) {
    auto s = Style(20);
    s.bestFit = true;
    s.minSize = c.min;
    s.maxSize = c.max;
    const auto l = Layout(c.text, s, c.rect);
    ASSERT_GE(l.usedFontSize, c.min) << c.text;
    ASSERT_LE(l.usedFontSize, c.max) << c.text;
    auto fits = [&](float size) {
      auto f = Style(20);
      f.bestFit = true;
      // Equal bounds force the layout to this one size, while best fit stays on so that sizes
      // given in tags are scaled as in the layout under test.
      f.minSize = f.maxSize = size;
      const auto r = Layout(c.text, f, c.rect);
      float w = 0;
      // Measured from the placed runs, because the preferred width ignores wrapping.
      for (const auto& run : r.runs) w = std::max(w, run.origin.x + run.width);
      return r.preferredHeight <= c.rect.y + 1e-3f && w <= c.rect.x + 1e-3f;
    };
    // The minimum is also the answer when nothing fits, so fitting can be demanded only above it.
    if (l.usedFontSize > c.min) {
      EXPECT_TRUE(fits(l.usedFontSize)) << c.text;
    }
    // One step larger must fail, or the size taken was not the largest. At the maximum there is no
    // larger size to try.
    if (l.usedFontSize < c.max) {
      EXPECT_FALSE(fits(l.usedFontSize + 1)) << c.text;
    }
    // Best fit scales tagged sizes along with the base size of 20: <size=30> becomes 30 x used /
    // 20.
    for (const auto& run : l.runs) EXPECT_LE(run.size, 30 * l.usedFontSize / 20 + 1e-3f);
  }
}

// Each byte that cannot be decoded yields its own U+FFFD, so a surrogate's three bytes give three.
// A bad byte must not swallow its neighbour: the "z" after a stray 80 survives.
TEST_F(TextTest, DecodesUtf8AndReplacesInvalidBytes) {
  struct Case {
    const char* bytes;
    std::vector<char32_t> cps;
  };
  const Case cases[] = {
      {"a\xC3\xA9", {U'a', 0xE9}},
      {"\xE4\xB8\xAD", {0x4E2D}},
      {"\xF0\x9F\x98\x80", {0x1F600}},
      {"\xFF", {0xFFFD}},
      {"\xE4\xB8", {0xFFFD, 0xFFFD}},                          // cut short
      {"\xC0\xAF", {0xFFFD, 0xFFFD}},                          // overlong
      {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},              // surrogate
      {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},  // past U+10FFFF
      {"\x80z", {0xFFFD, U'z'}},
  };
  for (const auto& c : cases) {
    std::vector<char32_t> got;
    std::string_view s = c.bytes;
    std::size_t pos = 0;
    while (pos < s.size()) got.push_back(DecodeUtf8(s, pos));
    EXPECT_EQ(got, c.cps) << c.bytes;
    std::string round;
    for (char32_t cp : got) AppendUtf8(round, cp);
    // Replacement characters are written back as EF BF BD, so even broken input comes out as valid
    // UTF-8.
    EXPECT_TRUE(ValidUtf8(round));
  }
}

TEST_F(TextTest, AnyBytesLayOutWithoutCrashingIntoValidRuns) {
  // The fixed seed makes a failing index i repeatable.
  std::mt19937 rng(1234);
  const char alphabet[] = {'a', ' ', '\n', '<',    '>',    '/',    '=',    '#',    'b',    'c',  'o',  'l', 'r', 's',
                           'i', 'z', 'e',  '\xE4', '\xB8', '\xAD', '\xFF', '\x80', '\xC3', '\t', '\0', '0', '9'};
  // The alphabet is an array without a terminator, so its size less one is the last valid index.
  // It includes a real NUL and the three bytes of 中, which may meet in the right order or be left
  // cut.
  std::uniform_int_distribution<int> pick(0, sizeof(alphabet) - 1), len(0, 60);
  const char* fragments[] = {"<b>", "</b>", "<color=red>", "</color>", "<size=12>", "</size>", "中文，", "<"};
  std::uniform_int_distribution<int> frag(0, std::size(fragments) - 1), coin(0, 3);
  for (int i = 0; i < 2000; ++i) {
    std::string s;
    const int n = len(rng);
    for (int k = 0; k < n; ++k) {
      // About one piece in four is a whole tag or phrase; single random characters would rarely
      // spell a working tag.
      if (coin(rng) == 0) s += fragments[frag(rng)];
      else s.push_back(alphabet[pick(rng)]);
    }
    auto style = Style();
    style.bestFit = (i % 3) == 0;
    style.truncateVertical = (i % 5) == 0;
    // Widths run from 0 to 89, so the case where nothing fits comes up too.
    const auto l = Layout(s, style, {static_cast<float>(i % 90), 50});
    for (const auto& r : l.runs) {
      ASSERT_TRUE(ValidUtf8(r.text)) << i;
      ASSERT_FALSE(r.text.empty()) << i;
      ASSERT_EQ(r.text.find('\0'), std::string::npos);
    }
    // The result is dropped; the call only has to return on the same input.
    StripTags(s);
  }
}

}  // namespace
