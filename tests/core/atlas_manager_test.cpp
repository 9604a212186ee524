/*
 * Tests how the atlas manager reads its manifests and caches sprites by name, then checks the
 * shipped manifests against the data tables. The AtlasTest cases work in a temporary data folder:
 * each writes its manifests and images first and calls Load last, which points the engine at that
 * folder and fetches the manager. The data root is shared by the whole process, so the fixture
 * saves it and puts it back. The final test leaves the engine out and reads the JSON files
 * directly.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/atlas/atlas_manager.h"
#include "engine/app/app.h"
#include "engine/assets/data_folder.h"
#include "engine/assets/sprite_library.h"
#include "engine/core/log.h"
#include "support/managers.h"
#include "support/test_support.h"

using namespace Ostrel;
namespace fs = std::filesystem;

namespace {

// A red 2 x 2 PNG.
const unsigned char kPng[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
                              0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xfd,
                              0xd4, 0x9a, 0x73, 0x00, 0x00, 0x00, 0x10, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x38,
                              0xa1, 0xa1, 0x01, 0x44, 0x0c, 0x10, 0x0a, 0x00, 0x21, 0x2e, 0x04, 0x61, 0x1e, 0xe0, 0x6d,
                              0xc2, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// A data folder of our own with the atlases a test writes into it.
class AtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The app is reset before and after each test, so a manager that loaded one test's folder does
    // not serve the next.
    engine::App::Get().Reset();
    previousRoot_ = engine::DataFolder::Root();
    root_ = tmp_.path();
    fs::create_directories(root_ / "Atlases");
    fs::create_directories(root_ / "Sprites");
  }
  void TearDown() override {
    engine::App::Get().Reset();
    engine::DataFolder::SetRoot(previousRoot_);
  }
  // The stream is a temporary and closes at the end of the statement, so the file is complete on
  // return. Binary mode keeps the image bytes unchanged. The subfolder must already exist, as the
  // two made in SetUp do.
  void Write(const std::string& relative, const std::string& text) {
    std::ofstream(root_ / relative, std::ios::binary) << text;
  }
  void Atlas(std::string_view name, const std::vector<std::string>& sprites) {
    Write("Atlases/" + std::string(name) + ".json", nlohmann::json{{"name", name}, {"sprites", sprites}}.dump());
  }
  // The root is switched only here, so everything the manager should find has to be written before
  // this call.
  AtlasManager* Load() {
    engine::DataFolder::SetRoot(root_.string());
    return testsupport::Manager<AtlasManager>();
  }

  testsupport::TempFolder tmp_;
  fs::path root_;
  std::string previousRoot_;
};

TEST_F(AtlasTest, CacheIsByNameAloneAcrossAtlasTypesAndKeepsMisses) {
  Atlas("IconAtlas", {"Img_goty_dia", "Icon_only"});
  Atlas("BattleAtlas", {"Img_gobattle_boss"});
  Atlas("UIPanelAtlas", {"Bt_goty_red4"});
  Atlas("UIPanelAtlas2", {});
  AtlasManager* m = Load();
  ASSERT_EQ(m->AtlasDatas().size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(m->AtlasDatas()[i].Type, kAtlasTypes[i]);

  const engine::gfx::Sprite* dia = m->LoadSprite(AtlasType::IconAtlas, "Img_goty_dia");
  ASSERT_NE(dia, nullptr);
  EXPECT_EQ(dia->name, "Img_goty_dia");
  // The battle atlas does not hold it, but the name is cached already.
  EXPECT_EQ(m->LoadSprite(AtlasType::BattleAtlas, "Img_goty_dia"), dia);

  // A miss first asked of the wrong atlas stays a miss for every atlas.
  EXPECT_EQ(m->LoadSprite(AtlasType::BattleAtlas, "Icon_only"), nullptr);
  // IconAtlas does hold this sprite, but the empty result of the call before was stored under the
  // name and is returned without a new search.
  EXPECT_EQ(m->LoadSprite(AtlasType::IconAtlas, "Icon_only"), nullptr);
  EXPECT_EQ(m->LoadSprite(AtlasType::UIPanelAtlas, "Nowhere"), nullptr);
  // Img_goty_dia, Icon_only and Nowhere: the two misses count as cached names like the one hit.
  EXPECT_EQ(m->CachedNameCount(), 3u);
  EXPECT_EQ(m->LoadSprite(AtlasType::BattleAtlas, "Img_gobattle_boss")->name, "Img_gobattle_boss");
}

TEST_F(AtlasTest, MissingAtlasLogsOnEveryCallAndCachesNothing) {
  Atlas("IconAtlas", {"Img_goty_dia"});
  Atlas("BattleAtlas", {"Img_gobattle_boss"});
  AtlasManager* m = nullptr;
  {
    // Loading has its own block, so its errors stay out of the capture below, which counts an
    // exact number.
    testsupport::ExpectErrors missingFiles;
    engine::log::Capture loading;
    m = Load();
    // Both missing manifests are reported by their file.
    EXPECT_TRUE(loading.Contains("Atlases/UIPanelAtlas.json"));
    EXPECT_TRUE(loading.Contains("Atlases/UIPanelAtlas2.json"));
  }
  EXPECT_EQ(m->AtlasDatas().size(), 2u);

  testsupport::ExpectErrors expected;
  engine::log::Capture log;
  // Three equal calls must give three log lines, which shows that a failure for want of the atlas
  // is not remembered.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(m->LoadSprite(AtlasType::UIPanelAtlas, "Bt_goty_red4"), nullptr);
  EXPECT_EQ(log.Count(engine::log::Level::Error, "找不到图集:UIPanelAtlas或者名为:Bt_goty_red4的图片"), 3);
  // Unlike a name missing from a loaded atlas, which is stored as a miss, a name asked of an
  // absent atlas leaves the cache untouched.
  EXPECT_EQ(m->CachedNameCount(), 0u);
  // The name is still free to be found through an atlas that is loaded.
  EXPECT_EQ(m->LoadSprite(AtlasType::IconAtlas, "Img_goty_dia")->name, "Img_goty_dia");
}

TEST_F(AtlasTest, BadManifestsAreReportedByFileAndLeftOut) {
  // Three kinds of damage: JSON that breaks off, a "sprites" value that is not a list, and a list
  // with a number and an empty name among its entries.
  Write("Atlases/IconAtlas.json", "{\"sprites\": [\"a\",");
  Write("Atlases/BattleAtlas.json", "{\"sprites\": 3}");
  Write("Atlases/UIPanelAtlas.json", "{\"sprites\": [\"Bt_ok\", 7, \"\"]}");
  // An empty list is a valid manifest, so this atlas is one of the two that load.
  Atlas("UIPanelAtlas2", {});
  testsupport::ExpectErrors expected;
  engine::log::Capture log;
  AtlasManager* m = Load();
  EXPECT_TRUE(log.Contains("Atlases/IconAtlas.json"));
  EXPECT_TRUE(log.Contains("Atlases/BattleAtlas.json"));
  // Bad entries are reported by their index: 7 stands at 1 and the empty name at 2.
  EXPECT_TRUE(log.Contains("sprites[1]"));
  EXPECT_TRUE(log.Contains("sprites[2]"));
  // The readable names of a partly bad list survive.
  ASSERT_EQ(m->AtlasDatas().size(), 2u);
  // Atlases that fail to load leave no gap in the list, so UIPanelAtlas now stands first.
  EXPECT_EQ(m->AtlasDatas()[0].Type, AtlasType::UIPanelAtlas);
  // Of the three entries only "Bt_ok" is kept.
  EXPECT_EQ(m->AtlasDatas()[0].Atlas->spriteCount(), 1u);
  EXPECT_NE(m->LoadSprite(AtlasType::UIPanelAtlas, "Bt_ok"), nullptr);
}

TEST_F(AtlasTest, SpritesComeFromPngFilesWhenPresentElsePlaceholders) {
  // The length is passed explicitly because the image contains zero bytes, where a plain C string
  // would end.
  Write("Sprites/Img_goty_gold.png", std::string(reinterpret_cast<const char*>(kPng), sizeof(kPng)));
  Atlas("IconAtlas", {"Img_goty_gold", "Img_goty_exp"});
  // The other atlases are written empty so that loading has no missing manifest to report.
  Atlas("BattleAtlas", {});
  Atlas("UIPanelAtlas", {});
  Atlas("UIPanelAtlas2", {});
  AtlasManager* m = Load();
  const engine::gfx::Sprite* file = m->LoadSprite(AtlasType::IconAtlas, "Img_goty_gold");
  const engine::gfx::Sprite* drawn = m->LoadSprite(AtlasType::IconAtlas, "Img_goty_exp");
  ASSERT_NE(file, nullptr);
  ASSERT_NE(drawn, nullptr);
  // The file field tells the two apart: it is set for a sprite read from disk and empty for a
  // placeholder.
  EXPECT_FALSE(file->file.empty());
  EXPECT_EQ(file->width, 2);
  EXPECT_TRUE(drawn->file.empty());
  EXPECT_EQ(drawn->width, engine::SpriteLibrary::kPlaceholderSize);
}

// The shipped manifests must hold every icon the tables name; a table edit
// without tools/gen_atlases.py fails here.
TEST(ShippedAtlases, HoldEveryIconAndFrameOfTheTables) {
  std::string root;
  // The environment variable wins over the folder compiled in; with neither, the test fails rather
  // than passing unchecked.
  if (const char* env = std::getenv("OSTREL_ASSETS")) root = env;
#ifdef OSTREL_SOURCE_ASSETS
  if (root.empty()) root = OSTREL_SOURCE_ASSETS;
#endif
  ASSERT_FALSE(root.empty());
  auto read = [&](const std::string& rel) {
    std::ifstream in(fs::path(root) / rel);
    // With exceptions turned off, a missing or malformed file yields a discarded value. That value
    // has no "sprites" and is not an array, so the assertions after each read catch it.
    return nlohmann::json::parse(in, nullptr, false);
  };
  const nlohmann::json iconDoc = read("Atlases/IconAtlas.json");
  const nlohmann::json panelDoc = read("Atlases/UIPanelAtlas.json");
  ASSERT_TRUE(iconDoc.contains("sprites"));
  ASSERT_TRUE(panelDoc.contains("sprites"));
  const std::set<std::string> icons = iconDoc["sprites"].get<std::set<std::string>>();
  const std::set<std::string> panel = panelDoc["sprites"].get<std::set<std::string>>();
  struct Column {
    const char* table;
    const char* field;
    // Points at one of the two sets above, so each column is checked against the atlas it belongs
    // to.
    const std::set<std::string>* atlas;
  };
  const Column columns[] = {
      {"Reward", "IconName", &icons},     {"Reward", "IconFrame", &icons}, {"Equipment", "IconName", &icons},
      {"Pet", "IconName", &icons},        {"Pet", "IconSuper", &icons},    {"Artifact", "CoreIconFrame", &icons},
      {"GameSystem", "IconName", &panel},
  };
  for (const Column& c : columns) {
    nlohmann::json rows = read(std::string("JsonData/") + c.table + ".json");
    ASSERT_TRUE(rows.is_array()) << c.table;
    for (const auto& row : rows) {
      // A row without the field, or with something other than text in it, is passed over, as is an
      // empty name below; only names actually given must be in the atlas.
      if (!row.contains(c.field) || !row[c.field].is_string()) continue;
      const std::string name = row[c.field].get<std::string>();
      if (!name.empty()) {
        EXPECT_TRUE(c.atlas->count(name)) << c.table << "." << c.field << " " << name;
      }
    }
  }
  // This icon is checked by its own name, apart from the table columns.
  EXPECT_TRUE(icons.count("Img_goty_star5"));
}

}  // namespace
