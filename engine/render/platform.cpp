/*
 * Owns the SDL window or an off-screen surface, with the renderer, fonts and text metrics on top,
 * and turns raw SDL events into UI callbacks. Open closes whatever was open, then builds from the
 * bottom up; Close takes it all down in reverse. Present remembers the canvas size of the list it
 * draws, and pointer positions are mapped with it, so input follows the last presented frame. A
 * windowed Present also keeps the list, because SaveScreenshot has to draw it again.
 */
#include "engine/render/platform.h"

#include <SDL.h>
#include <SDL_image.h>

#include <mutex>

#include "engine/core/log.h"
#include "engine/render/fonts.h"

namespace engine::render {

namespace {

// Runs once per process, so reopening a Platform does not repeat the warning. Missing PNG support
// does not stop Open.
void InitImage() {
  static std::once_flag once;
  std::call_once(once, [] {
    // IMG_Init returns a mask of the formats that are ready, so the PNG bit is tested rather than
    // the whole value.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
      log::Warningf("SDL_image without PNG support ({}); sprites use placeholders", IMG_GetError());
  });
}

// Both Enter keys become Return. A key without a name here becomes Other, and the receiver can
// still tell it by KeyEvent::keycode.
Key MapKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_AC_BACK: return Key::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_SPACE: return Key::Space;
    case SDLK_F12: return Key::F12;
    case SDLK_UNKNOWN: return Key::Unknown;
    default: return Key::Other;
  }
}

// SDL counts left, middle, right as 1, 2, 3, while PointerEvent wants 0 left, 1 right, 2 middle.
// Extra side buttons fall into the default and count as 0.
int MapButton(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return 0;
  }
}

}  // namespace

Platform::Platform() = default;
Platform::~Platform() { Close(); }

bool Platform::Open(const PlatformOptions& options) {
  Close();
  options_ = options;
  // A zero or negative size is raised to 1, so SDL is always asked for a real surface or window.
  options_.width = std::max(1, options_.width);
  options_.height = std::max(1, options_.height);
  // Pointer events that come before the first Present are mapped with this canvas.
  lastCanvas_ = options_.canvas;
  quitSeen_ = false;
  presented_ = false;
  InitImage();

  if (options_.offscreen) {
    // The software renderer draws straight into these pixels, so the surface has to outlive sdl_,
    // and a screenshot can save it directly.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, options_.width, options_.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdl_) {
      log::Errorf("cannot create the off-screen renderer: {}", SDL_GetError());
      Close();
      return false;
    }
  } else {
    // Without this a mouse click could also arrive as a finger event and be delivered twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Linear filtering for textures that set no scale mode of their own, such as the text runs of
    // SdlRenderer. It has to be set before those textures are made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      log::Errorf("cannot start the video system: {}", SDL_GetError());
      return false;
    }
    // Set only after the subsystems started, so that Close quits them exactly once for each
    // successful start.
    videoInit_ = true;
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                               options_.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
      log::Errorf("cannot open the window: {}", SDL_GetError());
      Close();
      return false;
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);
    Uint32 flags = SDL_RENDERER_ACCELERATED | (options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    // Index -1 lets SDL take the first driver that supports the flags.
    sdl_ = SDL_CreateRenderer(window_, -1, flags);
    if (!sdl_) {
      log::Warningf("no accelerated renderer ({}); drawing in software", SDL_GetError());
      sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdl_) {
      log::Errorf("cannot create a renderer: {}", SDL_GetError());
      Close();
      return false;
    }
  }
  fonts_ = FontChain::Create();
  // With no usable font metrics_ stays null and the installed text metrics are left alone, so
  // Close has nothing to give back.
  if (fonts_->Any()) {
    metrics_ = fonts_->Metrics();
    text::SetMetrics(metrics_);
  }
  renderer_ = std::make_unique<SdlRenderer>(sdl_, fonts_);
  return true;
}

// Every handle is cleared after its release, so a second call, or the destructor after an explicit
// Close, finds nothing to do.
void Platform::Close() {
  // SdlRenderer destroys its cached textures here, which has to happen while sdl_ still exists.
  renderer_.reset();
  if (metrics_) {
    // Only give the approximation back if nobody replaced ours meanwhile.
    if (&text::Metrics() == metrics_.get()) text::SetMetrics(nullptr);
    metrics_.reset();
  }
  fonts_.reset();
  if (sdl_) SDL_DestroyRenderer(sdl_);
  sdl_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  // Freed after the software renderer that draws into it.
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = nullptr;
  if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  videoInit_ = false;
  presented_ = false;
  lastList_.Clear();
}

int Platform::OutputWidth() const {
  int w = 0, h = 0;
  if (sdl_) SDL_GetRendererOutputSize(sdl_, &w, &h);
  return w;
}

int Platform::OutputHeight() const {
  int w = 0, h = 0;
  if (sdl_) SDL_GetRendererOutputSize(sdl_, &w, &h);
  return h;
}

// Computed anew from the live output size on each call, so a resize between two frames already
// counts for the pointer.
Viewport Platform::CurrentViewport() const {
  int w = 0, h = 0;
  if (sdl_) SDL_GetRendererOutputSize(sdl_, &w, &h);
  return LetterBox(lastCanvas_, w, h);
}

// Goes from window points to output pixels to canvas units. With a 540 by 960 window, a 1080 by
// 1920 output and a canvas of the same size, x = 270 becomes pixel 540 and canvas x 540.
Vec2 Platform::WindowToCanvas(float x, float y) const {
  const Viewport v = CurrentViewport();
  float px = x, py = y;
  if (window_) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    // A window without area would otherwise divide by zero; the position then passes unscaled.
    if (ww > 0 && wh > 0) {
      px = x * static_cast<float>(v.outputW) / static_cast<float>(ww);
      py = y * static_cast<float>(v.outputH) / static_cast<float>(wh);
    }
  }
  return v.ToCanvas({px, py});
}

