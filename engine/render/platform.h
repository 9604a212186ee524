#pragma once
// The window (or an off-screen target), its event pump and the frame's
// presentation. Usage by the app:
//
//   engine::render::Platform platform;
//   engine::render::PlatformOptions opt;
//   opt.offscreen = screenshotMode;           // no display needed
//   if (!platform.Open(opt)) { ... }          // logs why
//   engine::render::InputCallbacks in;         // wire these to the UI's event system
//   in.pointerDown = [](const engine::render::PointerEvent& e) { ... e.pos is in canvas units ... };
//   in.back = [] { ... Esc ... };  in.quit = [] { ... window closed ... };
//   while (platform.PumpEvents(in)) {          // false once the window was closed
//     App::Get().Tick(dt);  ... build the DrawList ...
//     platform.Present(drawList);
//   }
//   platform.SaveScreenshot("out.png");        // the last presented frame
//   platform.Close();                          // also done by the destructor
//
// Open installs text metrics backed by the real fonts (text::SetMetrics) so
// the UI measures with the fonts it is drawn with; Close restores the
// approximation. Only one Platform should be open at a time.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/gfx/draw_list.h"
#include "engine/render/sdl_renderer.h"
#include "engine/text/text_layout.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;

namespace engine::render {

class FontChain;

struct PlatformOptions {
  bool offscreen = false;  // render into memory; no video driver, no display
  int width = 540;         // window size in screen points, or off-screen pixels
  int height = 960;
  std::string title = "Ostrel";
  bool vsync = true;
  Vec2 canvas{1080, 1920};  // canvas size used to map the pointer before the first frame
};

enum class Key : std::uint8_t {
  Unknown,
  Escape,
  Back,
  Return,
  Backspace,
  Delete,
  Tab,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  Space,
  F12,
  Other
};

struct KeyEvent {
  Key key = Key::Unknown;
  std::int32_t keycode = 0;  // the SDL keycode, for anything not named above
  bool down = true;
  bool repeat = false;
  bool shift = false, ctrl = false, alt = false;
};

struct PointerEvent {
  Vec2 pos;        // canvas units (may lie outside the canvas, in the bars)
  int button = 0;  // 0 left or touch, 1 right, 2 middle
  bool touch = false;
};

struct InputCallbacks {
  std::function<void(const PointerEvent&)> pointerDown, pointerMove, pointerUp;
  std::function<void(Vec2 pos, Vec2 delta)> wheel;  // delta in wheel steps, y > 0 scrolls up
  std::function<void(std::string_view utf8)> textInput;
  std::function<void(const KeyEvent&)> key;
  std::function<void()> back;            // Esc or the device's back key (not repeated)
  std::function<void()> quit;            // the window was closed
  std::function<void(bool)> background;  // true when the window loses focus or is minimised
};

class Platform {
 public:
  Platform();
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  bool Open(const PlatformOptions& options);
  bool IsOpen() const { return sdl_ != nullptr; }
  bool IsOffscreen() const { return surface_ != nullptr; }

  // Delivers the pending events; false once a quit was seen (the window
  // closed). Off-screen there are no events and it returns true.
  bool PumpEvents(const InputCallbacks& callbacks);
  // Draws the list letter-boxed into the output and shows it.
  void Present(const gfx::DrawList& list);
  // Writes the last presented frame as PNG; false (logged) when it cannot.
  bool SaveScreenshot(const std::string& path);
  void Close();

  // Window points to canvas units, with the current letter-box.
  Vec2 WindowToCanvas(float x, float y) const;
  // Output size in pixels (larger than the window on HiDPI screens).
  int OutputWidth() const;
  int OutputHeight() const;
  void StartTextInput();
  void StopTextInput();

  SdlRenderer* renderer() { return renderer_.get(); }
  const std::shared_ptr<FontChain>& fonts() const { return fonts_; }

  // Handles one SDL event; PumpEvents calls it (tests feed events directly).
  // Returns false for a quit.
  bool HandleEvent(const SDL_Event& event, const InputCallbacks& callbacks);

 private:
  Viewport CurrentViewport() const;

  PlatformOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
  std::shared_ptr<FontChain> fonts_;
  std::shared_ptr<text::FontMetrics> metrics_;
  bool videoInit_ = false;
  bool quitSeen_ = false;
  bool presented_ = false;
  std::int64_t primaryFinger_ = -1;
  bool fingerDown_ = false;
  Vec2 lastPointer_;
  Vec2 lastCanvas_{1080, 1920};
  gfx::DrawList lastList_;  // windowed: kept to draw the screenshot again
};

}  // namespace engine::render
