/*
 * Maps sprite names to long-lived sprite objects, backed by an index of the PNG files under the
 * data folder. Get and HasFile go through Current, which compares the folder's generation with the
 * indexed one and rescans first if they differ. Index collects the paths; Describe then fills a
 * sprite from the PNG header and its sidecar, or leaves it a placeholder. A rescan refills sprites
 * already handed out, so callers' pointers and the ids stay the same.
 */
#include "engine/assets/sprite_library.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/assets/data_folder.h"
#include "engine/core/log.h"
#include "engine/core/string_hash.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

template <class V>
using NameMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;

struct Library {
  std::uint64_t generation = 0;  // of the data folder the index was built from
  NameMap<std::string> files;    // stem -> absolute path
  // Held by pointer, so growing the map never moves a sprite that callers point to.
  NameMap<std::unique_ptr<gfx::Sprite>> sprites;
  std::uint32_t nextId = 1;
};

Library& L() {
  static Library l;
  return l;
}

PlaceholderLookFn& LookFn() {
  static PlaceholderLookFn fn;
  return fn;
}

std::string_view StripPng(std::string_view name) {
  // At least one character must remain: "a.png" gives "a", while ".png" stays whole. The match
  // covers just these two spellings, so "a.Png" keeps its ending.
  if (name.size() > 4) {
    std::string_view ext = name.substr(name.size() - 4);
    if (ext == ".png" || ext == ".PNG") name.remove_suffix(4);
  }
  return name;
}

void Index(Library& l) {
  // Recorded before the folder check, so a missing Sprites folder counts as an empty index and is
  // not looked for again at each lookup.
  l.generation = DataFolder::Generation();
  l.files.clear();
  const fs::path root = fs::path(DataFolder::PathOf("Sprites"));
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return;
  std::vector<fs::path> pngs;
  for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const fs::path& p = it->path();
    const std::string ext = p.extension().string();
    if (ext == ".png" || ext == ".PNG") pngs.push_back(p);
  }
  // Sorted, so that which of two same-named files wins does not depend on the file system.
  std::sort(pngs.begin(), pngs.end());
  for (const fs::path& p : pngs) {
    // emplace keeps the first path: with a/x.png and b/x.png, the name x maps to a/x.png.
    auto [it, added] = l.files.emplace(p.stem().string(), fs::absolute(p, ec).string());
    if (!added) log::Warningf("sprite '{}' exists twice: {} is used, {} is ignored", it->first, it->second, p.string());
  }
}

void ReadSidecar(gfx::Sprite& s) {
  fs::path meta = fs::path(s.file).replace_extension(".json");
  std::error_code ec;
  if (!fs::is_regular_file(meta, ec)) return;
  std::ifstream in(meta, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  auto j = ParseJson(text, meta.string());
  if (!j || !j->is_object()) return;
  // All four border values are taken or none; a list of the wrong length or with a non-number
  // leaves the defaults.
  if (auto b = j->find("border"); b != j->end() && b->is_array() && b->size() == 4 &&
                                  std::all_of(b->begin(), b->end(), [](const auto& v) { return v.is_number(); })) {
    s.borderLeft = (*b)[0].get<float>();
    s.borderBottom = (*b)[1].get<float>();
    s.borderRight = (*b)[2].get<float>();
    s.borderTop = (*b)[3].get<float>();
  }
  if (auto p = j->find("pixelsPerUnit"); p != j->end() && p->is_number() && p->get<float>() > 0)
    s.pixelsPerUnit = p->get<float>();
}

// Fills a sprite from the index (file and size) or as a placeholder.
void Describe(const Library& l, gfx::Sprite& s) {
  const std::uint32_t id = s.id;
  const std::string name = s.name;
  // The reset drops values from an earlier file, such as borders; id and name were copied out
  // since they must survive it.
  s = gfx::Sprite{};
  s.id = id;
  s.name = name;
  s.width = s.height = SpriteLibrary::kPlaceholderSize;
  auto it = l.files.find(name);
  if (it == l.files.end()) return;
  SpriteLibrary::PngSize size;
  if (!SpriteLibrary::ReadPngSize(it->second, size)) {
    log::Warningf("sprite file {} is not a readable PNG; '{}' is drawn as a placeholder", it->second, name);
    return;
  }
  s.file = it->second;
  s.width = size.width;
  s.height = size.height;
  ReadSidecar(s);
}

Library& Current() {
  Library& l = L();
  // Rescan stores the new generation, so the next call goes straight through.
  if (l.generation != DataFolder::Generation()) SpriteLibrary::Rescan();
  return l;
}

std::uint32_t BigEndian(const unsigned char* p) {
  // The bytes 00 00 01 00 give 256.
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

bool SpriteLibrary::ReadPngSize(const std::string& path, PngSize& out) {
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // 8 signature bytes, then 4 of chunk length, 4 of chunk type, 4 of width and 4 of height.
  unsigned char header[24];
  std::ifstream in(path, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  if (!std::equal(std::begin(kSignature), std::end(kSignature), header)) return false;
  // The first chunk must be IHDR, 13 bytes long: width and height come first.
  if (BigEndian(header + 8) != 13 || std::string_view(reinterpret_cast<char*>(header + 12), 4) != "IHDR") return false;
  const std::uint32_t w = BigEndian(header + 16), h = BigEndian(header + 20);
  // The upper bound keeps both casts to int in range.
  if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return false;
  out.width = static_cast<int>(w);
  out.height = static_cast<int>(h);
  return true;
}

const gfx::Sprite* SpriteLibrary::Get(std::string_view name) {
  Library& l = Current();
  name = StripPng(name);
  auto it = l.sprites.find(name);
  if (it != l.sprites.end()) return it->second.get();
  auto sprite = std::make_unique<gfx::Sprite>();
  sprite->name = std::string(name);
  sprite->id = l.nextId++;
  Describe(l, *sprite);
  const gfx::Sprite* raw = sprite.get();
  l.sprites.emplace(std::string(name), std::move(sprite));
  return raw;
}

bool SpriteLibrary::HasFile(std::string_view name) {
  Library& l = Current();
  return l.files.find(StripPng(name)) != l.files.end();
}

void SpriteLibrary::Rescan() {
  // Taken from L, since Current would call back into here while the generations differ.
  Library& l = L();
  Index(l);
  for (auto& [name, sprite] : l.sprites) Describe(l, *sprite);
}

size_t SpriteLibrary::FileCount() { return Current().files.size(); }

void SpriteLibrary::SetPlaceholderLook(PlaceholderLookFn look) { LookFn() = std::move(look); }

std::optional<PlaceholderLook> SpriteLibrary::PlaceholderLookOf(std::string_view name) {
  const PlaceholderLookFn& fn = LookFn();
  return fn ? fn(name) : std::nullopt;
}

}  // namespace engine
