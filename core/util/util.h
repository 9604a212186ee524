#pragma once
// Shared helpers of the game: a plain object, not a scene component. Panel
// motions, the reward fly-in, coordinate conversions, the cached asset
// lookup, the data-folder readers and the device services. (Number and time
// texts are in core/format.)
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/format/util_format.h"
#include "core/singleton.h"
#include "engine/assets/asset_loader.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/gfx/draw_list.h"
#include "engine/gfx/sprite.h"
#include "engine/tween/tween.h"

namespace engine {
class GameObject;
class RectTransform;
namespace ui {
class Graphic;
}
}  // namespace engine

namespace Ostrel {


enum class DevicePerformanceLevel { Low = 0, Mid = 1, High = 2 };
enum class QualityLevel { Low = 0, Mid = 1, High = 2 };
std::string_view DevicePerformanceLevelName(DevicePerformanceLevel level);

// What the device tier is judged on, as the device reports it.
struct DeviceGradingFacts {
  std::uint32_t graphicsDeviceVendorID = 0;
  std::string graphicsDeviceName;
  std::string graphicsDeviceType;
  int supportedRenderTargetCount = 1;
  bool supports2DArrayTextures = false;
  bool supports3DTextures = false;
  bool supportsComputeShaders = false;
  bool supportsRawShadowDepthSampling = false;
  bool supportsInstancing = false;
  bool supportsShadows = false;
  bool supportsSparseTextures = false;
  int processorCount = 1;
  int processorFrequency = 0;  // MHz, 0 when unknown
  std::string processorType;
  int graphicsMemorySize = 0;  // MB, 0 when unknown
  int systemMemorySize = 0;    // MB

  // This machine: the engine's device facts, completed from the system
  // (processor frequency, dedicated video memory where the driver tells it).
  static DeviceGradingFacts FromDevice();
};

enum class ShadowQuality { Disable, HardOnly, All };
enum class ShadowResolution { Low, Medium, High, VeryHigh };

// The render quality switches the tier sets. The 2D renderer has no lights,
// shadows or multisampling; the values are kept for whoever reads them.
struct QualitySettings {
  int pixelLightCount = 2;
  int antiAliasing = 0;
  ShadowQuality shadows = ShadowQuality::HardOnly;
  ShadowResolution shadowResolution = ShadowResolution::Medium;
  int vSyncCount = 1;
};

// Materials and shaders named in the asset catalogue.
struct MaterialAsset {
  std::string name;
  engine::gfx::Material material = engine::gfx::Material::Normal;
};
struct ShaderAsset {
  std::string name;
};

// How Util::LoadAsset<T> loads a T by asset name: Load returns null when
// there is no such asset.
template <class T>
struct AssetTraits;
template <>
struct AssetTraits<engine::gfx::Sprite> {
  static std::shared_ptr<const engine::gfx::Sprite> Load(engine::AssetLoader& loader, std::string_view name);
};
template <>
struct AssetTraits<MaterialAsset> {
  static std::shared_ptr<const MaterialAsset> Load(engine::AssetLoader& loader, std::string_view name);
};
template <>
struct AssetTraits<ShaderAsset> {
  static std::shared_ptr<const ShaderAsset> Load(engine::AssetLoader& loader, std::string_view name);
};
template <>
struct AssetTraits<nlohmann::json> {
  // A JSON data asset of the data folder, by its relative path.
  static std::shared_ptr<const nlohmann::json> Load(engine::AssetLoader& loader, std::string_view name);
};

// Where the reward fly-in takes its icons and gives them back, and the UI
// root it flies them under. The pool and the panel framework install theirs;
// by default icons come from the "UIRewardIconItem" template when one is
// registered (else a plain image), go back by being destroyed, and fly under
// the primary canvas.
struct RewardIconHooks {
  std::function<engine::GameObject*(engine::GameObject* parent)> take;
  std::function<void(engine::GameObject* icon)> giveBack;
  std::function<engine::GameObject*()> uiRoot;
};

class Util {
 public:
  static Util* Instance();
  static Util* CreateInstance() { return Instance(); }
  static bool HasInstance() { return instance_ != nullptr; }

