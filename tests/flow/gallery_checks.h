#pragma once
// What a player would see wrong on a drawn panel, checked on its tree and on
// its picture: a picture of nearly one colour, texts that cross the frame
// they sit in or each other, words broken inside where a smaller size would
// keep them whole, texts too faint against what is drawn under them, and
// internal names (a class, template, sprite or asset name) shown as text or
// as a placeholder sprite's label. Each check gives one line per fault.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/assets/asset_names.h"
#include "engine/assets/sprite_library.h"
#include "engine/assets/templates.h"
#include "engine/render/platform.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/text/text_layout.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/text.h"
#include "support/png.h"

namespace flowtest::gallery {

// A box in root canvas units, y up.
struct Box {
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  bool Empty() const { return minX >= maxX || minY >= maxY; }
  float W() const { return maxX - minX; }
  float H() const { return maxY - minY; }
  Box Cut(const Box& o) const {
    return {std::max(minX, o.minX), std::max(minY, o.minY), std::min(maxX, o.maxX), std::min(maxY, o.maxY)};
  }
  void Add(engine::Vec2 p) {
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
  }
};

inline bool Visible(const engine::ui::Graphic* g) {
  // A toggle's graphic that is off is faded out, not hidden.
  return g->color().a * g->crossAlpha() > 0.01f && engine::ui::GroupStateOf(g->gameObject()).alpha > 0.01f;
}

inline std::string Describe(const engine::GameObject* go, const engine::GameObject* panel) {
  std::string path = go->name();
  for (const engine::GameObject* p = go->parent(); p && p != panel; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

inline Box WorldBox(engine::RectTransform* t) {
  Box b;
  for (const engine::Vec3& c : t->GetWorldCorners()) b.Add({c.x, c.y});
  return b;
}

// What the masks around an object let through of a box.
inline Box Clipped(Box b, const engine::GameObject* go) {
  for (const engine::GameObject* p = go->parent(); p; p = p->parent())
    if (p->GetComponent<engine::ui::RectMask2D>() || p->GetComponent<engine::ui::Mask>())
      b = b.Cut(WorldBox(const_cast<engine::GameObject*>(p)->transform()));
  return b;
}

// One run of a text as drawn: its glyphs' box (from the cap height to a
// little below the baseline, where the ink is) and its colour.
struct InkRun {
  Box box;
  engine::Color color;
  std::string text;
};

inline std::vector<InkRun> InkRuns(engine::ui::Text* t) {
  std::vector<InkRun> out;
  engine::RectTransform* rt = t->transform();
  const engine::Vec2 size = rt->rect().size();
  if (size.x <= 0 || size.y <= 0) return out;
  const auto c = rt->GetWorldCorners();  // bottom-left, top-left, top-right, bottom-right
  auto world = [&](float u, float v) {
    const float fu = u / size.x, fv = v / size.y;
    return engine::Vec2{c[1].x + (c[2].x - c[1].x) * fu + (c[0].x - c[1].x) * fv,
                        c[1].y + (c[2].y - c[1].y) * fu + (c[0].y - c[1].y) * fv};
  };
  for (const engine::gfx::TextRun& r : t->GetLayout().runs) {
    if (r.width <= 0) continue;
    const float cap = r.size * (r.font == 1 ? 0.82f : 0.72f);
    Box b;
    b.Add(world(r.origin.x, r.origin.y - cap));
    b.Add(world(r.origin.x + r.width, r.origin.y + r.size * 0.08f));
    engine::Color col = r.color;
    col.a *= t->color().a;
    out.push_back({b, col, r.text});
  }
  return out;
}

inline std::vector<engine::ui::Text*> ShownTexts(engine::GameObject* panel) {
  std::vector<engine::ui::Text*> out;
  for (engine::ui::Text* t : panel->GetComponentsInChildren<engine::ui::Text>(false))
    if (!t->text().empty() && Visible(t)) out.push_back(t);
  return out;
}

inline bool IsAncestor(const engine::GameObject* a, const engine::GameObject* b) {
  for (const engine::GameObject* p = b->parent(); p; p = p->parent())
    if (p == a) return true;
  return false;
}

// ---- A picture of nearly one colour

// The share of the picture taken by its commonest colour (channels to 5 bits).
inline double CommonestColourShare(const testsupport::Png& png) {
  std::map<int, int> counts;
  int total = 0;
  for (int y = 0; y < png.h(); y += 3)
    for (int x = 0; x < png.w(); x += 3) {
      const testsupport::Pixel p = png.At(x, y);
      ++counts[(p.r >> 3) << 10 | (p.g >> 3) << 5 | (p.b >> 3)];
      ++total;
    }
  int most = 0;
  for (const auto& [colour, n] : counts) most = std::max(most, n);
  return total ? static_cast<double>(most) / total : 1;
}

inline bool NearlyOneColour(const testsupport::Png& png) { return CommonestColourShare(png) > 0.97; }

// The same within what a panel draws (a bar at the top is judged on the bar).
inline bool NearlyOneColour(const testsupport::Png& png, const engine::render::Viewport& viewport,
                            engine::GameObject* panel) {
  Box area;
  for (engine::ui::Graphic* g : panel->GetComponentsInChildren<engine::ui::Graphic>(false)) {
    if (!Visible(g)) continue;
    const Box b = Clipped(WorldBox(g->transform()), g->gameObject());
    if (b.Empty()) continue;
    area.Add({b.minX, b.minY});
    area.Add({b.maxX, b.maxY});
  }
  const engine::Vec2 canvas = engine::ui::Canvas::Primary()->canvasSize();
  area = area.Cut({0, 0, canvas.x, canvas.y});
  if (area.Empty()) return true;
  const testsupport::PixelRect r = testsupport::CanvasRect(viewport, area.minX, canvas.y - area.maxY, area.W(),
                                                           area.H());
  std::map<int, int> counts;
  int total = 0;
  for (int y = std::max(0, r.y0); y < std::min(png.h(), r.y1); y += 3)
    for (int x = std::max(0, r.x0); x < std::min(png.w(), r.x1); x += 3) {
      const testsupport::Pixel p = png.At(x, y);
      ++counts[(p.r >> 3) << 10 | (p.g >> 3) << 5 | (p.b >> 3)];
      ++total;
    }
  int most = 0;
  for (const auto& [colour, n] : counts) most = std::max(most, n);
  return total == 0 || static_cast<double>(most) / total > 0.97;
}

// ---- Texts over their frame or over each other

// The nearest ancestor drawn with an image: the card, button or panel the text sits in.
inline engine::GameObject* FrameOf(engine::ui::Text* t, engine::GameObject* panel) {
  for (engine::GameObject* p = t->gameObject()->parent(); p; p = p->parent()) {
    for (engine::ui::Graphic* g : p->GetComponents<engine::ui::Graphic>())
      if (!dynamic_cast<engine::ui::Text*>(g) && Visible(g)) return p;
    if (p == panel) break;
  }
  return nullptr;
}

inline std::vector<std::string> CrossingTexts(engine::GameObject* panel) {
  constexpr float kSlack = 2;
  std::vector<std::string> found;
  struct Shown {
    engine::ui::Text* text;
    Box ink;
  };
  std::vector<Shown> shown;
  for (engine::ui::Text* t : ShownTexts(panel)) {
    Box ink;
    for (const InkRun& r : InkRuns(t)) {
      ink.Add({r.box.minX, r.box.minY});
      ink.Add({r.box.maxX, r.box.maxY});
    }
    ink = Clipped(ink, t->gameObject());
    if (ink.Empty()) continue;
    shown.push_back({t, ink});
    if (engine::GameObject* frame = FrameOf(t, panel)) {
      const Box f = WorldBox(frame->transform());
      if (ink.minX < f.minX - kSlack || ink.maxX > f.maxX + kSlack || ink.minY < f.minY - kSlack ||
          ink.maxY > f.maxY + kSlack)
        found.push_back(Describe(t->gameObject(), panel) + " \"" + t->text() + "\" crosses its frame " +
                        Describe(frame, panel));
    }
  }
  for (std::size_t i = 0; i < shown.size(); ++i)
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      const Box cut = shown[i].ink.Cut(shown[j].ink);
      if (cut.W() <= kSlack * 2 || cut.H() <= kSlack * 2) continue;
      const engine::GameObject *a = shown[i].text->gameObject(), *b = shown[j].text->gameObject();
      if (IsAncestor(a, b) || IsAncestor(b, a)) continue;
      found.push_back(Describe(a, panel) + " \"" + shown[i].text->text() + "\" over " + Describe(b, panel) + " \"" +
                      shown[j].text->text() + "\"");
    }
  return found;
}

// ---- Words broken inside

// A text that breaks a word inside although a smaller size keeps every word
// whole and every line in its box: its best fit should take that size (or
// it wants best fit). Sizes down to its best-fit minimum, else to 60 %.
inline std::vector<std::string> BrokenWords(engine::GameObject* panel) {
  std::vector<std::string> found;
  for (engine::ui::Text* t : ShownTexts(panel)) {
    const engine::text::TextLayout& drawn = t->GetLayout();
    if (!drawn.brokenWord) continue;
    const engine::Vec2 size = t->transform()->rect().size();
    engine::text::TextStyle style;
    style.fontSize = t->fontSize();
    style.bold = t->bold();
    style.richText = t->supportRichText();
    style.wrap = t->horizontalOverflow() == engine::ui::Text::HorizontalWrap::Wrap;
    style.lineSpacing = t->lineSpacing();
    const float floor = t->resizeTextForBestFit() ? t->resizeTextMinSize() : std::max(10.0f, drawn.usedFontSize * 0.6f);
    for (float s = std::floor(drawn.usedFontSize) - 1; s >= floor; s -= 1) {
      const engine::text::TextLayout smaller = engine::text::LayoutAt(t->text(), style, size, s);
      if (!smaller.brokenWord && smaller.preferredHeight <= size.y + 1) {
        found.push_back(Describe(t->gameObject(), panel) + " \"" + t->text() + "\" breaks a word at size " +
                        std::to_string(static_cast<int>(drawn.usedFontSize)) + ", whole at " +
                        std::to_string(static_cast<int>(s)));
        break;
      }
    }
  }
  return found;
}

// ---- Texts too faint on what is under them

inline double Luminance(double r, double g, double b) {
  auto lin = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}
inline double Contrast(double la, double lb) { return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05); }

// Every run of a text against the commonest colour of its box on the
// picture that is not the text's own: below 3:1 it does not read.
inline std::vector<std::string> FaintTexts(engine::GameObject* panel, const testsupport::Png& png,
                                           const engine::render::Viewport& viewport) {
  constexpr double kMinContrast = 3;
  std::vector<std::string> found;
  const float canvasH = engine::ui::Canvas::Primary()->canvasSize().y;
  for (engine::ui::Text* t : ShownTexts(panel)) {
    const float alpha = engine::ui::GroupStateOf(t->gameObject()).alpha;
    for (const InkRun& r : InkRuns(t)) {
      const Box b = Clipped(r.box, t->gameObject());
      if (b.Empty() || b.W() < 2 || b.H() < 2) continue;
      const testsupport::PixelRect px = testsupport::CanvasRect(viewport, b.minX, canvasH - b.maxY, b.W(), b.H());
      const int ink[3] = {static_cast<int>(r.color.r * 255), static_cast<int>(r.color.g * 255),
                          static_cast<int>(r.color.b * 255)};
      std::map<int, int> counts;
      for (int y = std::max(0, px.y0); y < std::min(png.h(), px.y1); ++y)
        for (int x = std::max(0, px.x0); x < std::min(png.w(), px.x1); ++x) {
          const testsupport::Pixel p = png.At(x, y);
          if (std::abs(p.r - ink[0]) + std::abs(p.g - ink[1]) + std::abs(p.b - ink[2]) < 48) continue;
          ++counts[(p.r >> 3) << 10 | (p.g >> 3) << 5 | (p.b >> 3)];
        }
      int best = -1, most = 0;
      for (const auto& [colour, n] : counts)
        if (n > most) most = n, best = colour;
      // Nothing but the text's own colour: it lies on its own colour.
      double under[3] = {r.color.r, r.color.g, r.color.b};
      if (best >= 0)
        for (int k = 0; k < 3; ++k) under[k] = (((best >> (10 - 5 * k)) & 31) * 8 + 4) / 255.0;
      const double a = std::clamp(static_cast<double>(r.color.a) * alpha, 0.0, 1.0);
      double shown[3];
      for (int k = 0; k < 3; ++k)
        shown[k] = (k == 0 ? r.color.r : k == 1 ? r.color.g : r.color.b) * a + under[k] * (1 - a);
      const double c = Contrast(Luminance(shown[0], shown[1], shown[2]), Luminance(under[0], under[1], under[2]));
      if (c < kMinContrast) {
        found.push_back(Describe(t->gameObject(), panel) + " \"" + r.text + "\" contrast " +
                        std::to_string(c).substr(0, 4) + ":1");
        break;
      }
    }
  }
  return found;
}

// ---- Internal names on the screen

// The names a player must never read: classes and templates, sprites,
// assets (and each as a placeholder writes it, "_" as a space).
class InternalNames {
 public:
  InternalNames() {
    for (const std::string& n : engine::Templates::Names()) Add(n);
    for (const auto& e : Ostrel::kAssetNames) {
      Add(e.assetName);
      Add(e.className);
    }
  }
  void Add(std::string_view name) {
    if (name.size() < 3) return;
    names_.insert(Folded(name));
  }
  bool Has(std::string_view text) const { return names_.count(Folded(text)) > 0; }

