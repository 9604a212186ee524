/*
 * Turns the command line into a run of the game: it parses the options, points the engine at its
 * data and save folders, boots the game and hands control to one of three loops, headless,
 * off-screen screenshot or window. The loops share the engine::App singleton, which gets a time
 * step each frame; the two that draw then present what UIRenderer builds after that tick.
 * RunProgram keeps a fixed order around them: folders, log, store, UI, game, and at the end the
 * scene before the store. Exit codes are 0 for success, 1 for a failed run and 2 for a wrong
 * command line.
 */
#include "app/program.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "core/kernel/game_entry.h"
#include "core/kernel/save_notice.h"
#include "devtools/dev_mode.h"
#include "devtools/devtools.h"
#include "data/check/data_check.h"
#include "data/data_manager.h"
#include "engine/app/app.h"
#include "engine/assets/data_folder.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/device/device.h"
#include "engine/audio_sdl/sdl_audio.h"
#include "engine/render/platform.h"
#include "engine/render/sdl_renderer.h"
#include "engine/sdk/overlay_presenter.h"
#include "engine/sdk/sdk_runtime.h"
#include "engine/store/store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_renderer.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;

// Empty strings and the value -1 mean that an option was not given. The parser's ranges start at
// 0, so no user value collides with -1, and --seed 0 is a real seed.
struct Options {
  std::string dataDir;
  std::string saveDir;
  std::int64_t seed = -1;
  bool headless = false;
  int frames = -1;
  std::string screenshot;
  bool checkData = false;
  bool dev = false;
};

std::string DefaultDataDir() {
  // A variable that is set but empty counts as not set, and the built-in folders are tried next.
  if (const char* env = std::getenv("OSTREL_ASSETS"); env && *env) return env;
  std::error_code ec;
  // The tree this binary was built from matches it best; an installed copy
  // whose sources are gone uses its installed data.
  if (fs::is_directory(OSTREL_SOURCE_ASSETS "/JsonData", ec)) return OSTREL_SOURCE_ASSETS;
  return OSTREL_INSTALL_ASSETS;
}

// Feeds the window's input to the UI and the game.
engine::render::InputCallbacks MakeInput() {
  engine::render::InputCallbacks in;
  // The lambdas capture the referenced event system, not a local object, so they stay valid after
  // this function returns.
  auto& es = engine::ui::EventSystem::Get();
  in.pointerDown = [&es](const engine::render::PointerEvent& e) { es.PointerDown(e.pos); };
  in.pointerMove = [&es](const engine::render::PointerEvent& e) { es.PointerMove(e.pos); };
  in.pointerUp = [&es](const engine::render::PointerEvent& e) { es.PointerUp(e.pos); };
  in.wheel = [&es](engine::Vec2, engine::Vec2 delta) { es.Scroll(delta); };
  in.textInput = [&es](std::string_view t) { es.TextInput(t); };
  in.key = [&es](const engine::render::KeyEvent& k) {
    // Releases are dropped, while repeats of a held key go through, so holding Backspace keeps
    // deleting. F12 filters repeats itself: one press calls the console handler once, however long
    // it is held.
    if (!k.down) return;
    using RK = engine::render::Key;
    using UK = engine::ui::Key;
    switch (k.key) {
      case RK::Backspace: es.Key(UK::Backspace); break;
      case RK::Delete: es.Key(UK::Delete); break;
      case RK::Return: es.Key(UK::Enter); break;
      case RK::Tab: es.Key(UK::Tab); break;
      case RK::Left: es.Key(UK::Left); break;
      case RK::Right: es.Key(UK::Right); break;
      case RK::Home: es.Key(UK::Home); break;
      case RK::End: es.Key(UK::End); break;
      case RK::F12:
        if (!k.repeat) Ostrel::OnDevConsoleKey();
        break;
      default: break;
    }
  };
  in.back = [] { engine::App::Get().Back(); };
  in.quit = [] { engine::App::Get().RequestQuit(); };
  in.background = [](bool background) {
    // Going to the background commits what the frame in flight has written
    // and folds the log into the file while nobody waits for a frame.
    if (background) engine::Store::Get().Checkpoint();
  };
  return in;
}