  // ---- Number and countdown texts (the rules live in UtilFormat)

  std::string Num2String(double num) const { return UtilFormat::Num2String(num); }
  std::string Second2HMS(int seconds) const { return UtilFormat::Second2HMS(seconds); }
  std::string Second2MS(int seconds) const { return UtilFormat::Second2MS(seconds); }
  std::string Second2DH(int seconds) const { return UtilFormat::Second2DH(seconds); }
  const std::string& Day() const { return UtilFormat::Day(); }
  const std::string& Hour() const { return UtilFormat::Hour(); }

  // ---- Cached assets

  // The asset of that name, loaded once per run and kept; a missing asset is
  // kept as none (null) and not retried. Asking a name cached with another
  // type logs an error and gives null.
  template <class T>
  static const T* LoadAsset(std::string_view assetName) {
    Util* u = Instance();
    if (const CacheEntry* e = u->FindCached(assetName)) {
      if (e->type != std::type_index(typeid(T))) {
        ReportCachedTypeMismatch(assetName, e->type, typeid(T));
        return nullptr;
      }
      return static_cast<const T*>(e->asset.get());
    }
    std::shared_ptr<const T> loaded = AssetTraits<T>::Load(*u->loader_, assetName);
    return static_cast<const T*>(u->StoreCached(assetName, typeid(T), std::move(loaded)));
  }
  static std::size_t CachedAssetCount() { return Instance()->cache_.size(); }

  // ---- The read-only data folder

  static std::string GetStreamingAssetsPath(std::string_view relativePath);
  // The whole text of the file; empty (with an error naming the file) when it
  // cannot be read.
  static std::string __ReadFromStreamAssets(std::string_view relativePath);
  // One record from a JSON file; none (with an error naming the file) when the
  // file is missing, malformed or not a T.
  template <class T>
  static std::optional<T> ReadFromStreamAssets(std::string_view relativePath) {
    std::optional<nlohmann::json> j = ReadJsonFile(relativePath);
    if (!j) return std::nullopt;
    try {
      return j->template get<T>();
    } catch (const std::exception& e) {
      ReportBadRecord(relativePath, -1, e.what());
      return std::nullopt;
    }
  }
  // The rows of "JsonData/<name>.json", a JSON array. A missing or malformed
  // file, or one that is not an array, gives no rows; a row that is not a T
  // is reported with its index and left out.
  template <class T>
  static std::vector<T> ReadJsonDataFromStreamAssets(std::string_view name) {
    std::vector<T> rows;
    const std::string path = JsonDataPath(name);
    std::optional<nlohmann::json> j = ReadJsonFile(path);
    if (!j) return rows;
    if (!j->is_array()) {
      ReportBadRecord(path, -1, "不是 JSON 数组");
      return rows;
    }
    rows.reserve(j->size());
    for (std::size_t i = 0; i < j->size(); ++i) {
      try {
        rows.push_back((*j)[i].template get<T>());
      } catch (const std::exception& e) {
        ReportBadRecord(path, static_cast<long>(i), e.what());
      }
    }
    return rows;
  }
  // The records of "JsonData/<name>.json", a JSON object, by key.
  template <class T>
  static std::unordered_map<std::string, T> ReadJsonDataMapFromStreamAssets(std::string_view name) {
    std::unordered_map<std::string, T> out;
    const std::string path = JsonDataPath(name);
    std::optional<nlohmann::json> j = ReadJsonFile(path);
    if (!j) return out;
    if (!j->is_object()) {
      ReportBadRecord(path, -1, "不是 JSON 对象");
      return out;
    }
    out.reserve(j->size());
    for (auto it = j->begin(); it != j->end(); ++it) {
      try {
        out.emplace(it.key(), it.value().template get<T>());
      } catch (const std::exception& e) {
        ReportBadRecord(path + ": " + it.key(), -1, e.what());
      }
    }
    return out;
  }