  static std::string Folded(std::string_view s) {
    std::string out;
    for (char ch : engine::text::StripTags(s)) {
      if (ch == '_' || ch == '-') ch = ' ';
      if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
      out += ch;
    }
    const auto b = out.find_first_not_of(' '), e = out.find_last_not_of(' ');
    return b == std::string::npos ? std::string() : out.substr(b, e - b + 1);
  }

 private:
  std::set<std::string> names_;
};

// A sprite drawn as a placeholder without a look writes its own name.
inline bool WritesItsName(const engine::gfx::Sprite* s) {
  return s && !s->name.empty() && !engine::SpriteLibrary::HasFile(s->name) &&
         !engine::SpriteLibrary::PlaceholderLookOf(s->name);
}

inline std::vector<std::string> ShownInternalNames(engine::GameObject* panel, const InternalNames& names) {
  std::vector<std::string> found;
  std::set<std::string> sprites;
  for (engine::ui::Graphic* g : panel->GetComponentsInChildren<engine::ui::Graphic>(false)) {
    if (!Visible(g)) continue;
    if (auto* t = dynamic_cast<engine::ui::Text*>(g)) {
      if (names.Has(t->text()))
        found.push_back(Describe(g->gameObject(), panel) + " reads \"" + t->text() + "\", an internal name");
      continue;
    }
    const engine::gfx::Sprite* s = g->mainSprite();
    if (!WritesItsName(s) || Clipped(WorldBox(g->transform()), g->gameObject()).Empty()) continue;
    const Box b = WorldBox(g->transform());
    // Too small a placeholder has no label.
    if (b.W() < 24 || b.H() < 16) continue;
    if (sprites.insert(s->name).second)
      found.push_back(Describe(g->gameObject(), panel) + " shows the placeholder of \"" + s->name + "\"");
  }
  return found;
}

// ---- Chinese in the English game

inline bool HasCjk(std::string_view s) {
  for (std::size_t i = 0; i < s.size();)
    if (engine::text::IsCjk(engine::text::DecodeUtf8(s, i))) return true;
  return false;
}

// Visible texts, and placeholder symbols drawn in sprites, with a Chinese glyph.
inline std::vector<std::string> ChineseGlyphs(engine::GameObject* panel) {
  std::vector<std::string> found;
  for (engine::ui::Graphic* g : panel->GetComponentsInChildren<engine::ui::Graphic>(false)) {
    if (!Visible(g) || Clipped(WorldBox(g->transform()), g->gameObject()).Empty()) continue;
    if (auto* t = dynamic_cast<engine::ui::Text*>(g)) {
      if (HasCjk(t->text())) found.push_back(Describe(g->gameObject(), panel) + " \"" + t->text() + "\"");
      continue;
    }
    const engine::gfx::Sprite* s = g->mainSprite();
    if (!s || engine::SpriteLibrary::HasFile(s->name)) continue;
    if (const auto look = engine::SpriteLibrary::PlaceholderLookOf(s->name); look && HasCjk(look->glyph))
      found.push_back(Describe(g->gameObject(), panel) + " shows \"" + look->glyph + "\" (" + s->name + ")");
  }
  return found;
}

}  // namespace flowtest::gallery
