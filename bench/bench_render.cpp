// Frame time of a busy screen drawn off-screen: 500 widgets, half images
// (placeholders, some nine-sliced, some grey) and half texts (Latin and
// Chinese), in a few clipped groups, at the default window size.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/gfx/draw_list.h"
#include "engine/render/platform.h"
#include "engine/text/text_layout.h"

namespace {

using namespace engine;

// Draw commands point into sprites, so that vector must not grow once the first image is added.
// Moving a Screen keeps the pointers good because the vector hands over its buffer; a copy's
// commands would still point at the sprites of the source.
struct Screen {
  std::vector<gfx::Sprite> sprites;
  gfx::DrawList list;
  std::vector<std::uint32_t> counterRuns;  // runs that change every frame
};

// Two triangles sharing the diagonal from top left to bottom right, written as six full vertices
// since no index list is used.
void Quad(gfx::DrawList& l, float x, float y, float w, float h, float u0, float v0, float u1, float v1, Color c) {
  const gfx::Vertex tl{{x, y}, {u0, v0}, c}, tr{{x + w, y}, {u1, v0}, c}, br{{x + w, y + h}, {u1, v1}, c},
      bl{{x, y + h}, {u0, v1}, c};
  for (const auto& v : {tl, tr, br, tl, br, bl}) l.vertices.push_back(v);
}

void Image(gfx::DrawList& l, const gfx::Sprite* s, float x, float y, float w, float h, bool sliced, gfx::Material m) {
  gfx::DrawCmd cmd;
  cmd.sprite = s;
  cmd.material = m;
  // The start is noted before any quad is added; the count further down is the difference, 6
  // vertices for a plain image and 54 for a sliced one.
  cmd.first = static_cast<std::uint32_t>(l.vertices.size());
  const Color c = Color::White();
  if (!sliced) {
    Quad(l, x, y, w, h, 0, 0, 1, 1, c);
  } else {
    // The border is 20 units on screen and 0.2 of the texture, so corners keep their size while
    // the middle stretches. A 96 x 56 cell splits into columns of 20, 56 and 20 and rows of 20, 16
    // and 20. Width and height must be at least 40, or the middle part turns negative.
    const float b = 20, ub = 0.2f;
    const float xs[] = {x, x + b, x + w - b, x + w}, ys[] = {y, y + b, y + h - b, y + h};
    const float us[] = {0, ub, 1 - ub, 1};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i)
        Quad(l, xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j], us[i], us[j], us[i + 1], us[j + 1], c);
  }
  cmd.count = static_cast<std::uint32_t>(l.vertices.size()) - cmd.first;
  l.cmds.push_back(cmd);
}

void Text(gfx::DrawList& l, const std::string& s, float x, float y, float w, float h, float size,
          std::vector<std::uint32_t>* ids = nullptr) {
  text::TextStyle st;
  st.fontSize = size;
  st.color = Color(0.1f, 0.1f, 0.1f, 1);
  auto layout = text::Layout(s, st, {w, h});
  for (auto& run : layout.runs) {
    // Layout places runs relative to its own box, so each is shifted to the widget's position
    // here.
    run.origin += Vec2(x, y);
    gfx::DrawCmd cmd;
    cmd.kind = gfx::DrawCmd::Kind::Text;
    // The index is taken before the run is appended. Indices, unlike pointers, stay valid when
    // l.runs grows, which lets the counters be found again later.
    cmd.run = static_cast<std::uint32_t>(l.runs.size());
    if (ids) ids->push_back(cmd.run);
    l.runs.push_back(std::move(run));
    l.cmds.push_back(cmd);
  }
}

// Each Clip needs a matching Unclip after the commands it encloses.
void Clip(gfx::DrawList& l, float x, float y, float w, float h) {
  gfx::DrawCmd cmd;
  cmd.kind = gfx::DrawCmd::Kind::PushClip;
  cmd.clipX = x, cmd.clipY = y, cmd.clipW = w, cmd.clipH = h;
  l.cmds.push_back(cmd);
}

void Unclip(gfx::DrawList& l) {
  gfx::DrawCmd cmd;
  cmd.kind = gfx::DrawCmd::Kind::PopClip;
  l.cmds.push_back(cmd);
}