  // ---- Panel motions (unscaled time: they play while the game is paused)

  static engine::Tween DoScale(engine::RectTransform* body);
  static engine::Tween DoScaleWithMask(engine::ui::Graphic* mask, engine::RectTransform* body, float fade);
  static engine::Tween DoHide(engine::RectTransform* body);
  static engine::Tween DoHideWithMask(engine::ui::Graphic* mask, engine::RectTransform* body);
  static engine::Tween DoMoveUp(engine::RectTransform* body);
  static engine::Tween DoMoveUpWithMask(engine::ui::Graphic* mask, engine::RectTransform* body, float fade);
  static engine::Tween DoMoveUpBack(engine::RectTransform* body);
  static engine::Tween DoMoveUpBackWithMask(engine::ui::Graphic* mask, engine::RectTransform* body);

  // Flies `count` icons of the reward from the UI root's origin to the
  // target. The first icon to arrive runs the callback and then sends
  // RefreshDataUI; when the target is gone by then, only RefreshDataUI goes
  // out. Grants nothing. Takes any reward record with an IconName (the
  // data layer's RewardData).
  template <class Reward>
  static void DoRewardAnim(const Reward& reward, engine::RectTransform* target, std::function<void()> callback,
                           int count) {
    FlyRewardIcons(reward.IconName, target, std::move(callback), count);
  }
  static void FlyRewardIcons(std::string_view iconName, engine::RectTransform* target, std::function<void()> callback,
                             int count);
  static void SetRewardIconHooks(RewardIconHooks hooks);

  // ---- Coordinates (main camera for the world, UI camera for the UI)

  static engine::Vec2 WorldPointToScreenPoint(engine::Vec3 world);
  static engine::Vec3 ScreenPointToWorldPoint(engine::Vec2 screen, float planeZ);
  static engine::Vec2 UIPointToScreenPoint(engine::Vec3 uiWorld);
  // Zero when the ray misses the rectangle's plane.
  static engine::Vec3 ScreenPointToUIPoint(const engine::RectTransform* rect, engine::Vec2 screen);
  static engine::Vec2 WorldPointToUIPoint(engine::Vec3 world, const engine::RectTransform* rect);
  static engine::Vec2 ScreenPointToUILocalPoint(const engine::RectTransform* parent, engine::Vec2 screen);

  // ---- Device

  // The "Vibrate" preference (default on).
  static bool IsEnableVibrate();
  static void SetEnableVibrate(bool enabled);
  // Vibrates for vibrateType milliseconds when vibration is allowed.
  static void Vibrate(int vibrateType);

  // Logs every fact it looks at, in order, and stops at the first that
  // decides.
  static DevicePerformanceLevel GetDevicePerformanceLevel();
  static DevicePerformanceLevel GetDevicePerformanceLevel(const DeviceGradingFacts& facts);
  static void ModifySettingsBasedOnPerformance();
  static void SetQualitySettings(QualityLevel level);
  static const QualitySettings& CurrentQualitySettings();
  DevicePerformanceLevel Level = DevicePerformanceLevel::Low;

  static bool IsNetworkReachability();

  Util(const Util&) = delete;
  Util& operator=(const Util&) = delete;
  ~Util();

 private:
  Util();
  struct CacheEntry {
    std::type_index type;
    std::shared_ptr<const void> asset;
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  const CacheEntry* FindCached(std::string_view name) const;
  const void* StoreCached(std::string_view name, std::type_index type, std::shared_ptr<const void> asset);
  static void ReportCachedTypeMismatch(std::string_view name, std::type_index cached, std::type_index asked);
  static std::string JsonDataPath(std::string_view name);
  static std::optional<nlohmann::json> ReadJsonFile(std::string_view relativePath);
  static void ReportBadRecord(std::string_view path, long row, std::string_view what);

  static inline std::unique_ptr<Util> instance_;
  engine::AssetLoader* loader_ = nullptr;
  std::unordered_map<std::string, CacheEntry, Hash, std::equal_to<>> cache_;
};

}  // namespace Ostrel
