/*
 * Checks how ConfigManager turns the JSON files of a Configs folder into its GameConfig,
 * AssetBundleConfig and TestConfig records. Fetching the manager after an app reset triggers the
 * load, so each case must write its files, and open any log capture, before that fetch. A record
 * that fails to load reads back as null and leaves the others alone. The fixture points the data
 * root at a scratch folder and puts the old root back, which lets the last test read the shipped
 * files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "core/config/config_manager.h"
#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/assets/data_folder.h"
#include "support/managers.h"
#include "support/test_support.h"

namespace Ostrel {
namespace {

namespace fs = std::filesystem;

// A scratch data folder holding only the Configs/ files a case gives.
class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::App::Get().Reset();
    // Must be read before SetRoot below replaces it, or teardown would have nothing to go back to.
    savedFolder = engine::DataFolder::Root();
    root = tmp.path();
    fs::create_directories(root / "Configs");
    engine::DataFolder::SetRoot(root.string());
  }
  void TearDown() override {
    engine::App::Get().Reset();
    engine::DataFolder::SetRoot(savedFolder);
  }
  void Write(const std::map<std::string, std::string>& files) {
    // Each stream is a temporary that closes at the end of its statement, so the text is on disk
    // before a manager reads it. Files not named in the map stay as they were.
    for (const auto& [name, text] : files) std::ofstream(root / "Configs" / (name + ".json")) << text;
  }
  testsupport::TempFolder tmp;
  std::string savedFolder;
  fs::path root;
};

TEST_F(ConfigTest, AllRecordsLoadWithDefaultsForAbsentMembers) {
  Write({{"GameConfig", "{}"},
         {"AssetBundleConfig", R"({"Assets": ["a", "b"], "Extra": 1})"},
         {"TestConfig", R"({"ShowFPS": true, "Unknown": "ignored"})"}});
  auto* config = testsupport::Manager<ConfigManager>();
  ASSERT_NE(config->GetConfig<GameConfig>(), nullptr);
  ASSERT_NE(config->GetConfig<AssetBundleConfig>(), nullptr);
  EXPECT_EQ(config->GetConfig<AssetBundleConfig>()->Assets, (std::vector<std::string>{"a", "b"}));
  const TestConfig* test = config->GetConfig<TestConfig>();
  ASSERT_NE(test, nullptr);
  // Absent from the JSON, as are ShowConsole and ShowSkillLog, so these values are the record's
  // own defaults; just ShowFPS was given.
  EXPECT_TRUE(test->ShowTestButton);
  EXPECT_TRUE(test->ShowFPS);
  EXPECT_FALSE(test->ShowConsole);
  EXPECT_TRUE(test->ShowSkillLog);
}

TEST_F(ConfigTest, ABadRecordIsLoggedAndTheOthersStillLoad) {
  struct Case {
    const char* name;
    const char* testConfig;  // null: no file
    const char* why;
  };
  const Case cases[] = {
      {"missing", nullptr, "找不到文件"},
      {"truncated", R"({"ShowFPS": tru)", "parse"},
      {"wrong type", R"({"ShowFPS": "yes"})", "ShowFPS"},
      {"not an object", R"([true])", "object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the previous case's manager, so the fetch below loads again instead of returning
    // records already read.
    engine::App::Get().Reset();
    // Clears what an earlier case wrote, as a case with no file relies on its absence. Removing a
    // file that isn't there is no error.
    fs::remove(root / "Configs" / "TestConfig.json");
    Write({{"GameConfig", "{}"}, {"AssetBundleConfig", "{}"}});
    if (c.testConfig) Write({{"TestConfig", c.testConfig}});

    testsupport::ExpectErrors expected;
    engine::log::Capture capture;
    auto* config = testsupport::Manager<ConfigManager>();
    // The total is checked besides the specific message, so an extra error from one of the good
    // records would fail the case.
    EXPECT_EQ(capture.Count(engine::log::Level::Error), 1);
    EXPECT_EQ(capture.Count(engine::log::Level::Error, "配置文件TestConfig加载失败:"), 1);
    EXPECT_TRUE(capture.Contains(c.why));
    EXPECT_EQ(config->GetConfig<TestConfig>(), nullptr);
    EXPECT_NE(config->GetConfig<GameConfig>(), nullptr);
    EXPECT_NE(config->GetConfig<AssetBundleConfig>(), nullptr);
  }
}

TEST_F(ConfigTest, EveryRecordCanFailOnItsOwn) {
  testsupport::ExpectErrors expected;
  engine::log::Capture capture;
  // Nothing has been written, so the Configs folder is empty and all three records fail in this
  // one load.
  auto* config = testsupport::Manager<ConfigManager>();
  EXPECT_EQ(capture.Count(engine::log::Level::Error, "配置文件GameConfig加载失败:"), 1);
  EXPECT_EQ(capture.Count(engine::log::Level::Error, "配置文件AssetBundleConfig加载失败:"), 1);
  EXPECT_EQ(capture.Count(engine::log::Level::Error, "配置文件TestConfig加载失败:"), 1);
  EXPECT_EQ(config->GetConfig<GameConfig>(), nullptr);
  EXPECT_EQ(config->GetConfig<TestConfig>(), nullptr);

  // Loading again after the files appear fills the records in.
  Write({{"GameConfig", "{}"}, {"AssetBundleConfig", "{}"}, {"TestConfig", "{}"}});
  // Works on the same manager without a reset, so a failed load is not final.
  config->LoadAll();
  EXPECT_NE(config->GetConfig<TestConfig>(), nullptr);
}

// The files the game ships parse as their records.
TEST(ShippedConfigs, Load) {
  // There is no fixture here, so the reset is needed to get a manager that loads from the current
  // data root.
  engine::App::Get().Reset();
  auto* config = testsupport::Manager<ConfigManager>();
  EXPECT_NE(config->GetConfig<GameConfig>(), nullptr);
  EXPECT_NE(config->GetConfig<AssetBundleConfig>(), nullptr);
  ASSERT_NE(config->GetConfig<TestConfig>(), nullptr);
  engine::App::Get().Reset();
}

}  // namespace
}  // namespace Ostrel
