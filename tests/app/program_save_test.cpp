// The real program on a save folder it cannot use: it still plays, says on
// standard error (and on screen) that progress will not be kept and why,
// and writes nothing anywhere else instead.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "support/read_only_folder.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
  int code = -1;
  std::string errors;  // standard error alone
};

Outcome RunIn(const fs::path& cwd, const std::string& env, const std::string& args) {
  const char* bin = std::getenv("OSTREL_BIN");
  const std::string program = fs::absolute(std::string(bin ? bin : "bin") + "/ostrel").string();
  const std::string cmd = "cd '" + cwd.string() + "' && env -u DISPLAY -u OSTREL_HOME -u XDG_DATA_HOME " + env +
                          " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + program + "' " + args +
                          " 2>&1 >/dev/null";
  Outcome r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.errors.append(buf.data(), n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::set<std::string> Tree(const fs::path& root) {
  std::set<std::string> names;
  for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied);
       it != fs::recursive_directory_iterator(); ++it)
    names.insert(fs::relative(it->path(), root).string());
  return names;
}

struct Unusable {
  const char* name;
  // Prepares the folder under dir; returns the environment that points the game at it.
  std::function<std::string(const fs::path& dir)> make;
  const char* folder;  // the save folder the notice names, relative to dir
  const char* reason;  // fragment of the reason
};

class UnusableSaveTest : public ::testing::TestWithParam<Unusable> {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "ostrel-unusable-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
  }
  void TearDown() override {
    readOnly.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
  std::unique_ptr<testsupport::ReadOnlyFolder> readOnly;
};

TEST_P(UnusableSaveTest, TellsOnStandardErrorAndWritesNothingElsewhere) {
  const Unusable& c = GetParam();
  const std::string env = c.make(dir);
  if (std::string(c.name) == "ReadOnlyFolder") {
    readOnly = std::make_unique<testsupport::ReadOnlyFolder>(dir / "save");
    if (!readOnly->Holds()) GTEST_SKIP() << "cannot make a folder read-only for this user here";
  }
  const std::set<std::string> before = Tree(dir);

  const Outcome r = RunIn(dir, env, "--headless --frames 30");
  EXPECT_EQ(r.code, 0) << r.errors;
  EXPECT_NE(r.errors.find("progress will not be saved"), std::string::npos) << r.errors;
  EXPECT_NE(r.errors.find(c.reason), std::string::npos) << r.errors;
  EXPECT_NE(r.errors.find("(save folder " + (dir / c.folder).string() + ")"), std::string::npos) << r.errors;
  EXPECT_EQ(Tree(dir), before) << "the game wrote somewhere it should not";
}

INSTANTIATE_TEST_SUITE_P(Folders, UnusableSaveTest,
                         ::testing::Values(Unusable{"ReadOnlyFolder",
                                                    [](const fs::path& d) {
                                                      fs::create_directories(d / "save");
                                                      return "OSTREL_HOME='" + (d / "save").string() + "'";
                                                    },
                                                    "save", "read-only"},
                                           Unusable{"HomeIsAFile",
                                                    [](const fs::path& d) {
                                                      std::ofstream(d / "home") << "not a folder";
                                                      return "OSTREL_HOME='" + (d / "home").string() + "'";
                                                    },
                                                    "home", "is a file, not a folder"},
                                           Unusable{"FileWhereAParentFolderShouldBe",
                                                    [](const fs::path& d) {
                                                      std::ofstream(d / "data") << "not a folder";
                                                      return "XDG_DATA_HOME='" + (d / "data").string() + "'";
                                                    },
                                                    "data/ostrel", "cannot be created"},
                                           Unusable{"DanglingLink",
                                                    [](const fs::path& d) {
                                                      fs::create_directory_symlink(d / "gone" / "save", d / "link");
                                                      return "OSTREL_HOME='" + (d / "link").string() + "'";
                                                    },
                                                    "link", "a link to"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UsableSaveTest, AWorkingSaveGivesNoNotice) {
  std::string tmpl = (fs::temp_directory_path() / "ostrel-usable-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const fs::path dir = tmpl;
  const Outcome r = RunIn(dir, "OSTREL_HOME='" + (dir / "save").string() + "'", "--headless --frames 30");
  EXPECT_EQ(r.code, 0) << r.errors;
  EXPECT_EQ(r.errors.find("progress will not be saved"), std::string::npos) << r.errors;
  EXPECT_TRUE(fs::exists(dir / "save" / "prefs.db"));
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
