#pragma once
// The font fallback chain of the renderer (0 Latin, 1 CJK) over SDL_ttf, and
// the FontMetrics it installs so that text is measured with the same fonts
// it is drawn with. SDL_ttf has no fallback of its own: the layout picks a
// font per code point (FontFor) and draws each run with that font alone.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/text/text_layout.h"

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace engine::render {

struct FontFile {
  std::string path;
  int index = 0;     // face in a collection (.ttc)
  std::string bold;  // its bold face, when one is installed
};

// Finds a font file through fontconfig: a family (with fallbacks of the same
// kind) and, for the CJK font, lang=zh. The environment variables
// OSTREL_FONT_LATIN and OSTREL_FONT_CJK (a file path) override the search.
FontFile FindLatinFont();
FontFile FindCjkFont();

class FontChain : public std::enable_shared_from_this<FontChain> {
 public:
  // Finds and loads the fonts; logs and keeps going when one is missing
  // (text is then measured approximately and drawn as boxes).
  static std::shared_ptr<FontChain> Create();
  // With explicit files (tests); an empty path leaves that font out.
  static std::shared_ptr<FontChain> Create(const FontFile& latin, const FontFile& cjk);
  ~FontChain();
  FontChain(const FontChain&) = delete;
  FontChain& operator=(const FontChain&) = delete;

  static constexpr int kFonts = 2;
  bool Has(int font) const { return font >= 0 && font < kFonts && !faces_[font].data.empty(); }
  bool Any() const { return Has(0) || Has(1); }
  const std::string& PathOf(int font) const { return faces_[font].file.path; }

  // An opened font at a pixel size, cached (least recently used dropped first).
  // Null when the font is missing.
  TTF_Font* Get(int font, int pixelSize, bool bold);

  // Metrics of the chain, in units of the size asked (linear in size). The
  // object keeps the chain alive.
  std::shared_ptr<text::FontMetrics> Metrics();

  // The measuring faces (a large fixed size); null when the font is missing.
  TTF_Font* MeasureFont(int font, bool bold) const { return measure_[font][bold ? 1 : 0]; }
  static constexpr int kMeasureSize = 100;

 private:
  FontChain() = default;
  void Load(int font, const FontFile& file);
  struct Face {
    FontFile file;
    std::vector<unsigned char> data;      // the file in memory, shared by every size
    std::vector<unsigned char> boldData;  // the bold face's file, empty when bold is synthesised
  };
  struct Key {
    int font, size;
    bool bold;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return std::hash<int>()(k.font * 131071 + k.size * 2 + (k.bold ? 1 : 0));
    }
  };
  struct Opened {
    TTF_Font* font;
    std::list<Key>::iterator lru;
  };
  TTF_Font* Open(int font, int size, bool bold);

  Face faces_[kFonts];
  std::unordered_map<Key, Opened, KeyHash> opened_;
  std::list<Key> lru_;
  TTF_Font* measure_[kFonts][2] = {};
  bool ttfInit_ = false;
};

}  // namespace engine::render
