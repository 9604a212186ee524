// Frames of real screens: the home screen of a booted game (a returning
// player, past the loading screen; the hero walks over the chapter's
// scrolling background), and a scroll list of 500 rows of which
// 20 show at a time. Each is measured as the UI side alone (frame step and
// draw-list build, headless) and as a whole frame drawn off-screen at
// 540 x 960; the home screen also as its logic alone (the frame step); and
// the equipment screen's frames while its 500 cells build.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/kernel/game_entry.h"
#include "core/kernel/game_manager.h"
#include "core/ui/ui_manager.h"
#include "data/data_manager.h"
#include "data/managers/equipment_manager.h"
#include "data/tables/equipment_tables.h"
#include "engine/app/app.h"
#include "engine/assets/data_folder.h"
#include "engine/assets/sprite_library.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/device/device.h"
#include "engine/render/platform.h"
#include "engine/scene/scene.h"
#include "engine/sdk/sdk_runtime.h"
#include "engine/store/store.h"
#include "engine/ui/ui.h"
#include "flow/game.h"
#include "flow/game_flow.h"
#include "flow/start/ui_loading.h"
#include "screens/hero/equipment/ui_equip.h"

namespace {

using namespace engine;
using namespace engine::ui;

constexpr float kFrame = 1.0f / 60;

// An off-screen window, opened before any text is laid out so that texts
// measure with the real fonts.
struct Window {
  render::Platform platform;
  explicit Window(bool open) {
    if (!open) return;
    render::PlatformOptions opt;
    opt.offscreen = true;
    opt.width = 540;
    opt.height = 960;
    platform.Open(opt);
  }
  ~Window() { platform.Close(); }
  void Frame() {
    App::Get().Tick(kFrame);
    platform.Present(UIRenderer::Get().Build());
  }
};

void StepAndBuild() {
  App::Get().Tick(kFrame);
  benchmark::DoNotOptimize(UIRenderer::Get().Build().cmds.size());
}

// ------------------------------------------------------------ home screen

struct Home {
  Window window;
  bool ok = false;
  explicit Home(bool drawn) : window(drawn) {
    log::SetConsoleLevel(log::Level::Error);
    DataFolder::SetRoot(OSTREL_ASSETS_DIR);
    device::SetDataFolder(OSTREL_ASSETS_DIR);
    sdk::SdkRuntime::Get().script().SetAllFrames(0);
    Ostrel::GameEntry::ResetForTests();
    Store::Get().UseMemory();
    Store::Get().SetInt("FirstGame", 1);  // a returning player: no first-launch story
    Clock::SetFixed(DateTime(2024, 3, 5, 10, 0, 0));
    Random::Seed(20240305);
    ui::Install();
    UIRenderer::Get().SetRenderer(nullptr);  // presented below, not in the Render phase
    Canvas::SetScreenSize({1080, 1920});
    Ostrel::InstallGame();
    Ostrel::GameEntry::Boot();
    ok = App::Get().RunUntil([] { return Ostrel::GameEntry::GM()->IsReady && Ostrel::HomeShown(); }, 1200);
    App::Get().StepFrames(30);  // past the opening tweens
  }
  ~Home() {
    Ostrel::GameEntry::ResetForTests();
    Clock::UseSystem();
  }
};

void Report(benchmark::State& state) {
  const gfx::DrawList& list = UIRenderer::Get().list();
  state.counters["draw_cmds"] = static_cast<double>(list.cmds.size());
  state.counters["text_runs"] = static_cast<double>(list.runs.size());
}

// The frame's logic alone: the frame loop's step, without the draw list.
void BM_HomeScreenLogic(benchmark::State& state) {
  Home home(false);
  if (!home.ok) state.SkipWithError("the home screen never showed");
  for (auto _ : state) App::Get().Tick(kFrame);
  state.counters["objects"] = static_cast<double>(Scene::Get().ObjectCount());
}
BENCHMARK(BM_HomeScreenLogic)->Unit(benchmark::kMicrosecond);

void BM_HomeScreenStepAndBuild(benchmark::State& state) {
  Home home(false);
  if (!home.ok) state.SkipWithError("the home screen never showed");
  for (auto _ : state) StepAndBuild();
  Report(state);
}
BENCHMARK(BM_HomeScreenStepAndBuild)->Unit(benchmark::kMicrosecond);

void BM_HomeScreenFrameDrawn(benchmark::State& state) {
  Home home(true);
  if (!home.ok) state.SkipWithError("the home screen never showed");
  for (auto _ : state) home.window.Frame();
  Report(state);
}
BENCHMARK(BM_HomeScreenFrameDrawn)->Unit(benchmark::kMicrosecond);

// ------------------------------------------------------------ a long list

// A scroll view of 500 rows laid out by a vertical layout group, 20 of them
// in view: each row a sliced frame, an icon, a name and a count.
struct List {
  Window window;
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  std::vector<gfx::Sprite> sliced;

