/*
 * Checks the table of asset names against its own naming rules, and the lookups by bundle, by name
 * and by kind. The bundle, class and constant names of an entry all follow from its asset name and
 * extension, so the tests rebuild them with Lower and Upper and compare. The counts are written
 * out by hand, as a total and per kind, so adding or removing an asset means changing the total of
 * 854 and the row of its kind in kKinds together.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "core/assets/asset_catalogue.h"
#include "core/assets/asset_names.h"

using namespace Ostrel;

namespace {

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char can hold.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}
std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The constants of one class are usable at compile time.
static_assert(QAssetBundle::Mat_uigray_mat::BundleName == "mat_uigray_mat");
static_assert(QAssetBundle::Mat_uigray_mat::MAT_UIGRAY == "Mat_UIGray");
// A changed total stops the build here, before any test runs.
static_assert(kAssetNameCount == 854);

TEST(AssetCatalogue, HoldsEveryAssetOnceWithItsBundleAndConstantNames) {
  EXPECT_EQ(AssetCatalogue::Count(), 854u);
  const AssetNameEntry* gray = AssetCatalogue::FindByBundle("mat_uigray_mat");
  ASSERT_NE(gray, nullptr);
  EXPECT_EQ(gray->className, "Mat_uigray_mat");
  EXPECT_EQ(gray->constantName, "MAT_UIGRAY");
  EXPECT_EQ(gray->assetName, "Mat_UIGray");
  EXPECT_EQ(gray->kind, AssetKind::Material);

  // Asset names are not collected, because they may repeat across kinds; only bundle and class
  // names must be unique.
  std::set<std::string_view> bundles, classes;
  for (const AssetNameEntry& e : kAssetNames) {
    SCOPED_TRACE(std::string(e.assetName));
    EXPECT_TRUE(bundles.insert(e.bundleName).second) << "bundle name twice";
    EXPECT_TRUE(classes.insert(e.className).second) << "class name twice";
    for (char c : e.assetName) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '_');
    EXPECT_EQ(e.constantName, Upper(e.assetName));
    // Bundle: the name in lower case, '_', the extension with '_' for '.'.
    const std::string lowerName = Lower(e.assetName) + "_";
    // This has to stop the test on failure, since the substr below throws when the bundle name is
    // shorter than the prefix. For Mat_UIGray the prefix is "mat_uigray_" and "mat" remains.
    ASSERT_EQ(e.bundleName.substr(0, lowerName.size()), lowerName);
    EXPECT_FALSE(e.bundleName.substr(lowerName.size()).empty());
    // Class: the bundle name with its first letter in upper case.
    std::string cls(e.bundleName);
    // So "mat_uigray_mat" becomes "Mat_uigray_mat"; the other letters stay as they are.
    cls[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(cls[0])));
    EXPECT_EQ(e.className, cls);
  }
}

struct KindCount {
  AssetKind kind;
  std::size_t count;
  std::string_view extension;
};
const KindCount kKinds[] = {
    {AssetKind::Template, 406, "_tpl"},
    {AssetKind::Sprite, 274, "_png"},
    {AssetKind::Sound, 69, "_mp3"},
    {AssetKind::Material, 66, "_mat"},
    {AssetKind::DataAsset, 19, "_asset"},
    {AssetKind::Shader, 5, "_shader"},
    {AssetKind::SkeletonAtlas, 5, "_atlas_txt"},
    {AssetKind::SkeletonData, 5, "_skel_bytes"},
    {AssetKind::SpriteAtlas, 4, "_spriteatlasv2"},
    {AssetKind::Font, 1, "_ttf"},
};

TEST(AssetCatalogue, KindsHaveTheirCountsAndExtensions) {
  std::size_t total = 0;
  for (const KindCount& k : kKinds) {
    EXPECT_EQ(AssetCatalogue::CountOf(k.kind), k.count) << k.extension;
    total += k.count;
  }
  // A kind that has no row in kKinds would make the sum fall short. This matters because the loop
  // below passes over such a kind without complaint.
  EXPECT_EQ(total, kAssetNameCount);
  for (const AssetNameEntry& e : kAssetNames) {
    for (const KindCount& k : kKinds) {
      if (k.kind != e.kind) continue;
      EXPECT_TRUE(e.bundleName.ends_with(k.extension)) << e.bundleName;
    }
    if (e.kind == AssetKind::Sound) {
      EXPECT_TRUE(e.assetName.starts_with("YX_")) << e.assetName;
    }
  }
}

TEST(AssetCatalogue, SkeletonFilesShareOneAssetNameAcrossTheirTwoClasses) {
  for (std::string_view skeleton : {"heiwushi", "sibada", "SP_skill", "SP_Weapon", "vossberin"}) {
    SCOPED_TRACE(std::string(skeleton));
    const std::string lower = Lower(skeleton);
    // Bundle names are in lower case, so "SP_skill" is looked up as "sp_skill_atlas_txt" and
    // "sp_skill_skel_bytes", while the asset name found must keep its capitals.
    const AssetNameEntry* atlas = AssetCatalogue::FindByBundle(lower + "_atlas_txt");
    const AssetNameEntry* data = AssetCatalogue::FindByBundle(lower + "_skel_bytes");
    ASSERT_NE(atlas, nullptr);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(atlas->assetName, skeleton);
    EXPECT_EQ(data->assetName, skeleton);
    EXPECT_TRUE(AssetCatalogue::Has(skeleton, AssetKind::SkeletonAtlas));
    EXPECT_TRUE(AssetCatalogue::Has(skeleton, AssetKind::SkeletonData));
  }
  // One name, two kinds: a loose texture and a material of the same name.
  EXPECT_EQ(AssetCatalogue::FindByName("TX_GS01").size(), 2u);
  // The name exists, but as a material, so the kind takes part in the match.
  EXPECT_FALSE(AssetCatalogue::Has("Mat_UIGray", AssetKind::Sprite));
  EXPECT_TRUE(AssetCatalogue::FindByName("NoSuchAsset").empty());
  EXPECT_EQ(AssetCatalogue::FindByBundle("Mat_UIGray"), nullptr);
}

TEST(AssetCatalogue, NamesTheCodeLoadsDirectly) {
  // These names must match exactly, capitals included; a name the catalogue does not hold gives an
  // empty result.
  for (std::string_view name : {"OnlyWhite_shader", "Mat_UIGrayOnly", "IconAtlas", "UIPanelAtlas2", "UIRewardIconItem",
                                "PetSystem", "YX_button", "IDLECorvelle"})
    EXPECT_FALSE(AssetCatalogue::FindByName(name).empty()) << name;
}

}  // namespace