// 250 images and 250 texts: five panels of 50 cells (an icon and a label each).
Screen MakeScreen() {
  Screen s;
  const char* names[] = {"icon_gold", "icon_gem", "icon_sword", "icon_shield", "frame_common", "frame_rare",
                         "btn_green", "btn_blue", "bg_cell",    "icon_potion", "icon_scroll",  "hero_01"};
  // All twelve sprites are in place before the first Image call takes the address of one.
  for (std::size_t i = 0; i < std::size(names); ++i) {
    gfx::Sprite sp;
    sp.name = names[i];
    sp.width = 128;
    sp.height = 128;
    sp.id = static_cast<std::uint32_t>(70000 + i);
    s.sprites.push_back(sp);
  }
  gfx::DrawList& l = s.list;
  // Added first, so the background lies beneath the panels.
  Image(l, &s.sprites[8], 0, 0, 1080, 1920, false, gfx::Material::Normal);
  int widgets = 1;
  const char* labels[] = {"攻击力 +25", "Gold 1,250", "防御",        "Lv.12 Hero",
                          "暴击率 5%",  "Shield",     "生命值 3400", "Scroll of fire"};
  for (int panel = 0; panel < 5; ++panel) {
    const float py = 40.0f + panel * 370.0f;
    Clip(l, 20, py, 1040, 350);
    for (int cell = 0; cell < 50; ++cell) {
      // Ten columns and five rows per panel: cell 27 of panel 1 lands at x = 30 + 7 * 103 = 751
      // and y = 410 + 2 * 75 = 560. The last row starts 300 below the panel's top and is 56 high,
      // so the 350 high clip cuts its lowest 6 units.
      const float x = 30.0f + (cell % 10) * 103.0f, y = py + (cell / 10) * 75.0f;
      const int k = panel * 50 + cell;
      const bool sliced = k % 5 == 0;
      Image(l, &s.sprites[static_cast<std::size_t>(k) % 12], x, y, 96, 56, sliced,
            k % 7 == 0 ? gfx::Material::Grey : gfx::Material::Normal);
      // The last column holds the counters, five per panel and 25 in all. Only their runs are
      // recorded; the other labels never change.
      if (cell % 10 == 9) {
        Text(l, std::to_string(k * 37), x + 4, y + 36, 90, 20, 20, &s.counterRuns);
      } else {
        Text(l, labels[k % 8], x + 4, y + 36, 90, 20, 18);
      }
      widgets += 2;
    }
    Unclip(l);
  }
  (void)widgets;
  return s;
}

// Opening the window, building the screen and the first Present all happen in the constructor,
// which the benchmarks call before their timed loops.
struct Fixture {
  render::Platform platform;
  Screen screen;
  Fixture(int w, int h) {
    render::PlatformOptions opt;
    opt.offscreen = true;
    opt.width = w;
    opt.height = h;
    platform.Open(opt);
    screen = MakeScreen();          // after Open: laid out with the real fonts
    platform.Present(screen.list);  // warm the caches
  }
};

void BM_Render500Widgets(benchmark::State& state) {
  Fixture f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) f.platform.Present(f.screen.list);
  // Read once after the loop, so the counters describe a single frame and not a sum over the
  // iterations.
  const auto& st = f.platform.renderer()->LastStats();
  state.counters["geometry_calls"] = st.geometryCalls;
  state.counters["text_draws"] = st.textDraws;
}
BENCHMARK(BM_Render500Widgets)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// The same screen with its 25 counters changing every frame (text renders anew).
void BM_Render500WidgetsChangingCounters(benchmark::State& state) {
  Fixture f(540, 960);
  int tick = 0;
  for (auto _ : state) {
    ++tick;
    // The text is replaced in the finished run, without a new layout, so the run keeps its old
    // position. A counter rises by 7 each frame and never shows the same text twice in a row.
    for (auto id : f.screen.counterRuns) f.screen.list.runs[id].text = std::to_string(tick * 7 + id);
    f.platform.Present(f.screen.list);
  }
}
BENCHMARK(BM_Render500WidgetsChangingCounters)->Unit(benchmark::kMillisecond);

// Layout of the screen's 250 labels, as the UI does when texts change.
void BM_Layout250Labels(benchmark::State& state) {
  // Nothing is drawn in the loop; the fixture is here so that the layout works with the real
  // fonts.
  Fixture f(540, 960);
  text::TextStyle st;
  st.fontSize = 18;
  for (auto _ : state) {
    // Two strings alternate, 125 times each, in the same 90 x 20 box and size 18 that MakeScreen
    // uses for its labels.
    for (int i = 0; i < 250; ++i)
      benchmark::DoNotOptimize(text::Layout(i % 2 ? "攻击力 +25" : "Lv.12 Hero", st, {90, 20}));
  }
}
BENCHMARK(BM_Layout250Labels)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
