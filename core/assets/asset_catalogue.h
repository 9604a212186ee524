#pragma once
// Lookups over the generated asset-name table (core/assets/asset_names.h),
// without pulling the whole table into every file.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Ostrel {

enum class AssetKind : std::uint8_t;
struct AssetNameEntry;

class AssetCatalogue {
 public:
  static std::size_t Count();
  static std::size_t CountOf(AssetKind kind);
  // Null when no asset has that bundle name (bundle names are unique).
  static const AssetNameEntry* FindByBundle(std::string_view bundleName);
  // Every asset of that name (a skeleton's atlas text and data share one).
  static std::vector<const AssetNameEntry*> FindByName(std::string_view assetName);
  static bool Has(std::string_view assetName, AssetKind kind);
};

}  // namespace Ostrel
