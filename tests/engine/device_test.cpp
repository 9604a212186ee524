/*
 * Checks the services that touch the operating system: save folder, language, opening URLs,
 * quitting and device facts. Environment lookups are passed in as functions, so the tables run
 * without changing the real environment. The URL tests swap in a recording launcher, while one
 * test starts a real process to prove that arguments arrive unchanged. Overrides are process-wide
 * state, so the tests put them back when they end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <map>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "support/test_support.h"

using namespace engine;
using namespace engine::device;

namespace {

// Returns null for an unset name and an empty string for one set to nothing, a difference the
// tables rely on. The pointers refer to strings inside the captured map and live no longer than
// the lookup does.
EnvLookup Env(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

TEST(DeviceSaveFolder, ResolvesFromTheEnvironment) {
  struct Case {
    std::map<std::string, std::string> env;
    const char* expected;
  };
  // The first variable is used as it stands, while the others get a subfolder appended. Empty
  // values count as unset, a relative XDG_DATA_HOME is passed over, and with no variables at all
  // the result is a relative path.
  const Case cases[] = {
      {{{"OSTREL_HOME", "/games/ostrel"}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/home/a"}}, "/games/ostrel"},
      {{{"OSTREL_HOME", ""}, {"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/a"}}, "/x/data/ostrel"},
      {{{"XDG_DATA_HOME", "relative/data"}, {"HOME", "/home/a"}}, "/home/a/.local/share/ostrel"},
      {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/a"}}, "/home/a/.local/share/ostrel"},
      {{{"HOME", "/home/b"}}, "/home/b/.local/share/ostrel"},
      {{}, ".ostrel"},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolveSaveFolder(Env(c.env)), c.expected);
}

TEST(DeviceSaveFolder, IsCreatedOnFirstUse) {
  const testsupport::TempFolder tmp;
  const std::string dir = (tmp / "nested").string();
  SetSaveFolder(dir);
  // This call creates the folder, so it must come before the directory check.
  EXPECT_EQ(SaveFolder(), dir);
  EXPECT_TRUE(std::filesystem::is_directory(dir));
  // Keeps later tests from inheriting the temporary path.
  SetSaveFolder({});
}

TEST(DeviceLanguage, ComesFromTheFirstVariableThatNamesOne) {
  struct Case {
    std::map<std::string, std::string> env;
    const char* expected;
  };
  // The first entry of a LANGUAGE list wins, and encoding and modifier suffixes are cut off. An
  // empty value or a plain "C" does not end the search, so LANG can still supply zh_TW.
  const Case cases[] = {
      {{{"LANGUAGE", "zh_CN:en_US"}, {"LANG", "fr_FR.UTF-8"}}, "zh_CN"},
      {{{"LC_ALL", "ja_JP.UTF-8"}, {"LC_MESSAGES", "de_DE"}, {"LANG", "fr_FR"}}, "ja_JP"},
      {{{"LC_MESSAGES", "de_DE@euro"}, {"LANG", "fr_FR"}}, "de_DE"},
      {{{"LANGUAGE", ""}, {"LC_ALL", "C"}, {"LANG", "zh_TW.UTF-8"}}, "zh_TW"},
      {{{"LANG", "C.UTF-8"}}, "C"},
      {{}, "C"},
  };
  for (const auto& c : cases) EXPECT_EQ(LanguageFromEnvironment(Env(c.env)), c.expected);
}

class DeviceUrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lambda captures this fixture, so TearDown has to remove it before the fixture is
    // destroyed.
    SetLauncher([this](const std::vector<std::string>& argv) {
      launches_.push_back(argv);
      return true;
    });
  }
  void TearDown() override { SetLauncher(nullptr); }
  std::vector<std::vector<std::string>> launches_;
};

TEST_F(DeviceUrlTest, UrlReachesTheOpenerAsOneArgumentWithoutAShell) {
  const std::string url = "market://details?id=com.ostrel.game&x=$(rm -rf ~);`id` | tee 'a b'";
  log::Capture cap;
  EXPECT_TRUE(OpenURL(url));
  ASSERT_EQ(launches_.size(), 1u);
  EXPECT_EQ(launches_[0], (std::vector<std::string>{"xdg-open", url}));
  EXPECT_TRUE(cap.Contains(url));  // logged
}

TEST_F(DeviceUrlTest, RefusesUrlsThatCouldBeMisread) {
  log::Capture cap;
  // A leading dash would be read by the opener as an option, and control characters could corrupt
  // a log or terminal.
  for (const char* bad : {"", "--help", "http://a\nb", "http://a\x1b[2J"}) EXPECT_FALSE(OpenURL(bad)) << bad;
  EXPECT_TRUE(launches_.empty());
}

TEST(DeviceLauncher, RealLauncherPassesArgumentsVerbatim) {
  // touch makes a file of exactly the name it is given; a shell would have
  // split it, run the substitutions and left other files.
  namespace fs = std::filesystem;
  const testsupport::TempFolder tmp;
  const std::string dir = tmp.str();
  const std::string tricky = dir + "/a;b $(touch x) `id` 'z'";
  ASSERT_TRUE(DefaultLauncher()({"touch", tricky}));
  bool made = false;
  // Polls for up to 200 times 10 ms, about two seconds, and leaves as soon as the file appears.
  for (int i = 0; i < 200 && !made; ++i) {  // the opener runs detached
    made = fs::exists(tricky);
    if (!made) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(made);
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++files;
  EXPECT_EQ(files, 1);
  // A program that cannot be started is reported to the caller even though launched programs run
  // detached.
  EXPECT_FALSE(DefaultLauncher()({"/nonexistent/opener", "x"}));
}

TEST(DeviceServices, QuitNetworkAndFacts) {
  App::Get().Reset();
  Quit();
  EXPECT_TRUE(App::Get().QuitRequested());
  App::Get().Reset();
  SetNetworkReachabilityOverride(Reachability::NotReachable);
  EXPECT_EQ(NetworkReachability(), Reachability::NotReachable);
  // Removes the override, so the next call reaches the real check.
  SetNetworkReachabilityOverride(std::nullopt);
  (void)NetworkReachability();  // the real check runs without failing
  const Facts& f = DeviceFacts();
  EXPECT_GE(f.cpuCount, 1);
  EXPECT_GT(f.memoryMB, 0);
  EXPECT_EQ(f.gpuName, "unknown");
  EXPECT_STREQ(kApplicationId, "com.ostrel.game");
  log::Capture cap;
  Vibrate(50);
  EXPECT_TRUE(cap.Contains("Vibrate"));
}

}  // namespace
