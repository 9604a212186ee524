/*
 * Locates a Latin and a CJK font file, loads them whole into memory, opens them at the pixel sizes
 * that drawing asks for, and measures text with the same fonts. A file comes from an environment
 * variable or else from fontconfig; Load then reads it and opens the measuring faces. Drawing goes
 * through Get, which keeps a bounded cache of opened sizes. Measuring goes through ChainMetrics,
 * which reads glyphs at one large size and scales the result. Opened fonts read straight from the
 * byte vectors in faces_, so those bytes must stay in place until the fonts are closed.
 */
#include "engine/render/fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "engine/core/log.h"

namespace engine::render {

namespace {

// Counts both fonts, regular and bold, together; the measuring faces are held apart and do not use
// up this budget.
constexpr std::size_t kMaxOpenSizes = 48;

// The best installed font of one of the families that has the given code point.
FontFile MatchFont(const std::vector<const char*>& families, const char* lang, FcChar32 probe,
                   int weight = FC_WEIGHT_REGULAR) {
  static std::once_flag once;
  // Every pattern is destroyed before it returns, so the configuration can
  // go at exit (the leak checker sees it freed).
  std::call_once(once, [] {
    FcInit();
    std::atexit(FcFini);
  });
  for (const char* family : families) {
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    if (lang) FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
    FcPatternAddInteger(pat, FC_WEIGHT, weight);
    FcPatternAddInteger(pat, FC_SLANT, FC_SLANT_ROMAN);
    // Both substitutions must run before FcFontMatch, which expects a pattern already completed
    // with the configuration's rules and the defaults.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    FcPatternDestroy(pat);
    if (!match) continue;
    FontFile found;
    FcChar8* file = nullptr;
    FcCharSet* cs = nullptr;
    int index = 0;
    // fontconfig answers with the nearest font even when the family is not installed, so the match
    // alone proves little. The probe glyph decides whether the substitute is usable.
    const bool hasFile = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
    const bool covers = FcPatternGetCharSet(match, FC_CHARSET, 0, &cs) == FcResultMatch && cs &&
                        FcCharSetHasChar(cs, probe);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    int matched = FC_WEIGHT_REGULAR;
    if (FcPatternGetInteger(match, FC_WEIGHT, 0, &matched) != FcResultMatch) matched = FC_WEIGHT_REGULAR;
    // Asked for a bold face, a regular one is no answer: bold is then synthesised.
    const bool weightOk = weight < FC_WEIGHT_DEMIBOLD || matched >= FC_WEIGHT_DEMIBOLD;
    if (hasFile && covers && weightOk) {
      // The string belongs to the match pattern, so it is copied before FcPatternDestroy below
      // frees it.
      found.path = reinterpret_cast<const char*>(file);
      found.index = index;
    }
    FcPatternDestroy(match);
    if (!found.path.empty()) return found;
  }
  return {};
}

// An unset, empty or wrong path gives an empty FontFile, which sends the caller on to the
// fontconfig search. An accepted file uses face 0 and names no bold file, so its bold is
// synthesised.
FontFile FromEnv(const char* var) {
  const char* v = std::getenv(var);
  if (!v || !*v) return {};
  std::error_code ec;
  if (!std::filesystem::is_regular_file(v, ec)) {
    log::Warningf("{} names no font file: {}", var, v);
    return {};
  }
  return FontFile{v, 0, {}};
}

// Code points resolved once; ASCII through a table since it is most of the text.
class ChainMetrics final : public text::FontMetrics {
 public:
  explicit ChainMetrics(std::shared_ptr<FontChain> chain) : chain_(std::move(chain)) {
    for (int f = 0; f < FontChain::kFonts; ++f) {
      TTF_Font* m = chain_->MeasureFont(f, false);
      if (!m) continue;
      // Metrics are kept per unit of size: an ascent of 93 pixels at the measuring size of 100 is
      // stored as 0.93, and Ascent at size 30 returns 27.9.
      const float k = 1.0f / FontChain::kMeasureSize;
      ascent_[f] = static_cast<float>(TTF_FontAscent(m)) * k;
      // SDL_ttf reports the descent as a negative number; the sign is turned so that Descent gives
      // a positive distance below the baseline.
      descent_[f] = static_cast<float>(-TTF_FontDescent(m)) * k;
      lineSkip_ = std::max(lineSkip_, static_cast<float>(TTF_FontLineSkip(m)) * k);
      for (int b = 0; b < 2; ++b)
        for (char32_t c = 0; c < 128; ++c) ascii_[f][b][c] = Measure(f, c, b != 0);
    }
    for (char32_t c = 0; c < 128; ++c) asciiFont_[c] = static_cast<std::int8_t>(Resolve(c));
  }

