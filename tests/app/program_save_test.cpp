// The real program on a save folder it cannot use: it still plays, says on
// standard error (and on screen) that progress will not be kept and why,
// and writes nothing anywhere else instead.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <set>
#include <string>

#include "support/png.h"
#include "support/read_only_folder.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
  // Stays -1 when the program could not be started or did not exit normally, so it can't pass for
  // the expected 0.
  int code = -1;
  std::string errors;  // standard error alone
};

// Runs the game through the shell inside cwd and collects what it writes to standard error. The
// variables that could steer it to a real display or save folder are unset first, so env alone
// decides where the save goes.
Outcome RunIn(const fs::path& cwd, const std::string& env, const std::string& args) {
  const char* bin = std::getenv("OSTREL_BIN");
  // Made absolute before the command changes directory; a relative OSTREL_BIN, or the default bin,
  // would otherwise be looked up under cwd.
  const std::string program = fs::absolute(std::string(bin ? bin : "bin") + "/ostrel").string();
  // The order of the redirections matters: standard error is joined to the pipe first, and only
  // then is standard output sent to /dev/null. Swapped, both would be discarded.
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

// Lists names relative to root, not contents, so comparing two results shows entries that appeared
// or vanished but not files that were rewritten.
std::set<std::string> Tree(const fs::path& root) {
  std::set<std::string> names;
  for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied);
       it != fs::recursive_directory_iterator(); ++it)
    names.insert(fs::relative(it->path(), root).string());
  return names;
}

struct Unusable {
  // Also the test's name suffix, so it may hold only letters, digits and underscores;
  // "ReadOnlyFolder" is matched by the test body as well.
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
    // mkdtemp replaces the X characters inside tmpl itself, so the path is copied to dir only
    // afterwards.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
  }
  void TearDown() override {
    // The guard is dropped before the removal, so the folder is not deleted while still held
    // read-only.
    readOnly.reset();
    std::error_code ec;
    // The error_code overload reports failure instead of throwing, so a failed cleanup does not
    // fail the test.
    fs::remove_all(dir, ec);
  }
  fs::path dir;
  std::unique_ptr<testsupport::ReadOnlyFolder> readOnly;
};