// The step of the headless and screenshot runs: game time advances by it whatever the clock says,
// so 60 frames are one second of game time.
constexpr float kFrame = 1.0f / 60.0f;

// The canvas scales to the letter-boxed part of the output.
void SyncScreenSize(engine::render::Platform& p) {
  // Only the scale is taken from the letter box: a scale of 0.5 gives the canvas 540 by 960,
  // whatever bars surround it.
  auto vp = engine::render::LetterBox({1080, 1920}, p.OutputWidth(), p.OutputHeight());
  engine::ui::Canvas::SetScreenSize({1080 * vp.scale, 1920 * vp.scale});
}

// On the desktop the player answers the simulated store and adverts.
void InstallOverlays() {
  engine::sdk::SdkRuntime::Get().SetPresenter(std::make_unique<engine::sdk::UiOverlayPresenter>());
}

// No platform is opened here, so nothing is drawn and no input arrives. A quit request ends the
// run early and still counts as success.
int RunHeadless(int frames) {
  for (int i = 0; i < frames && !engine::App::Get().QuitRequested(); ++i) engine::App::Get().Tick(kFrame);
  return 0;
}

// Unlike the headless run, this one does not look at quit requests and runs its full frame count
// before saving. It returns 1 when the platform does not open or the picture cannot be saved.
int RunScreenshot(const std::string& path, int frames) {
  engine::render::Platform platform;
  engine::render::PlatformOptions opt;
  opt.offscreen = true;
  if (!platform.Open(opt)) return 1;
  SyncScreenSize(platform);
  InstallOverlays();
  // With empty callbacks the events are still pumped, but none of them reaches the game.
  engine::render::InputCallbacks none;
  for (int i = 0; i < frames; ++i) {
    platform.PumpEvents(none);
    engine::App::Get().Tick(kFrame);
    platform.Present(engine::ui::UIRenderer::Get().Build());
  }
  bool ok = platform.SaveScreenshot(path);
  platform.Close();
  return ok ? 0 : 1;
}

int RunWindow() {
  engine::render::Platform platform;
  engine::render::PlatformOptions opt;
  if (!platform.Open(opt)) return 1;
  engine::InstallSdlAudio();
  InstallOverlays();
  auto input = MakeInput();
  bool textInput = false;
  auto& app = engine::App::Get();
  auto last = std::chrono::steady_clock::now();
  // The quit flag is tested first, so a request made during the last tick ends the loop before
  // more events are pumped.
  while (!app.QuitRequested() && platform.PumpEvents(input)) {
    auto now = std::chrono::steady_clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    SyncScreenSize(platform);
    // A stall of two seconds gives the game 0.1 s and the rest is dropped: last already holds now,
    // so the next frame does not make it up.
    app.Tick(std::min(dt, 0.1f));  // a stall must not fast-forward the game
    // This is asked every frame, but the platform is told only when the answer changes.
    if (bool want = engine::ui::EventSystem::Get().WantsTextInput(); want != textInput) {
      textInput = want;
      want ? platform.StartTextInput() : platform.StopTextInput();
    }
    platform.Present(engine::ui::UIRenderer::Get().Build());
    // Read anew each frame, so a changed rate applies at once; zero or less means no cap. At 60
    // the budget is about 16.7 ms: a frame that took 5 ms sleeps about 11.7 ms, and one over
    // budget does not sleep.
    int fps = engine::Time::targetFrameRate();
    if (fps > 0) {
      auto budget = std::chrono::duration<float>(1.0f / static_cast<float>(fps));
      auto spent = std::chrono::steady_clock::now() - now;
      if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
  }
  platform.Close();
  return 0;
}

}  // namespace

