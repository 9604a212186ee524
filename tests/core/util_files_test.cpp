/*
 * Writes small data files into a temporary folder, points the engine's data folder at it and reads
 * them back through Util. Good files must come back as text, records, rows or maps; bad ones must
 * give an empty result and an error that names the file. The last test covers LoadAsset, whose
 * cache is shared, so it compares entry counts with a count taken just before. The data root is
 * shared too: it is saved before it is changed and put back afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/util/util.h"
#include "engine/app/app.h"
#include "engine/assets/data_folder.h"
#include "engine/core/log.h"
#include "support/test_support.h"

using namespace Ostrel;
namespace fs = std::filesystem;

namespace utilfiles {
// Kept in a named namespace together with its conversion functions, because the JSON library finds
// those by looking in the namespace of the type.
struct Row {
  std::string ID;
  int Count = 0;
};
// With defaults, a member missing from the JSON takes its value from a fresh Row, so an object
// with only an ID reads as Count 0. Members the type does not have are passed over.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Row, ID, Count)
}  // namespace utilfiles

namespace {

using utilfiles::Row;

// Reads from a data folder of the test's own.
class UtilFilesTest : public ::testing::Test {
 protected:
  // The old root must be read before SetRoot replaces it, and the two folders must exist because
  // opening an output file does not create them.
  void SetUp() override {
    engine::App::Get().Reset();
    previous_ = engine::DataFolder::Root();
    root_ = tmp_.path();
    fs::create_directories(root_ / "JsonData");
    fs::create_directories(root_ / "Configs");
    engine::DataFolder::SetRoot(root_.string());
  }
  void TearDown() override {
    engine::App::Get().Reset();
    engine::DataFolder::SetRoot(previous_);
  }
  // The stream is a temporary, so the file is flushed and closed by the end of the statement and
  // can be read on the next line. An existing file is overwritten.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(root_ / rel) << text; }

  testsupport::TempFolder tmp_;
  fs::path root_;
  std::string previous_;
};

TEST_F(UtilFilesTest, ReadsTextRecordsRowsAndMaps) {
  Write("JsonData/Coin.json", R"([{"ID":"金币","Count":3},{"ID":"钻石"}])");
  Write("JsonData/Localization.json", R"({"你好":{"ID":"hello","Count":1}})");
  Write("Configs/GameConfig.json", R"({"ID":"cfg","Count":9,"Extra":true})");

  EXPECT_EQ(Util::GetStreamingAssetsPath("JsonData/Coin.json"), (root_ / "JsonData/Coin.json").string());
  EXPECT_EQ(Util::__ReadFromStreamAssets("JsonData/Coin.json"), R"([{"ID":"金币","Count":3},{"ID":"钻石"}])");

  std::vector<Row> rows = Util::ReadJsonDataFromStreamAssets<Row>("Coin");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].ID, "金币");
  EXPECT_EQ(rows[0].Count, 3);
  EXPECT_EQ(rows[1].Count, 0) << "a missing member keeps its default";

  auto map = Util::ReadJsonDataMapFromStreamAssets<Row>("Localization");
  ASSERT_EQ(map.count("你好"), 1u);
  EXPECT_EQ(map["你好"].ID, "hello");

  // The Extra member in this file has no counterpart in Row and must not make the read fail.
  std::optional<Row> cfg = Util::ReadFromStreamAssets<Row>("Configs/GameConfig.json");
  ASSERT_TRUE(cfg);
  EXPECT_EQ(cfg->Count, 9);
}

struct BadFile {
  const char* what;
  const char* file;  // written under JsonData/ unless empty
  const char* text;
  const char* mustName;
};
// The text is malformed on its first line, so that error must carry the line number after the
// path; the other two need only the path.
const BadFile kBad[] = {
    {"missing file", "", "", "JsonData/Nope.json"},
    {"malformed json", "Nope.json", "[{\"ID\": }]", "JsonData/Nope.json:1:"},
    {"not an array", "Nope.json", "{\"ID\":\"x\"}", "JsonData/Nope.json"},
};

TEST_F(UtilFilesTest, BadDataFilesNameTheFileAndGiveNothing) {
  for (const BadFile& b : kBad) {
    SCOPED_TRACE(b.what);
    // Removes what the row before wrote, so the rows do not depend on their order; removing a file
    // that is not there is no error.
    fs::remove(root_ / "JsonData/Nope.json");
    if (*b.file) Write(std::string("JsonData/") + b.file, b.text);
    testsupport::ExpectErrors expected;
    engine::log::Capture log;
    EXPECT_TRUE(Util::ReadJsonDataFromStreamAssets<Row>("Nope").empty());
    EXPECT_GE(log.Count(engine::log::Level::Error, b.mustName), 1);
  }
  testsupport::ExpectErrors expected;
  engine::log::Capture log;
  EXPECT_EQ(Util::__ReadFromStreamAssets("Configs/Missing.json"), "");
  EXPECT_FALSE(Util::ReadFromStreamAssets<Row>("Configs/Missing.json"));
  // One error from each of the two reads, the plain text one and the record one.
  EXPECT_EQ(log.Count(engine::log::Level::Error, "Configs/Missing.json"), 2);
}

// The middle row has text where a number belongs. It is dropped alone, so c moves up to position 1
// of the result.
TEST_F(UtilFilesTest, ABadRowIsReportedWithItsIndexAndTheRestIsKept) {
  Write("JsonData/Coin.json", R"([{"ID":"a","Count":1},{"ID":"b","Count":"many"},{"ID":"c","Count":3}])");
  testsupport::ExpectErrors expected;
  engine::log::Capture log;
  std::vector<Row> rows = Util::ReadJsonDataFromStreamAssets<Row>("Coin");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].ID, "c");
  // The index counts from 0 and refers to the file, not the result: the bad row is the second one
  // and is reported as 1.
  EXPECT_EQ(log.Count(engine::log::Level::Error, "JsonData/Coin.json: 第 1 行"), 1);
}

TEST_F(UtilFilesTest, LoadAssetCachesHitsAndMissesByName) {
  const MaterialAsset* gray = Util::LoadAsset<MaterialAsset>("Mat_UIGray");
  ASSERT_NE(gray, nullptr);
  EXPECT_EQ(gray->material, engine::gfx::Material::Grey);
  EXPECT_EQ(Util::LoadAsset<MaterialAsset>("Mat_UIGrayOnly")->material, engine::gfx::Material::GreyOnly);
  EXPECT_EQ(Util::LoadAsset<MaterialAsset>("Mat_UIGray"), gray) << "loaded once";
  EXPECT_NE(Util::LoadAsset<ShaderAsset>("OnlyWhite_shader"), nullptr);

  // Earlier loads have already filled the cache, so only the growth is checked: one entry for the
  // first miss, none for the second.
  const std::size_t cached = Util::CachedAssetCount();
  EXPECT_EQ(Util::LoadAsset<MaterialAsset>("Mat_Nope"), nullptr);
  EXPECT_EQ(Util::CachedAssetCount(), cached + 1) << "the miss is kept";
  EXPECT_EQ(Util::LoadAsset<MaterialAsset>("Mat_Nope"), nullptr);
  EXPECT_EQ(Util::CachedAssetCount(), cached + 1);

  // A JSON asset that appears after its miss stays missing for the run.
  {
    testsupport::ExpectErrors missing;
    EXPECT_EQ(Util::LoadAsset<nlohmann::json>("JsonData/Late.json"), nullptr);
  }
  Write("JsonData/Late.json", "[1]");
  // The file now exists and is valid, so a null here can only come from the remembered miss.
  EXPECT_EQ(Util::LoadAsset<nlohmann::json>("JsonData/Late.json"), nullptr);

  const engine::gfx::Sprite* s = Util::LoadAsset<engine::gfx::Sprite>("Img_goty_dia");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->name, "Img_goty_dia");

  testsupport::ExpectErrors expected;
  engine::log::Capture log;
  // The cache goes by name alone. The name is already held as a material, so asking for it as a
  // shader gives null and one error rather than a second load.
  EXPECT_EQ(Util::LoadAsset<ShaderAsset>("Mat_UIGray"), nullptr) << "cached as a material";
  EXPECT_EQ(log.Count(engine::log::Level::Error, "Mat_UIGray"), 1);
}

}  // namespace
