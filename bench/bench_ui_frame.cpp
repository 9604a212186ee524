// A whole UI frame of a busy screen: 500 widgets (250 images, 250 texts) in
// five clipped panels, stepped through the frame loop, built into the draw
// list and drawn off-screen at 540 x 960. Goal: at most 4 ms per frame.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/assets/sprite_library.h"
#include "engine/render/platform.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui.h"

namespace {

using namespace engine;
using namespace engine::ui;

struct Screen {
  render::Platform platform;
  std::vector<gfx::Sprite> sliced;  // library sprites given nine-slice borders
  std::vector<Text*> counters;      // texts that change every frame when asked
  int images = 0, texts = 0;

  Screen() {
    ui::Install();
    App::Get().Reset();
    UIRenderer::Get().SetRenderer(nullptr);  // presented below, not in the Render phase
    Canvas::SetScreenSize({1080, 1920});
    render::PlatformOptions opt;
    opt.offscreen = true;
    opt.width = 540;
    opt.height = 960;
    platform.Open(opt);  // before the widgets: text measures with the real fonts
    Build();
    Frame();  // first layout and warm caches
  }
  ~Screen() {
    App::Get().Reset();
    platform.Close();
  }

  void Build() {
    const char* names[] = {"icon_gold", "icon_gem", "icon_sword", "icon_shield", "frame_common", "frame_rare",
                           "btn_green", "btn_blue", "bg_cell",    "icon_potion", "icon_scroll",  "hero_01"};
    std::array<const gfx::Sprite*, std::size(names)> sprites{};
    for (size_t i = 0; i < std::size(names); ++i) sprites[i] = SpriteLibrary::Get(names[i]);
    sliced.reserve(std::size(names));
    for (const gfx::Sprite* s : sprites) {
      gfx::Sprite copy = *s;
      copy.borderLeft = copy.borderRight = copy.borderTop = copy.borderBottom = 24;
      sliced.push_back(copy);
    }
    const char* labels[] = {"攻击力 +25", "Gold 1,250", "防御",        "Lv.12 Hero",
                            "暴击率 5%",  "Shield",     "生命值 3400", "Scroll of fire"};

    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>();
    for (int panel = 0; panel < 5; ++panel) {
      GameObject* p = GameObject::Create("panel", root);
      p->transform()->Place({0, 1}, {20, -40.0f - panel * 370.0f}, {1040, 350}, {0, 1});
      p->AddComponent<RectMask2D>();
      for (int cell = 0; cell < 50; ++cell) {
        const int k = panel * 50 + cell;
        GameObject* icon = GameObject::Create("icon", p);
        icon->transform()->Place({0, 1}, {10.0f + (cell % 10) * 103.0f, -(cell / 10) * 75.0f}, {96, 56}, {0, 1});
        Image* img = icon->AddComponent<Image>();
        const size_t si = static_cast<size_t>(k) % std::size(names);
        if (k % 5 == 0) {
          img->set_sprite(&sliced[si]);
          img->set_type(Image::Type::Sliced);
        } else {
          img->set_sprite(sprites[si]);
        }
        if (k % 7 == 0) img->set_material(gfx::Material::Grey);
        ++images;
        GameObject* label = GameObject::Create("label", icon);
        label->transform()->Place({0, 0}, {4, 0}, {90, 20}, {0, 0});
        Text* t = label->AddComponent<Text>();
        t->set_fontSize(cell % 10 == 9 ? 20 : 18);
        t->set_text(cell % 10 == 9 ? std::to_string(k * 37) : labels[k % 8]);
        if (cell % 10 == 9) counters.push_back(t);
        ++texts;
      }
    }
  }

  void Frame() {
    App::Get().Tick(1.0f / 60);
    platform.Present(UIRenderer::Get().Build());
  }
};

void Report(benchmark::State& state, Screen& s, bool drawn = true) {
  state.counters["images"] = s.images;
  state.counters["texts"] = s.texts;
  if (!drawn) return;
  const auto& st = s.platform.renderer()->LastStats();
  state.counters["geometry_calls"] = st.geometryCalls;
  state.counters["text_draws"] = st.textDraws;
  state.counters["text_renders"] = st.textRenders;
}

// Nothing changes: step, build, draw.
void BM_UiFrame500Widgets(benchmark::State& state) {
  Screen s;
  for (auto _ : state) s.Frame();
  Report(state, s);
}
BENCHMARK(BM_UiFrame500Widgets)->Unit(benchmark::kMillisecond);

// 25 counters change every frame: their layout and their glyphs are made anew.
void BM_UiFrame500WidgetsChangingCounters(benchmark::State& state) {
  Screen s;
  int tick = 0;
  std::string value;
  for (auto _ : state) {
    ++tick;
    for (size_t i = 0; i < s.counters.size(); ++i) {
      value = std::to_string(tick * 25 + static_cast<int>(i));  // never seen before
      s.counters[i]->set_text(value);
    }
    s.Frame();
  }
  Report(state, s);
}
BENCHMARK(BM_UiFrame500WidgetsChangingCounters)->Unit(benchmark::kMillisecond);

// The UI side alone (step and draw-list build), to tell it from the drawing.
void BM_UiStepAndBuild500Widgets(benchmark::State& state) {
  Screen s;
  for (auto _ : state) {
    App::Get().Tick(1.0f / 60);
    benchmark::DoNotOptimize(UIRenderer::Get().Build().cmds.size());
  }
  Report(state, s, false);
}
BENCHMARK(BM_UiStepAndBuild500Widgets)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