int RunProgram(int argc, char** argv) {
  CLI::App cli{"Ostrel, a portrait role-playing game", "ostrel"};
  Options o;
  cli.set_version_flag("--version", std::string("ostrel ") + OSTREL_VERSION);
  cli.add_option("--data-dir", o.dataDir, "read-only data folder")->check(CLI::ExistingDirectory);
  cli.add_option("--save-dir", o.saveDir,
                 "save folder ($OSTREL_HOME, else $XDG_DATA_HOME/ostrel, else ~/.local/share/ostrel)");
  cli.add_option("--seed", o.seed, "seed of the random numbers")->check(CLI::Range(std::int64_t{0}, INT64_MAX));
  cli.add_flag("--headless", o.headless, "run without a window");
  cli.add_option("--frames", o.frames, "frames to run (headless or screenshot)")->check(CLI::Range(0, 100000000));
  cli.add_option("--screenshot", o.screenshot, "render off-screen and save the last frame as PNG");
  cli.add_flag("--check-data", o.checkData, "check the data files and exit");
  cli.add_flag("--dev", o.dev, "developer mode: the GM panel, the console (F12) and the test switches");
  // Help and version arrive as exceptions derived from ParseError, so their handlers must come
  // first; otherwise asking for help would end as an error with code 2.
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    std::string msg = e.what();
    // Cuts the message at its first line break, so the error stays on one line.
    if (auto nl = msg.find('\n'); nl != std::string::npos) msg.resize(nl);
    std::fprintf(stderr, "ostrel: %s (try --help)\n", msg.c_str());
    return 2;
  }
  if (o.headless && !o.screenshot.empty()) {
    std::fprintf(stderr, "ostrel: --headless and --screenshot exclude each other (try --help)\n");
    return 2;
  }

  std::string dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
  // Both places get the same folder before anything below loads data.
  engine::DataFolder::SetRoot(dataDir);
  engine::device::SetDataFolder(dataDir);
  if (!o.saveDir.empty()) engine::device::SetSaveFolder(o.saveDir);
  const std::string saveDir = engine::device::SaveFolder();
  std::error_code ec;
  // The log here and prefs.db later are opened inside this folder, so it has to exist first. The
  // error code keeps a failure from throwing.
  fs::create_directories(saveDir, ec);
  engine::log::OpenFile((fs::path(saveDir) / "ostrel.log").string());
  // Seeded ahead of Boot, so that random draws made while booting repeat as well.
  if (o.seed >= 0) engine::Random::Seed(static_cast<std::uint64_t>(o.seed));

  // Stands before the store opens and the game boots, so a check leaves prefs.db unopened.
  if (o.checkData) {
    std::vector<std::string> problems;
    bool ok = Ostrel::DataCheck::Run(problems);
    if (ok) std::printf("data check: %s is sound\n", dataDir.c_str());
    else std::fprintf(stderr, "%s\n", Ostrel::DataCheck::Report(problems).c_str());
    return ok ? 0 : 1;
  }

  engine::Store::Get().OpenFile((fs::path(saveDir) / "prefs.db").string());
  engine::ui::Install();
  // Set before the devtools and the boot, so both find the flag in its final state.
  Ostrel::DevMode::Set(o.dev);
  Ostrel::InstallDevtools();
  Ostrel::GameEntry::Boot();
  if (Ostrel::GameEntry::Data()->LoadFailed()) {
    // The report is in the log already; a game with broken data must not run half-broken.
    std::fprintf(stderr, "ostrel: the data in %s is broken; see the log above or run --check-data\n", dataDir.c_str());
    engine::App::Get().Reset();
    return 1;
  }
  // A save that cannot be kept is told on screen; the notice logs its line
  // too, which a headless run shows on standard error.
  Ostrel::SaveNotice::Install();

  int rc = 0;
  // Without --frames a headless or screenshot run gets 60 frames, one second of game time. The
  // window run takes no frame count.
  if (o.headless) rc = RunHeadless(o.frames < 0 ? 60 : o.frames);
  else if (!o.screenshot.empty()) rc = RunScreenshot(o.screenshot, o.frames < 0 ? 60 : o.frames);
  else rc = RunWindow();
  Ostrel::SaveNotice::Uninstall();
  engine::Store::Get().Checkpoint();
  engine::App::Get().Reset();  // tear the scene down while every service still exists
  // Comes after the scene is gone, so it also covers what the tear-down may still have written.
  engine::Store::Get().Flush();
  return rc;
}

}  // namespace ostrel