void Platform::StartTextInput() {
  if (window_) SDL_StartTextInput();
}
void Platform::StopTextInput() {
  if (window_) SDL_StopTextInput();
}

bool Platform::HandleEvent(const SDL_Event& e, const InputCallbacks& cb) {
  // The position is stored even when no callback is set, because wheel events are reported at the
  // last pointer position.
  auto pointer = [&](const std::function<void(const PointerEvent&)>& f, Vec2 pos, int button, bool touch) {
    lastPointer_ = pos;
    if (f) f(PointerEvent{pos, button, touch});
  };
  // SDL gives finger positions as fractions of the window, so they scale by the output size
  // directly: 0.5 on an output 1080 wide is pixel 540.
  auto fingerPos = [&](float nx, float ny) {
    const Viewport v = CurrentViewport();
    return v.ToCanvas({nx * static_cast<float>(v.outputW), ny * static_cast<float>(v.outputH)});
  };
  switch (e.type) {
    case SDL_QUIT:
      quitSeen_ = true;
      if (cb.quit) cb.quit();
      return false;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      KeyEvent k;
      k.keycode = e.key.keysym.sym;
      k.key = MapKey(e.key.keysym.sym);
      k.down = e.type == SDL_KEYDOWN;
      k.repeat = e.key.repeat != 0;
      k.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
      k.ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
      k.alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      if (cb.key) cb.key(k);
      // Comes in addition to the key callback and after it; holding the key down does not repeat
      // it.
      if (k.down && !k.repeat && (k.key == Key::Escape || k.key == Key::Back) && cb.back) cb.back();
      break;
    }
    case SDL_TEXTINPUT:
      if (cb.textInput) cb.textInput(e.text.text);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) break;  // touch arrives as finger events
      pointer(e.type == SDL_MOUSEBUTTONDOWN ? cb.pointerDown : cb.pointerUp,
              WindowToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
              MapButton(e.button.button), false);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      pointer(cb.pointerMove, WindowToCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), 0, false);
      break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      Vec2 d(e.wheel.preciseX, e.wheel.preciseY);
      // With reversed scrolling SDL delivers negated steps; turning them back keeps the sign the
      // same for every device.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) d = -d;
      if (cb.wheel) cb.wheel(lastPointer_, d);
      break;
    }
    case SDL_FINGERDOWN:
      // One pointer: the first finger down; others are ignored until it lifts.
      if (fingerDown_) break;
      fingerDown_ = true;
      primaryFinger_ = e.tfinger.fingerId;
      pointer(cb.pointerDown, fingerPos(e.tfinger.x, e.tfinger.y), 0, true);
      break;
    case SDL_FINGERMOTION:
      if (fingerDown_ && e.tfinger.fingerId == primaryFinger_)
        pointer(cb.pointerMove, fingerPos(e.tfinger.x, e.tfinger.y), 0, true);
      break;
    case SDL_FINGERUP:
      if (fingerDown_ && e.tfinger.fingerId == primaryFinger_) {
        // The next finger that goes down becomes the pointer. One already resting on the screen
        // does not take over, since only a down event picks the primary finger.
        fingerDown_ = false;
        pointer(cb.pointerUp, fingerPos(e.tfinger.x, e.tfinger.y), 0, true);
      }
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
          // Minimising can bring a focus loss as well, so the callback may get the same value
          // twice in a row.
          if (cb.background) cb.background(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
          if (cb.background) cb.background(false);
          break;
        default: break;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      if (cb.background) cb.background(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      if (cb.background) cb.background(false);
      break;
    default: break;
  }
  return true;
}

// A quit does not stop the loop: the queue is drained first and quitSeen_ carries the answer,
// which stays false until the next Open.
bool Platform::PumpEvents(const InputCallbacks& callbacks) {
  if (!window_) return !quitSeen_;
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e, callbacks);
  return !quitSeen_;
}

void Platform::Present(const gfx::DrawList& list) {
  if (!renderer_) return;
  lastCanvas_ = list.canvasSize;
  renderer_->Draw(list);
  if (window_) SDL_RenderPresent(sdl_);
  else SDL_RenderFlush(sdl_);  // into the surface; nothing to show
  presented_ = true;
  if (window_) lastList_ = list;
}

// In a window the frame is drawn again at the current output size, so after a resize the picture
// has the new size, not the one that was shown.
bool Platform::SaveScreenshot(const std::string& path) {
  if (!sdl_ || !presented_) {
    log::Errorf("screenshot {}: nothing has been rendered", path);
    return false;
  }
  SDL_Surface* shot = surface_;
  if (shot) {
    // SDL may still hold queued draw commands; flushing puts them into the pixels before they are
    // saved.
    SDL_RenderFlush(sdl_);
  } else {
    // The window's back buffer is gone after presenting: draw the frame again
    // and read it before it is shown.
    renderer_->Draw(lastList_);
    const int w = OutputWidth(), h = OutputHeight();
    shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot || SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0) {
      log::Errorf("screenshot {}: cannot read the frame: {}", path, SDL_GetError());
      if (shot) SDL_FreeSurface(shot);
      return false;
    }
  }
  const bool ok = IMG_SavePNG(shot, path.c_str()) == 0;
  if (!ok) log::Errorf("screenshot {}: cannot write: {}", path, IMG_GetError());
  // The off-screen surface belongs to the Platform and stays; only the temporary copy is freed.
  if (shot != surface_) SDL_FreeSurface(shot);
  if (ok) log::Infof("screenshot written: {}", path);
  return ok;
}

}  // namespace engine::render
