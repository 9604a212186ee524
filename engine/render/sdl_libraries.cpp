// The SDL libraries and fontconfig are opened when the game first calls one
// of their functions, that is when a window or a screenshot is made: a
// headless run, the tests of the game and the tools never load them nor the
// dozens of libraries they bring in (sound, image and font formats), which
// would take a good part of the start.
//
// Every function of theirs that the engine calls is defined here as a
// forwarder to the library's own, looked up on its first call; a call to one
// missing from this file fails the link. When a library cannot be opened its
// functions fail as they report failure themselves (null, -1, false) and
// SDL_GetError tells which library is missing and why.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <atomic>
#include <cstdio>
#include <mutex>

namespace {

// One shared library and the state of opening it. The once_flag makes it neither copyable nor
// movable, so it is handed around by reference. The library is never closed again, because each
// forwarder keeps a function pointer into it for the rest of the run.
struct Library {
  // Keeps the pointer and not a copy of the text, so the name has to live as long as the object,
  // as a string literal does.
  explicit Library(const char* name) : soname(name) {}
  const char* soname;
  // Marks that opening was tried, not that it worked. The lambda in Find returns normally after a
  // failure too, so a library that could not be opened is not tried again in the same run.
  std::once_flag opened;
  // Null before the first lookup and also after a failed one. Find reads it only after call_once,
  // which makes the write visible to every thread.
  void* handle = nullptr;
};

// The names carry the major version, as the installed runtime libraries do; the bare .so name
// usually comes only with the development packages. The version has to fit the headers included
// above, since the forwarders take their types from those.
Library kSdl("libSDL2-2.0.so.0");
// The font, image and mixer libraries need SDL themselves. The loader gives them the same loaded
// copy that kSdl opens, so a surface made by one can be passed to another.
Library kTtf("libSDL2_ttf-2.0.so.0");
Library kImage("libSDL2_image-2.0.so.0");
// Each library opens on its own: when the mixer is missing, the Mix_ calls fail while windows,
// images and fonts go on working.
Library kMixer("libSDL2_mixer-2.0.so.0");
Library kFontconfig("libfontconfig.so.1");

// Why a library could not be opened, until SDL_GetError has told it.
char g_failure[512];
// True while g_failure holds a message that nobody has read. It also guards the text: a second
// library that fails in the meantime does not overwrite the first message. It is atomic because
// different libraries can be opened from different threads.
std::atomic<bool> g_untold{false};

// Returns the library's own function, or null when the library did not open or does not have that
// name. Only the first case writes g_failure, so after a missing function SDL_GetError reports
// whatever SDL itself last recorded. Threads that arrive during the first open wait in call_once
// until it is finished.
void* Find(Library& lib, const char* name) {
  std::call_once(lib.opened, [&lib] {
    // Local: the libraries' own calls to each other go to each other, never here.
    lib.handle = dlopen(lib.soname, RTLD_NOW | RTLD_LOCAL);
    if (!lib.handle && !g_untold.load()) {
      // dlerror clears its message when read, so it is called once and the result kept; a second
      // call would give null.
      const char* why = dlerror();
      // The text is copied because later dl calls may reuse dlerror's buffer. A message too long
      // for the array is cut to 511 characters and still ends with a zero.
      std::snprintf(g_failure, sizeof g_failure, "cannot open %s: %s", lib.soname, why ? why : "unknown error");
      // Set after the text is complete, so whoever sees the flag finds the whole message.
      g_untold.store(true);
    }
  });
  // A lookup through the handle searches that library and its dependencies, not the program. That
  // is what keeps a forwarder from finding itself under the same name and calling itself without
  // end.
  return lib.handle ? dlsym(lib.handle, name) : nullptr;
}

}  // namespace

