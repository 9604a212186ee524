/*
 * Answers asset lookups from kAssetNames through two hash indexes, one by bundle name and one by
 * asset name. The first lookup builds both, and later ones share them. The two counting calls read
 * the table directly.
 */
#include "core/assets/asset_catalogue.h"

#include <string>
#include <unordered_map>

#include "core/assets/asset_names.h"

namespace Ostrel {
namespace {

// Keys and pointers borrow from kAssetNames, so its entries must stay in place as long as the
// index lives. If a bundle name were repeated, emplace would keep the first entry.
struct Index {
  std::unordered_map<std::string_view, const AssetNameEntry*> byBundle;
  std::unordered_multimap<std::string_view, const AssetNameEntry*> byName;
  Index() {
    byBundle.reserve(kAssetNames.size());
    byName.reserve(kAssetNames.size());
    for (const AssetNameEntry& e : kAssetNames) {
      byBundle.emplace(e.bundleName, &e);
      byName.emplace(e.assetName, &e);
    }
  }
};

const Index& I() {
  static const Index index;
  return index;
}

}  // namespace

std::size_t AssetCatalogue::Count() { return kAssetNames.size(); }

std::size_t AssetCatalogue::CountOf(AssetKind kind) {
  std::size_t n = 0;
  for (const AssetNameEntry& e : kAssetNames)
    if (e.kind == kind) ++n;
  return n;
}

const AssetNameEntry* AssetCatalogue::FindByBundle(std::string_view bundleName) {
  auto it = I().byBundle.find(bundleName);
  return it == I().byBundle.end() ? nullptr : it->second;
}

std::vector<const AssetNameEntry*> AssetCatalogue::FindByName(std::string_view assetName) {
  std::vector<const AssetNameEntry*> out;
  auto [b, e] = I().byName.equal_range(assetName);
  for (auto it = b; it != e; ++it) out.push_back(it->second);
  return out;
}

// Checks the entries sharing the name, since one name can cover several kinds.
bool AssetCatalogue::Has(std::string_view assetName, AssetKind kind) {
  auto [b, e] = I().byName.equal_range(assetName);
  for (auto it = b; it != e; ++it)
    if (it->second->kind == kind) return true;
  return false;
}

}  // namespace Ostrel