TEST_P(UnusableSaveTest, TellsOnStandardErrorAndWritesNothingElsewhere) {
  const Unusable& c = GetParam();
  const std::string env = c.make(dir);
  if (std::string(c.name) == "ReadOnlyFolder") {
    // Made only after the case has created the folder, and kept in the fixture so that it lasts
    // until TearDown, past the run of the game.
    readOnly = std::make_unique<testsupport::ReadOnlyFolder>(dir / "save");
    if (!readOnly->Holds()) GTEST_SKIP() << "cannot make a folder read-only for this user here";
  }
  // Taken once the case is fully set up, so its own files count as already there.
  const std::set<std::string> before = Tree(dir);

  // Running inside dir means that a stray write to a relative path also shows up in the comparison
  // below.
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
                                                      // The temporary stream closes at the end of the
                                                      // statement, so the file is complete before the game
                                                      // starts.
                                                      std::ofstream(d / "home") << "not a folder";
                                                      return "OSTREL_HOME='" + (d / "home").string() + "'";
                                                    },
                                                    "home", "is a file, not a folder"},
                                           Unusable{"FileWhereAParentFolderShouldBe",
                                                    [](const fs::path& d) {
                                                      // The variable points at a plain file, so the ostrel
                                                      // folder expected beneath it can't be made.
                                                      std::ofstream(d / "data") << "not a folder";
                                                      return "XDG_DATA_HOME='" + (d / "data").string() + "'";
                                                    },
                                                    "data/ostrel", "cannot be created"},
                                           Unusable{"DanglingLink",
                                                    [](const fs::path& d) {
                                                      // The target's parent, gone, is never created, so
                                                      // the link exists but leads nowhere.
                                                      fs::create_directory_symlink(d / "gone" / "save", d / "link");
                                                      return "OSTREL_HOME='" + (d / "link").string() + "'";
                                                    },
                                                    "link", "a link to"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the cases above: the save folder does not exist yet but can be made, so the
// game must create it with prefs.db inside and print no notice.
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

// A file that can't be opened reads as an empty string.
std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A save the game cannot take as its own, drawn off-screen as a player
// would meet it: the notice is on screen (its line on standard error), an
// unreadable save is set aside under the name the notice gives, and a save
// of a newer version is left byte for byte as it was.
struct ForeignSave {
  const char* name;
  std::function<void(const fs::path& save)> make;
  const char* line;  // fragment of the notice's line on standard error
  // True expects the old bytes under a new prefs.db.corrupt- name; false expects prefs.db itself
  // unchanged and no such file.
  bool setAside;
};

// GoogleTest finds this by overload and prints the case's name in its messages instead of the raw
// bytes of the struct.
void PrintTo(const ForeignSave& c, std::ostream* os) { *os << c.name; }

// Share of a strip inside the notice's panel, along its left edge where no
// text reaches, drawn in the panel's colour (the panel is 900 x 760 canvas
// units in the middle of the 1080 x 1920 canvas).
double NoticePanelShare(const fs::path& shot) {
  const testsupport::Png png(shot.string());
  // A missing or unreadable picture counts as no panel, which fails the caller's threshold.
  if (!png.ok()) return 0;
  const double k = png.w() / 1080.0;
  // A 1080 x 2400 picture gives k = 1 and top = 240, so the strip runs from y 840 to 1560; at 1080
  // x 1920 top is 0.
  const int top = static_cast<int>((png.h() / k - 1920) / 2);  // letter-box, if any
  auto at = [k](double canvas) { return static_cast<int>(canvas * k); };
  // The centred panel starts at x 90 and spans y 580 to 1340, so the strip lies 6 units inside its
  // left edge and 20 inside its top and bottom.
  const testsupport::PixelRect strip{at(96), at(top + 600), at(114), at(top + 1320)};
  return png.Share(strip, [](testsupport::Pixel p) {
    // Each channel may differ by at most 13 from the panel's colour, so red passes from 94 to 120.
    return std::abs(p.r - 107) < 14 && std::abs(p.g - 41) < 14 && std::abs(p.b - 36) < 14;
  });
}

class ForeignSaveTest : public ::testing::TestWithParam<ForeignSave> {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "ostrel-foreign-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
};

TEST_P(ForeignSaveTest, TheNoticeIsOnScreenAndTheSaveIsKept) {
  const ForeignSave& c = GetParam();
  fs::create_directories(dir / "save");
  c.make(dir / "save" / "prefs.db");
  // Read before the game runs, as the reference for both the set-aside copy and the untouched
  // original.
  const std::string before = Bytes(dir / "save" / "prefs.db");
  // The language is fixed so that the caller's own setting can't change the text being matched.
  // The run is not headless, since a picture is needed.
  const Outcome r = RunIn(dir, "LANGUAGE=en_US OSTREL_HOME='" + (dir / "save").string() + "'",
                          "--screenshot '" + (dir / "shot.png").string() + "' --frames 30");
  EXPECT_EQ(r.code, 0) << r.errors;
  EXPECT_NE(r.errors.find(c.line), std::string::npos) << r.errors;
  EXPECT_GT(NoticePanelShare(dir / "shot.png"), 0.95) << "no notice on screen";
  std::string aside;
  for (const auto& e : fs::directory_iterator(dir / "save"))
    if (e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0) aside = e.path().string();
  if (c.setAside) {
    // Fatal, because the checks below need a real file name; an empty one would also be found in
    // any output.
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(Bytes(aside), before);
    EXPECT_NE(r.errors.find(aside), std::string::npos) << r.errors;
  } else {
    EXPECT_TRUE(aside.empty()) << aside;
    EXPECT_EQ(Bytes(dir / "save" / "prefs.db"), before);
    // SQLite keeps these side files beside a database in WAL mode, so one left here would show
    // that the newer save's folder had been written to.
    EXPECT_FALSE(fs::exists(dir / "save" / "prefs.db-wal"));
    EXPECT_FALSE(fs::exists(dir / "save" / "prefs.db-shm"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Saves, ForeignSaveTest,
    ::testing::Values(ForeignSave{"Unreadable",
                                  [](const fs::path& p) {
                                    std::string junk;
                                    // The bytes are the same on every run. The first is 13, then
                                    // 252, then 235, so the file does not start with the text
                                    // header of an SQLite database.
                                    for (int i = 0; i < 5000; ++i)
                                      junk.push_back(static_cast<char>((i * 7919 + 13) & 0xFF));
                                    std::ofstream(p, std::ios::binary) << junk;
                                  },
                                  "the save could not be read", true},
                      ForeignSave{"NewerVersion",
                                  [](const fs::path& p) {
                                    sqlite3* db = nullptr;
                                    ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
                                    ASSERT_EQ(sqlite3_exec(db,
                                                           "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind "
                                                           "INTEGER NOT NULL, value) WITHOUT ROWID;"
                                                           "INSERT INTO prefs VALUES('Coin', 1, 500);"
                                                           "PRAGMA user_version=2; PRAGMA application_id=1330860114;",
                                                           nullptr, nullptr, nullptr),
                                              SQLITE_OK);
                                    // Closed before the test reads the reference bytes and starts
                                    // the game, so no connection of the test's own is still open
                                    // on the file.
                                    sqlite3_close(db);
                                  },
                                  "written by a newer version", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