  explicit List(bool drawn) : window(drawn) {
    ui::Install();
    App::Get().Reset();
    UIRenderer::Get().SetRenderer(nullptr);
    Canvas::SetScreenSize({1080, 1920});
    const char* icons[] = {"icon_gold", "icon_gem", "icon_sword", "icon_shield", "icon_potion", "icon_scroll"};
    gfx::Sprite frame = *SpriteLibrary::Get("frame_common");
    frame.borderLeft = frame.borderRight = frame.borderTop = frame.borderBottom = 24;
    sliced.push_back(frame);

    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>();
    GameObject* view = GameObject::Create("Scroll", root);
    view->transform()->Place({0.5f, 0.5f}, {0, 0}, {1000, 1600});
    view->AddComponent<Image>()->set_color({0.1f, 0.1f, 0.15f, 1});
    scroll = view->AddComponent<ScrollRect>();
    scroll->set_horizontal(false);
    scroll->set_inertia(false);
    GameObject* viewport = GameObject::Create("Viewport", view);
    viewport->transform()->Stretch();
    viewport->AddComponent<RectMask2D>();
    scroll->set_viewport(viewport->transform());
    GameObject* list = GameObject::Create("Content", viewport);
    list->transform()->set_anchorMin({0, 1});
    list->transform()->set_anchorMax({1, 1});
    list->transform()->set_pivot({0.5f, 1});
    list->transform()->set_sizeDelta({0, 0});
    auto* layout = list->AddComponent<VerticalLayoutGroup>();
    layout->set_spacing(0);
    layout->set_childControlHeight(false);
    layout->set_childForceExpandHeight(false);
    list->AddComponent<ContentSizeFitter>()->set_verticalFit(ContentSizeFitter::FitMode::PreferredSize);
    content = list->transform();
    scroll->set_content(content);
    for (int i = 0; i < 500; ++i) {
      GameObject* row = GameObject::Create("Row", list);
      row->transform()->set_sizeDelta({0, 80});
      Image* bg = row->AddComponent<Image>();
      bg->set_sprite(&sliced[0]);
      bg->set_type(Image::Type::Sliced);
      GameObject* icon = GameObject::Create("Icon", row);
      icon->transform()->Place({0, 0.5f}, {50, 0}, {64, 64});
      icon->AddComponent<Image>()->set_sprite(SpriteLibrary::Get(icons[i % 6]));
      GameObject* name = GameObject::Create("Name", row);
      name->transform()->Place({0, 0.5f}, {100, 0}, {600, 60}, {0, 0.5f});
      Text* t = name->AddComponent<Text>();
      t->set_fontSize(36);
      t->set_text((i % 2 ? "攻击力 +" : "Gold ") + std::to_string(i * 25));
      GameObject* count = GameObject::Create("Count", row);
      count->transform()->Place({1, 0.5f}, {-30, 0}, {200, 60}, {1, 0.5f});
      Text* c = count->AddComponent<Text>();
      c->set_fontSize(36);
      c->set_alignment(TextAnchor::MiddleRight);
      c->set_text("x" + std::to_string(i));
    }
    for (int i = 0; i < 3; ++i) window.platform.IsOpen() ? window.Frame() : StepAndBuild();
  }
  ~List() { App::Get().Reset(); }
};

void BM_List500RowsStepAndBuild(benchmark::State& state) {
  List l(false);
  for (auto _ : state) StepAndBuild();
  Report(state);
}
BENCHMARK(BM_List500RowsStepAndBuild)->Unit(benchmark::kMicrosecond);

void BM_List500RowsFrameDrawn(benchmark::State& state) {
  List l(true);
  for (auto _ : state) l.window.Frame();
  Report(state);
}
BENCHMARK(BM_List500RowsFrameDrawn)->Unit(benchmark::kMicrosecond);

// The list scrolling: the content moves every frame.
void BM_List500RowsScrollingFrameDrawn(benchmark::State& state) {
  List l(true);
  float y = 0;
  for (auto _ : state) {
    y = y > 30000 ? 0 : y + 7;
    l.content->set_anchoredPosition({0, y});
    l.window.Frame();
  }
  Report(state);
}
BENCHMARK(BM_List500RowsScrollingFrameDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace

// ------------------------------------------------------------ equipment list

// One frame of the equipment screen while its list of 500 owned items builds
// (a cell a frame): the screen is hidden and shown again whenever a build
// ends, outside the timing, so that every measured frame is a building one.
void BM_EquipList500CellsBuildingFrame(benchmark::State& state) {
  Home home(false);
  if (!home.ok) state.SkipWithError("the home screen never showed");
  Ostrel::EquipmentManager* equipment = Ostrel::GameEntry::Equipment();
  Ostrel::DataManager* data = Ostrel::GameEntry::Data();
  const auto& rows = data->GetAllEquipmentData();
  for (int i = static_cast<int>(equipment->CurPlayerEquipments().size()); i < 500; ++i)
    equipment->GetNewEquipment(rows[static_cast<std::size_t>(i) % rows.size()], i % 6);
  Ostrel::UIManager* ui = Ostrel::GameEntry::UI();
  auto* screen = ui->OpenUI<Ostrel::UIEquip>(Ostrel::UILevel::Common);
  for (auto _ : state) {
    if (!screen->List->IsBuilding()) {
      state.PauseTiming();
      ui->HideUI<Ostrel::UIEquip>();
      App::Get().Tick(kFrame);
      ui->OpenUI<Ostrel::UIEquip>(Ostrel::UILevel::Common);
      state.ResumeTiming();
    }
    StepAndBuild();
  }
  state.counters["cells"] = static_cast<double>(screen->List->Wanted());
  Report(state);
}
BENCHMARK(BM_EquipList500CellsBuildingFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