  int FontFor(char32_t cp) const override {
    if (cp < 128) return asciiFont_[cp];
    auto it = fontOf_.find(cp);
    if (it != fontOf_.end()) return it->second;
    const int f = Resolve(cp);
    fontOf_.emplace(cp, static_cast<std::int8_t>(f));
    return f;
  }

  float Advance(int font, char32_t cp, float size, bool bold) const override {
    if (!chain_->Has(font)) return text::ApproximateMetrics()->Advance(font, cp, size, bold);
    if (cp < 128) return ascii_[font][bold ? 1 : 0][cp] * size;
    // Bit 0 holds bold, the next two bits the font and the rest the code point, so keys cannot
    // collide. Code point 20013 in font 1, bold, gives 20013 * 8 + 2 + 1 = 160107.
    const std::uint64_t key = (static_cast<std::uint64_t>(cp) << 3) | (static_cast<std::uint64_t>(font) << 1) |
                              (bold ? 1u : 0u);
    auto it = advance_.find(key);
    if (it == advance_.end()) it = advance_.emplace(key, Measure(font, cp, bold)).first;
    return it->second * size;
  }

  float Ascent(int font, float size) const override {
    if (!chain_->Has(font)) return text::ApproximateMetrics()->Ascent(font, size);
    return ascent_[font] * size;
  }
  float Descent(int font, float size) const override {
    if (!chain_->Has(font)) return text::ApproximateMetrics()->Descent(font, size);
    return descent_[font] * size;
  }
  float LineHeight(float size) const override {
    if (lineSkip_ <= 0) return text::ApproximateMetrics()->LineHeight(size);
    return lineSkip_ * size;
  }

 private:
  int Resolve(char32_t cp) const {
    // Newline and space skip the glyph probe and go to the first loaded font.
    if (cp == U'\n' || cp == U' ') return chain_->Has(0) ? 0 : (chain_->Has(1) ? 1 : 0);
    // The lower index wins when both fonts have the glyph, so Latin letters come from the Latin
    // font even though CJK fonts often carry them too.
    for (int f = 0; f < FontChain::kFonts; ++f) {
      TTF_Font* m = chain_->MeasureFont(f, false);
      if (m && TTF_GlyphIsProvided32(m, static_cast<Uint32>(cp))) return f;
    }
    // Nobody has it: the font of its script draws its missing-glyph box.
    const int f = text::IsCjk(cp) ? 1 : 0;
    return chain_->Has(f) ? f : (chain_->Has(1 - f) ? 1 - f : f);
  }

  // Gives the advance for size 1, or 0 when the face or the glyph's metrics are unavailable. An
  // advance of 57 pixels at size 100 becomes 0.57, which Advance turns into 17.1 at size 30.
  float Measure(int font, char32_t cp, bool bold) const {
    TTF_Font* m = chain_->MeasureFont(font, bold);
    if (!m) return 0;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    if (TTF_GlyphMetrics32(m, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &adv) != 0) return 0;
    return static_cast<float>(adv) / FontChain::kMeasureSize;
  }

  std::shared_ptr<FontChain> chain_;
  float ascent_[FontChain::kFonts] = {};
  float descent_[FontChain::kFonts] = {};
  float lineSkip_ = 0;
  float ascii_[FontChain::kFonts][2][128] = {};
  std::int8_t asciiFont_[128] = {};
  // Both maps are filled from const methods without a lock, so one metrics object must be used
  // from one thread at a time.
  mutable std::unordered_map<char32_t, std::int8_t> fontOf_;
  mutable std::unordered_map<std::uint64_t, float> advance_;
};

}  // namespace

FontFile FindLatinFont() {
  if (auto f = FromEnv("OSTREL_FONT_LATIN"); !f.path.empty()) return f;
  const std::vector<const char*> families{"DejaVu Sans", "Noto Sans", "Liberation Sans", "FreeSans", "sans-serif"};
  FontFile f = MatchFont(families, nullptr, 'A');
  if (!f.path.empty()) f.bold = MatchFont(families, nullptr, 'A', FC_WEIGHT_BOLD).path;
  return f;
}

FontFile FindCjkFont() {
  if (auto f = FromEnv("OSTREL_FONT_CJK"); !f.path.empty()) return f;
  // The probe is a CJK ideograph, which rejects a sans-serif fallback that has Latin glyphs only.
  // No bold file is looked up here, so bold CJK text is synthesised.
  return MatchFont({"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Noto Sans SC", "Source Han Sans SC",
                    "WenQuanYi Zen Hei", "Droid Sans Fallback", "AR PL UMing CN", "sans-serif"},
                   "zh", 0x4E2D);
}

std::shared_ptr<FontChain> FontChain::Create() { return Create(FindLatinFont(), FindCjkFont()); }

std::shared_ptr<FontChain> FontChain::Create(const FontFile& latin, const FontFile& cjk) {
  // The constructor is private, which rules out make_shared. The result is never null: if SDL_ttf
  // fails to start, the chain is returned without fonts and Has is false for both.
  std::shared_ptr<FontChain> chain(new FontChain());
  // Fonts stay usable for the life of the process once SDL_ttf is up, so the
  // chain never shuts it down (metrics may outlive the renderer).
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    log::Warningf("SDL_ttf did not start ({}); text is drawn as boxes", TTF_GetError());
    return chain;
  }
  chain->ttfInit_ = true;
  chain->Load(0, latin);
  chain->Load(1, cjk);
  if (!chain->Any()) log::Warning("no font found; text is measured approximately and drawn as boxes");
  return chain;
}

