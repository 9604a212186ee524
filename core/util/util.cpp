/*
 * Holds the lazily created Util instance with its asset cache, and static helpers that read the
 * data folder and convert coordinates. A cache miss in LoadAsset runs the AssetTraits loader for
 * the type, and StoreCached files the result, null included. The JSON readers fetch through
 * ReadJsonFile and report unusable content through ReportBadRecord. World positions reach the UI
 * by way of screen pixels.
 */
#include "core/util/util.h"

#include <fmt/format.h>

#include "core/assets/asset_catalogue.h"
#include "core/assets/asset_names.h"
#include "engine/assets/data_folder.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/camera.h"

namespace Ostrel {

Util* Util::Instance() {
  if (!instance_) {
    static bool registered = false;
    // The flag outlives the instance: after a reset the next call builds a new Util but does not
    // register the hook a second time.
    if (!registered) {
      registered = true;
      detail::RegisterSingletonReset([] {
        // The loader goes back to its cache here, not in the destructor: at
        // process exit the cache may already be gone.
        if (instance_ && instance_->loader_) engine::AssetLoader::Release(instance_->loader_);
        if (instance_) instance_->loader_ = nullptr;
        instance_.reset();
      });
    }
    instance_.reset(new Util());
  }
  return instance_.get();
}

Util::Util() : loader_(engine::AssetLoader::Allocate()) {}

Util::~Util() = default;

// ---- Cached assets

const Util::CacheEntry* Util::FindCached(std::string_view name) const {
  // Hash and std::equal_to<> are transparent, so the lookup needs no temporary std::string. The
  // returned pointer survives later insertions, since an unordered_map does not move its elements.
  auto it = cache_.find(name);
  return it == cache_.end() ? nullptr : &it->second;
}

const void* Util::StoreCached(std::string_view name, std::type_index type, std::shared_ptr<const void> asset) {
  // An entry made meanwhile (a loader that asked for the same name) wins.
  auto [it, added] = cache_.try_emplace(std::string(name), CacheEntry{type, std::move(asset)});
  (void)added;
  // The type check guards the static_cast in LoadAsset. Null therefore means either an asset
  // stored as missing or a name already held under another type.
  return it->second.type == type ? it->second.asset.get() : nullptr;
}

void Util::ReportCachedTypeMismatch(std::string_view name, std::type_index cached, std::type_index asked) {
  engine::log::Errorf("资源 {} 已按类型 {} 缓存, 不能按 {} 读取", name, detail::SingletonObjectName(cached.name()),
                      detail::SingletonObjectName(asked.name()));
}

std::shared_ptr<const engine::gfx::Sprite> AssetTraits<engine::gfx::Sprite>::Load(engine::AssetLoader& loader,
                                                                                  std::string_view name) {
  // Sprites live for the whole run in the sprite library; the cache only
  // refers to them.
  const engine::gfx::Sprite* s = loader.LoadSprite(name);
  // Aliasing an empty shared_ptr gives a pointer without ownership: get() returns the sprite, and
  // dropping the cache entry deletes nothing.
  return std::shared_ptr<const engine::gfx::Sprite>(std::shared_ptr<void>(), s);
}

// The catalogue decides whether the material exists. A listed name other than the two below keeps
// the default Material::Normal.
std::shared_ptr<const MaterialAsset> AssetTraits<MaterialAsset>::Load(engine::AssetLoader&, std::string_view name) {
  if (!AssetCatalogue::Has(name, AssetKind::Material)) return nullptr;
  auto m = std::make_shared<MaterialAsset>();
  m->name = std::string(name);
  if (name == QAssetBundle::Mat_uigray_mat::MAT_UIGRAY) m->material = engine::gfx::Material::Grey;
  else if (name == QAssetBundle::Mat_uigrayonly_mat::MAT_UIGRAYONLY) m->material = engine::gfx::Material::GreyOnly;
  return m;
}

std::shared_ptr<const ShaderAsset> AssetTraits<ShaderAsset>::Load(engine::AssetLoader&, std::string_view name) {
  if (!AssetCatalogue::Has(name, AssetKind::Shader)) return nullptr;
  auto s = std::make_shared<ShaderAsset>();
  s->name = std::string(name);
  return s;
}

std::shared_ptr<const nlohmann::json> AssetTraits<nlohmann::json>::Load(engine::AssetLoader& loader,
                                                                        std::string_view name) {
  std::optional<nlohmann::json> j = loader.ReadJson(name);
  if (!j) return nullptr;
  return std::make_shared<const nlohmann::json>(std::move(*j));
}

// ---- The read-only data folder

std::string Util::GetStreamingAssetsPath(std::string_view relativePath) {
  return engine::DataFolder::PathOf(relativePath);
}

// An unreadable file and an empty one give the same empty string, so the result alone does not
// tell them apart.
std::string Util::__ReadFromStreamAssets(std::string_view relativePath) {
  // The data folder names the file in its error when it cannot be read.
  std::optional<std::string> text = engine::DataFolder::ReadText(relativePath);
  return text ? std::move(*text) : std::string();
}

// For example, "Shop" becomes "JsonData/Shop.json"; callers pass the bare name without folder or
// extension.
std::string Util::JsonDataPath(std::string_view name) { return fmt::format("JsonData/{}.json", name); }

std::optional<nlohmann::json> Util::ReadJsonFile(std::string_view relativePath) {
  return engine::DataFolder::ReadJson(relativePath);
}

// A row of 0 or more is the zero-based array index, so the first record is logged as row 0.
// Callers pass -1 when the problem concerns the whole file or a keyed record.
void Util::ReportBadRecord(std::string_view path, long row, std::string_view what) {
  if (row >= 0) engine::log::Errorf("{}: 第 {} 行数据无法读取: {}", path, row, what);
  else engine::log::Errorf("{}: 数据无法读取: {}", path, what);
}

// ---- Coordinates

engine::Vec2 Util::WorldPointToScreenPoint(engine::Vec3 world) {
  engine::Vec3 s = engine::ui::Camera::main().WorldToScreenPoint(world);
  return {s.x, s.y};
}

engine::Vec3 Util::ScreenPointToWorldPoint(engine::Vec2 screen, float planeZ) {
  return engine::ui::Camera::main().ScreenToWorldPoint({screen.x, screen.y, planeZ});
}

engine::Vec2 Util::UIPointToScreenPoint(engine::Vec3 uiWorld) {
  return engine::ui::RectTransformUtility::WorldToScreenPoint(&engine::ui::Camera::ui(), uiWorld);
}

// A null rect gives zero as well, so a zero result does not prove a hit at the origin.
engine::Vec3 Util::ScreenPointToUIPoint(const engine::RectTransform* rect, engine::Vec2 screen) {
  engine::Vec3 world{};
  if (!rect) return world;
  if (!engine::ui::RectTransformUtility::ScreenPointToWorldPointInRectangle(rect, screen, &engine::ui::Camera::ui(),
                                                                            world))
    return engine::Vec3{};
  return world;
}

// The main camera projects the point to the screen, then the UI camera casts it back onto the
// rect's plane. The result is a UI world position with z dropped, whereas
// ScreenPointToUILocalPoint answers in the parent's own space.
engine::Vec2 Util::WorldPointToUIPoint(engine::Vec3 world, const engine::RectTransform* rect) {
  engine::Vec3 p = ScreenPointToUIPoint(rect, WorldPointToScreenPoint(world));
  return {p.x, p.y};
}

engine::Vec2 Util::ScreenPointToUILocalPoint(const engine::RectTransform* parent, engine::Vec2 screen) {
  engine::Vec2 local{};
  if (!parent) return local;
  engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, screen, &engine::ui::Camera::ui(),
                                                                       local);
  return local;
}

}  // namespace Ostrel