// Defines a C function with the library's exact name, so the linker is satisfied here and needs
// none of the libraries. The lookup sits in a static that is set up once, also with several
// threads, so later calls cost little more than a call through a pointer. A null result is kept as
// well, and every later call returns the failure value. The types have to match the header's
// declaration or the file does not compile. The params and args come in their own parentheses, so
// that their commas do not split the macro's arguments.
#define OSTREL_CALL(lib, ret, name, params, args, failure)                      \
  extern "C" ret name params {                                                  \
    static const auto fn = reinterpret_cast<decltype(&name)>(Find(lib, #name)); \
    return fn ? fn args : failure;                                              \
  }
// The same for functions without a result: when the library is missing the call does nothing.
// Output parameters then stay as they were, as with SDL_GetWindowSize, so callers have to give
// them a value first, the way Platform::WindowToCanvas starts from 0.
#define OSTREL_VOID(lib, name, params, args)                                    \
  extern "C" void name params {                                                 \
    static const auto fn = reinterpret_cast<decltype(&name)>(Find(lib, #name)); \
    if (fn) fn args;                                                            \
  }

// Written by hand because it has a second source of errors: the message left by Find comes before
// the library's own. It is handed out once, after which SDL's errors show again. IMG_GetError is a
// macro for this function, so failures to load an image or to start PNG support are reported
// through it as well.
extern "C" const char* SDL_GetError(void) {
  // This lookup has to come before the flag is tested. If this is the first SDL call of all and
  // the library cannot be opened, Find sets the flag here and the next step returns the reason in
  // the same call.
  static const auto fn = reinterpret_cast<decltype(&SDL_GetError)>(Find(kSdl, "SDL_GetError"));
  // The failure to open a library is the error of the call that met it.
  if (g_untold.exchange(false)) return g_failure;
  return fn ? fn() : "";
}

// The last argument is what callers get without the library, and it has to be a value they already
// treat as failure. IMG_Init gives 0, which lacks the PNG bit, so Platform logs its warning;
// SDL_GetRendererOutputSize gives -1, so SdlRenderer::Draw returns before drawing. Names are the
// ones that reach the linker: SDL_BlitSurface is a macro for SDL_UpperBlit, so the latter is
// listed.
OSTREL_CALL(kFontconfig, FcBool, FcCharSetHasChar, (const FcCharSet* fcs, FcChar32 ucs4), (fcs, ucs4), FcFalse)
OSTREL_CALL(kFontconfig, FcBool, FcConfigSubstitute, (FcConfig * config, FcPattern* p, FcMatchKind kind),
            (config, p, kind), FcFalse)
OSTREL_VOID(kFontconfig, FcDefaultSubstitute, (FcPattern * pattern), (pattern))
OSTREL_VOID(kFontconfig, FcFini, (), ())
OSTREL_CALL(kFontconfig, FcPattern*, FcFontMatch, (FcConfig * config, FcPattern* p, FcResult* result),
            (config, p, result), nullptr)
OSTREL_CALL(kFontconfig, FcBool, FcInit, (), (), FcFalse)
OSTREL_CALL(kFontconfig, FcBool, FcPatternAddInteger, (FcPattern * p, const char* object, int i), (p, object, i),
            FcFalse)
OSTREL_CALL(kFontconfig, FcBool, FcPatternAddString, (FcPattern * p, const char* object, const FcChar8* s),
            (p, object, s), FcFalse)
OSTREL_CALL(kFontconfig, FcPattern*, FcPatternCreate, (), (), nullptr)
OSTREL_VOID(kFontconfig, FcPatternDestroy, (FcPattern * p), (p))
OSTREL_CALL(kFontconfig, FcResult, FcPatternGetCharSet, (const FcPattern* p, const char* object, int n, FcCharSet** c),
            (p, object, n, c), FcResultNoMatch)
OSTREL_CALL(kFontconfig, FcResult, FcPatternGetInteger, (const FcPattern* p, const char* object, int n, int* i),
            (p, object, n, i), FcResultNoMatch)
OSTREL_CALL(kFontconfig, FcResult, FcPatternGetString, (const FcPattern* p, const char* object, int n, FcChar8** s),
            (p, object, n, s), FcResultNoMatch)
OSTREL_CALL(kImage, int, IMG_Init, (int flags), (flags), 0)
OSTREL_CALL(kImage, SDL_Surface*, IMG_Load, (const char* file), (file), nullptr)
OSTREL_CALL(kImage, int, IMG_SavePNG, (SDL_Surface * surface, const char* file), (surface, file), -1)
OSTREL_CALL(kMixer, int, Mix_AllocateChannels, (int numchans), (numchans), -1)
OSTREL_VOID(kMixer, Mix_ChannelFinished, (void(SDLCALL * channel_finished)(int channel)), (channel_finished))
OSTREL_VOID(kMixer, Mix_CloseAudio, (), ())
OSTREL_VOID(kMixer, Mix_FreeChunk, (Mix_Chunk * chunk), (chunk))
OSTREL_VOID(kMixer, Mix_FreeMusic, (Mix_Music * music), (music))
OSTREL_CALL(kMixer, int, Mix_HaltChannel, (int channel), (channel), -1)
OSTREL_CALL(kMixer, int, Mix_HaltMusic, (), (), -1)
OSTREL_VOID(kMixer, Mix_HookMusicFinished, (void(SDLCALL * music_finished)(void)), (music_finished))
OSTREL_CALL(kMixer, int, Mix_Init, (int flags), (flags), 0)
OSTREL_CALL(kMixer, Mix_Music*, Mix_LoadMUS, (const char* file), (file), nullptr)
OSTREL_CALL(kMixer, Mix_Chunk*, Mix_LoadWAV, (const char* file), (file), nullptr)
OSTREL_CALL(kMixer, int, Mix_OpenAudio, (int frequency, Uint16 format, int channels, int chunksize),
            (frequency, format, channels, chunksize), -1)
OSTREL_VOID(kMixer, Mix_PauseMusic, (), ())
OSTREL_CALL(kMixer, int, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops), (channel, chunk, loops), -1)
OSTREL_CALL(kMixer, int, Mix_PlayMusic, (Mix_Music * music, int loops), (music, loops), -1)
OSTREL_VOID(kMixer, Mix_Quit, (), ())
OSTREL_VOID(kMixer, Mix_ResumeMusic, (), ())
OSTREL_CALL(kMixer, int, Mix_Volume, (int channel, int volume), (channel, volume), -1)
OSTREL_CALL(kMixer, int, Mix_VolumeMusic, (int volume), (volume), -1)
OSTREL_CALL(kSdl, SDL_Surface*, SDL_ConvertSurfaceFormat, (SDL_Surface * src, Uint32 pixel_format, Uint32 flags),
            (src, pixel_format, flags), nullptr)
OSTREL_CALL(kSdl, SDL_Surface*, SDL_CreateRGBSurfaceWithFormat,
            (Uint32 flags, int width, int height, int depth, Uint32 format), (flags, width, height, depth, format),
            nullptr)
OSTREL_CALL(kSdl, SDL_Renderer*, SDL_CreateRenderer, (SDL_Window * window, int index, Uint32 flags),
            (window, index, flags), nullptr)
OSTREL_CALL(kSdl, SDL_Renderer*, SDL_CreateSoftwareRenderer, (SDL_Surface * surface), (surface), nullptr)
OSTREL_CALL(kSdl, SDL_Texture*, SDL_CreateTextureFromSurface, (SDL_Renderer * renderer, SDL_Surface* surface),
            (renderer, surface), nullptr)
OSTREL_CALL(kSdl, SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
            (title, x, y, w, h, flags), nullptr)
OSTREL_VOID(kSdl, SDL_DestroyRenderer, (SDL_Renderer * renderer), (renderer))
OSTREL_VOID(kSdl, SDL_DestroyTexture, (SDL_Texture * texture), (texture))
OSTREL_VOID(kSdl, SDL_DestroyWindow, (SDL_Window * window), (window))
OSTREL_CALL(kSdl, int, SDL_FillRect, (SDL_Surface * dst, const SDL_Rect* rect, Uint32 color), (dst, rect, color), -1)
OSTREL_VOID(kSdl, SDL_FreeSurface, (SDL_Surface * surface), (surface))
OSTREL_CALL(kSdl, int, SDL_GetRendererInfo, (SDL_Renderer * renderer, SDL_RendererInfo* info), (renderer, info), -1)
OSTREL_CALL(kSdl, int, SDL_GetRendererOutputSize, (SDL_Renderer * renderer, int* w, int* h), (renderer, w, h), -1)
OSTREL_VOID(kSdl, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
OSTREL_CALL(kSdl, int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
OSTREL_CALL(kSdl, int, SDL_LockSurface, (SDL_Surface * surface), (surface), -1)
OSTREL_CALL(kSdl, Uint32, SDL_MapRGBA, (const SDL_PixelFormat* format, Uint8 r, Uint8 g, Uint8 b, Uint8 a),
            (format, r, g, b, a), 0)
OSTREL_CALL(kSdl, int, SDL_PollEvent, (SDL_Event * event), (event), -1)
OSTREL_CALL(kSdl, int, SDL_QueryTexture, (SDL_Texture * texture, Uint32* format, int* access, int* w, int* h),
            (texture, format, access, w, h), -1)
OSTREL_VOID(kSdl, SDL_QuitSubSystem, (Uint32 flags), (flags))
OSTREL_CALL(kSdl, SDL_RWops*, SDL_RWFromConstMem, (const void* mem, int size), (mem, size), nullptr)
OSTREL_CALL(kSdl, int, SDL_RenderClear, (SDL_Renderer * renderer), (renderer), -1)
OSTREL_CALL(kSdl, int, SDL_RenderCopy,
            (SDL_Renderer * renderer, SDL_Texture* texture, const SDL_Rect* srcrect, const SDL_Rect* dstrect),
            (renderer, texture, srcrect, dstrect), -1)
OSTREL_CALL(kSdl, int, SDL_RenderCopyEx,
            (SDL_Renderer * renderer, SDL_Texture* texture, const SDL_Rect* srcrect, const SDL_Rect* dstrect,
             const double angle, const SDL_Point* center, const SDL_RendererFlip flip),
            (renderer, texture, srcrect, dstrect, angle, center, flip), -1)
OSTREL_CALL(kSdl, int, SDL_RenderDrawRectF, (SDL_Renderer * renderer, const SDL_FRect* rect), (renderer, rect), -1)
OSTREL_CALL(kSdl, int, SDL_RenderFillRect, (SDL_Renderer * renderer, const SDL_Rect* rect), (renderer, rect), -1)
OSTREL_CALL(kSdl, int, SDL_RenderFillRectF, (SDL_Renderer * renderer, const SDL_FRect* rect), (renderer, rect), -1)
OSTREL_CALL(kSdl, int, SDL_RenderFlush, (SDL_Renderer * renderer), (renderer), -1)
OSTREL_CALL(kSdl, int, SDL_RenderGeometry,
            (SDL_Renderer * renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int num_vertices,
             const int* indices, int num_indices),
            (renderer, texture, vertices, num_vertices, indices, num_indices), -1)
OSTREL_VOID(kSdl, SDL_RenderPresent, (SDL_Renderer * renderer), (renderer))
OSTREL_CALL(kSdl, int, SDL_RenderReadPixels,
            (SDL_Renderer * renderer, const SDL_Rect* rect, Uint32 format, void* pixels, int pitch),
            (renderer, rect, format, pixels, pitch), -1)
OSTREL_CALL(kSdl, int, SDL_RenderSetClipRect, (SDL_Renderer * renderer, const SDL_Rect* rect), (renderer, rect), -1)
OSTREL_CALL(kSdl, SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value), SDL_FALSE)
OSTREL_CALL(kSdl, int, SDL_SetRenderDrawBlendMode, (SDL_Renderer * renderer, SDL_BlendMode blendMode),
            (renderer, blendMode), -1)
OSTREL_CALL(kSdl, int, SDL_SetRenderDrawColor, (SDL_Renderer * renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a),
            (renderer, r, g, b, a), -1)
OSTREL_CALL(kSdl, int, SDL_SetSurfaceBlendMode, (SDL_Surface * surface, SDL_BlendMode blendMode), (surface, blendMode),
            -1)
OSTREL_CALL(kSdl, int, SDL_SetTextureAlphaMod, (SDL_Texture * texture, Uint8 alpha), (texture, alpha), -1)
OSTREL_CALL(kSdl, int, SDL_SetTextureBlendMode, (SDL_Texture * texture, SDL_BlendMode blendMode), (texture, blendMode),
            -1)
OSTREL_CALL(kSdl, int, SDL_SetTextureColorMod, (SDL_Texture * texture, Uint8 r, Uint8 g, Uint8 b), (texture, r, g, b),
            -1)
OSTREL_CALL(kSdl, int, SDL_SetTextureScaleMode, (SDL_Texture * texture, SDL_ScaleMode scaleMode), (texture, scaleMode),
            -1)
OSTREL_VOID(kSdl, SDL_SetWindowMinimumSize, (SDL_Window * window, int min_w, int min_h), (window, min_w, min_h))
OSTREL_CALL(kSdl, int, SDL_SoftStretchLinear,
            (SDL_Surface * src, const SDL_Rect* srcrect, SDL_Surface* dst, const SDL_Rect* dstrect),
            (src, srcrect, dst, dstrect), -1)
OSTREL_VOID(kSdl, SDL_StartTextInput, (), ())
OSTREL_VOID(kSdl, SDL_StopTextInput, (), ())
OSTREL_VOID(kSdl, SDL_UnlockSurface, (SDL_Surface * surface), (surface))
OSTREL_CALL(kSdl, int, SDL_UpperBlit, (SDL_Surface * src, const SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect),
            (src, srcrect, dst, dstrect), -1)
OSTREL_VOID(kTtf, TTF_CloseFont, (TTF_Font * font), (font))
OSTREL_CALL(kTtf, int, TTF_FontAscent, (const TTF_Font* font), (font), -1)
OSTREL_CALL(kTtf, int, TTF_FontDescent, (const TTF_Font* font), (font), -1)
OSTREL_CALL(kTtf, int, TTF_FontLineSkip, (const TTF_Font* font), (font), -1)
OSTREL_CALL(kTtf, int, TTF_GlyphIsProvided32, (TTF_Font * font, Uint32 ch), (font, ch), -1)
OSTREL_CALL(kTtf, int, TTF_GlyphMetrics32,
            (TTF_Font * font, Uint32 ch, int* minx, int* maxx, int* miny, int* maxy, int* advance),
            (font, ch, minx, maxx, miny, maxy, advance), -1)
OSTREL_CALL(kTtf, int, TTF_Init, (), (), -1)
OSTREL_CALL(kTtf, TTF_Font*, TTF_OpenFontIndexRW, (SDL_RWops * src, int freesrc, int ptsize, long index),
            (src, freesrc, ptsize, index), nullptr)
OSTREL_CALL(kTtf, SDL_Surface*, TTF_RenderUTF8_Blended, (TTF_Font * font, const char* text, SDL_Color fg),
            (font, text, fg), nullptr)
OSTREL_VOID(kTtf, TTF_SetFontHinting, (TTF_Font * font, int hinting), (font, hinting))
OSTREL_VOID(kTtf, TTF_SetFontKerning, (TTF_Font * font, int allowed), (font, allowed))
OSTREL_VOID(kTtf, TTF_SetFontStyle, (TTF_Font * font, int style), (font, style))
OSTREL_CALL(kTtf, int, TTF_WasInit, (), (), 0)

#undef OSTREL_CALL
#undef OSTREL_VOID