void FontChain::Load(int font, const FontFile& file) {
  const char* what = font == 0 ? "Latin" : "CJK";
  if (file.path.empty()) {
    log::Warningf("no {} font found (set OSTREL_FONT_{})", what, font == 0 ? "LATIN" : "CJK");
    return;
  }
  std::ifstream in(file.path, std::ios::binary);
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (data.empty()) {
    log::Warningf("cannot read the {} font {}", what, file.path);
    return;
  }
  // The face is filled only once bytes were read, because Has judges a font by its data being
  // non-empty.
  Face& face = faces_[font];
  face.file = file;
  face.data = std::move(data);
  // A bold path equal to the regular one counts as no bold face. A bold file that cannot be read
  // leaves boldData empty, and Open synthesises bold in both cases.
  if (!file.bold.empty() && file.bold != file.path) {
    std::ifstream bold(file.bold, std::ios::binary);
    face.boldData.assign(std::istreambuf_iterator<char>(bold), std::istreambuf_iterator<char>());
  }
  for (int b = 0; b < 2; ++b) {
    TTF_Font* f = Open(font, kMeasureSize, b != 0);
    if (!f) {
      log::Warningf("cannot open the {} font {}: {}", what, file.path, TTF_GetError());
      // Only the regular face is essential. Without it the data is dropped so that Has turns
      // false; a failed bold face leaves the font in use.
      if (b == 0) {
        face.data.clear();
        return;
      }
    }
    measure_[font][b] = f;
  }
  log::Infof("{} font: {}", what, file.path);
}

TTF_Font* FontChain::Open(int font, int size, bool bold) {
  const Face& face = faces_[font];
  if (face.data.empty()) return nullptr;
  // The installed bold face draws bold; a synthesised bold closes the gaps of
  // small text ("rn" reads as "m").
  const bool boldFace = bold && !face.boldData.empty();
  const std::vector<unsigned char>& data = boldFace ? face.boldData : face.data;
  // The stream points into the vector without copying it. The 1 passed below hands the stream to
  // SDL_ttf, which closes it even when opening fails, so no cleanup is needed here.
  SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
  if (!rw) return nullptr;
  TTF_Font* f = TTF_OpenFontIndexRW(rw, 1, size, boldFace ? 0 : face.file.index);
  if (!f) return nullptr;
  // Kerned pairs move by a pixel or so; the layout still sums plain advances.
  TTF_SetFontKerning(f, 1);
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  if (bold && !boldFace) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
  return f;
}

TTF_Font* FontChain::Get(int font, int pixelSize, bool bold) {
  if (!Has(font)) return nullptr;
  // Clamping comes before the key is built, so requests for 1000 and 5000 pixels share one cache
  // entry.
  pixelSize = std::clamp(pixelSize, 1, 1000);
  const Key key{font, pixelSize, bold};
  auto it = opened_.find(key);
  if (it != opened_.end()) {
    // splice moves the list node without invalidating iterators, so the one stored in the cache
    // entry stays valid.
    lru_.splice(lru_.begin(), lru_, it->second.lru);
    return it->second.font;
  }
  TTF_Font* f = Open(font, pixelSize, bold);
  if (!f) return nullptr;
  lru_.push_front(key);
  opened_.emplace(key, Opened{f, lru_.begin()});
  // The new entry sits at the front, so eviction from the back cannot close the font about to be
  // returned. A later call may close it, so callers should ask again instead of keeping the
  // pointer.
  while (opened_.size() > kMaxOpenSizes) {
    const Key old = lru_.back();
    lru_.pop_back();
    auto o = opened_.find(old);
    TTF_CloseFont(o->second.font);
    opened_.erase(o);
  }
  return f;
}

std::shared_ptr<text::FontMetrics> FontChain::Metrics() { return std::make_shared<ChainMetrics>(shared_from_this()); }

// The body runs before the members are destroyed, so the fonts are closed while the bytes they
// read from still exist.
FontChain::~FontChain() {
  if (!ttfInit_) return;
  for (auto& [k, o] : opened_) TTF_CloseFont(o.font);
  for (auto& m : measure_)
    for (auto* f : m)
      if (f) TTF_CloseFont(f);
}

}  // namespace engine::render
