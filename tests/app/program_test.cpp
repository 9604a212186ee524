// Runs the real ostrel program as a player or a maintainer would.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/png.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Starts the built program as a child process through a shell and judges it by its exit code, its
// printed text and the files it leaves behind. Each test has a temporary folder from the fixture,
// which serves as the save folder and, where data must be spoiled, also holds a copy of the
// assets, so the originals stay as they were. OSTREL_BIN names the folder of the program and
// OSTREL_ASSETS the data to copy. Each run is over before its files are looked at, because the
// helper waits for the process to end.
struct Result {
  int code = -1;
  std::string output;
};

// Without OSTREL_BIN the path is the relative "bin/ostrel", so it then depends on the folder the
// tests are started from.
std::string Program() {
  const char* bin = std::getenv("OSTREL_BIN");
  return std::string(bin ? bin : "bin") + "/ostrel";
}

// The arguments reach the shell unescaped and are split there, so callers put single quotes around
// paths themselves. Standard error is merged into the output, so a test finds a message whichever
// stream it was printed on.
Result RunOstrel(const std::string& args) {
  Result r;
  // DISPLAY is removed and SDL gets its offscreen video and dummy audio drivers, so the runs need
  // neither a screen nor a sound device.
  std::string cmd = "env -u DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + Program() + "' " + args +
                    " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  // The code stays -1 here, a value no exited process can report.
  if (!p) return r;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
  // pclose waits for the child, so it comes after the pipe has been read to its end; closing
  // earlier could cut the program off while it still prints. A normal exit gives 0 to 255,
  // anything else -1.
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

class ProgramTest : public ::testing::Test {
 protected:
  // Must stay declared before dir: members are initialised in order of declaration, and dir takes
  // its path from this one.
  testsupport::TempFolder tmp_;
  fs::path dir = tmp_.path();
};

TEST_F(ProgramTest, HelpAndVersion) {
  Result help = RunOstrel("--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.output.find("--save-dir"), std::string::npos);
  Result version = RunOstrel("--version");
  EXPECT_EQ(version.code, 0);
  EXPECT_NE(version.output.find("ostrel"), std::string::npos);
}

TEST_F(ProgramTest, BadOptionsGiveOneLineAndCodeTwo) {
  for (const char* args : {"--no-such-option", "--frames minus", "--seed -4", "--headless --screenshot x.png",
                           "--data-dir /nonexistent/folder"}) {
    Result r = RunOstrel(args);
    EXPECT_EQ(r.code, 2) << args;
    // Trailing newlines are stripped from a copy, so "message\n" counts as one line while
    // "message\nusage\n" still has a newline inside and fails. The untouched output goes into the
    // failure text.
    std::string out = r.output;
    while (!out.empty() && out.back() == '\n') out.pop_back();
    EXPECT_EQ(out.find('\n'), std::string::npos) << args << " printed: " << r.output;
  }
}

TEST_F(ProgramTest, HeadlessRunLeavesAValidStore) {
  Result r = RunOstrel("--headless --frames 120 --save-dir '" + dir.string() + "'");
  ASSERT_EQ(r.code, 0) << r.output;
  fs::path db = dir / "prefs.db";
  ASSERT_TRUE(fs::exists(db));
  sqlite3* h = nullptr;
  // Read-only, so that looking at the store can neither create nor change it.
  ASSERT_EQ(sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
  sqlite3_finalize(st);
  sqlite3_close(h);
}

// The play time a save holds ("GamePlayTimes"), -1 when it holds none.
int StoredPlayTime(const fs::path& db) {
  // A database that can't be opened or queried also gives -1, so callers need only one comparison
  // to catch every failure.
  sqlite3* h = nullptr;
  int seconds = -1;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, "SELECT value FROM prefs WHERE key = 'GamePlayTimes'", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      seconds = sqlite3_column_int(st, 0);
    // Finalizing a null statement does nothing, which covers a failed prepare.
    sqlite3_finalize(st);
  }
  // Outside the branch because SQLite usually hands back a handle even when opening fails, and
  // that handle must be closed too.
  sqlite3_close(h);
  return seconds;
}

TEST_F(ProgramTest, ThePlayTimeCountsWithAndWithoutDeveloperMode) {
  for (const char* mode : {"", "--dev"}) {
    SCOPED_TRACE(mode);
    // Each mode has its own folder, "save" and "save--dev", so the second run can't pass on time
    // stored by the first.
    const fs::path save = dir / (std::string("save") + mode);
    Result r = RunOstrel(std::string(mode) + " --headless --frames 300 --save-dir '" + save.string() + "'");
    ASSERT_EQ(r.code, 0) << r.output;
    // Five seconds of frames, less what the first frames take to boot.
    EXPECT_GE(StoredPlayTime(save / "prefs.db"), 3);
  }
  EXPECT_NE(RunOstrel("--help").output.find("--dev"), std::string::npos);
}

TEST_F(ProgramTest, CorruptSaveIsKeptAsideAndTheGameStarts) {
  { std::ofstream(dir / "prefs.db") << "this is not a save"; }
  Result r = RunOstrel("--headless --frames 10 --save-dir '" + dir.string() + "'");
  ASSERT_EQ(r.code, 0) << r.output;
  bool kept = false;
  // The name must begin with "prefs.db.corrupt" (rfind from position 0 matches only there), so a
  // fresh prefs.db beside it isn't taken for the kept one. Its text is compared too, since an
  // empty file under the new name would not have saved anything.
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("prefs.db.corrupt", 0) == 0) {
      std::ifstream in(e.path());
      std::string text((std::istreambuf_iterator<char>(in)), {});
      kept = text == "this is not a save";
    }
  EXPECT_TRUE(kept) << "the unreadable save must survive under a new name";
}

TEST_F(ProgramTest, CheckDataPassesOnShippedDataAndFailsOnABrokenCopy) {
  const char* assets = std::getenv("OSTREL_ASSETS");
  ASSERT_NE(assets, nullptr);
  Result good = RunOstrel(std::string("--check-data --save-dir '") + dir.string() + "'");
  EXPECT_EQ(good.code, 0) << good.output;

  fs::path copy = dir / "assets";
  fs::copy(assets, copy, fs::copy_options::recursive);
  fs::path table = copy / "JsonData" / "Reward.json";
  ASSERT_TRUE(fs::exists(table));
  auto size = fs::file_size(table);
  // Keeps only the first half of the bytes, which leaves the JSON unclosed.
  fs::resize_file(table, size / 2);
  Result bad = RunOstrel("--check-data --data-dir '" + copy.string() + "' --save-dir '" + dir.string() + "'");
  EXPECT_NE(bad.code, 0);
  EXPECT_NE(bad.output.find("Reward.json"), std::string::npos) << bad.output;

  // The game itself refuses to start on that data, naming the file.
  Result start = RunOstrel("--headless --frames 5 --data-dir '" + copy.string() + "' --save-dir '" + dir.string() +
                           "'");
  EXPECT_NE(start.code, 0);
  EXPECT_NE(start.output.find("Reward.json"), std::string::npos) << start.output;
}

// Any file the game reads, cut in half: the check names it with the line and
// column of the fault, and the game refuses to start, naming it too (the
// start reads each file once: the localization table by its manager, the
// skill catalogue by the data manager).
class BrokenDataFile : public ProgramTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BrokenDataFile, IsNamedWithItsPositionAndTheGameDoesNotStart) {
  const char* assets = std::getenv("OSTREL_ASSETS");
  ASSERT_NE(assets, nullptr);
  fs::path copy = dir / "assets";
  fs::copy(assets, copy, fs::copy_options::recursive);
  const fs::path file = copy / GetParam();
  ASSERT_TRUE(fs::exists(file));
  fs::resize_file(file, fs::file_size(file) / 2);
  // The colon is part of the search: "JsonData/SkillData.json:" is found only where something
  // follows the name as a position would, not where the file is merely mentioned.
  const std::string where = std::string(GetParam()) + ":";

  Result check = RunOstrel("--check-data --data-dir '" + copy.string() + "' --save-dir '" + dir.string() + "'");
  // Exactly 1, apart from the 2 that bad options give.
  EXPECT_EQ(check.code, 1);
  EXPECT_NE(check.output.find(where), std::string::npos) << check.output;

  Result start = RunOstrel("--headless --frames 5 --data-dir '" + copy.string() + "' --save-dir '" + dir.string() +
                           "'");
  EXPECT_NE(start.code, 0);
  EXPECT_NE(start.output.find(where), std::string::npos) << start.output;
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenDataFile,
                         ::testing::Values("JsonData/Localization.json", "JsonData/SkillData.json",
                                           "Configs/TestConfig.json", "Atlases/IconAtlas.json", "Skeletons/hero.json"),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores here, so
                           // "Skeletons/hero.json" becomes "Skeletons_hero_json". The cast matters
                           // because isalnum is undefined for negative char values.
                           std::string name = info.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// A start that found the data sound keeps that verdict beside the save, and
// the next start on the same contents skips the check. A file edited since,
// even one whose size and time stay the same and which only the check reads,
// is checked again: the start refuses it, naming the file and the place.
struct Edit {
  const char* name;
  // Relative to the root of the copied assets.
  const char* file;
  const char* from;   // the text replaced (its first occurrence) ...
  const char* to;     // ... by one of the same length
  const char* where;  // what the refusal names
};

class EditedDataFile : public ProgramTest, public ::testing::WithParamInterface<Edit> {};

TEST_P(EditedDataFile, IsRefusedAtTheNextStartWithItsPlace) {
  const Edit& e = GetParam();
  const char* assets = std::getenv("OSTREL_ASSETS");
  ASSERT_NE(assets, nullptr);
  const fs::path copy = dir / "assets";
  fs::copy(assets, copy, fs::copy_options::recursive);
  // All three runs share this command, and so the save folder where the verdict is kept; a new
  // folder for the last run would force a check anyway and prove nothing.
  const std::string run = "--headless --frames 5 --data-dir '" + copy.string() + "' --save-dir '" +
                          (dir / "save").string() + "'";
  Result first = RunOstrel(run);
  ASSERT_EQ(first.code, 0) << first.output;
  ASSERT_TRUE(fs::exists(dir / "save" / "data-check.json")) << "the passing check left no verdict";
  // Starts with the verdict already present, showing that unchanged data is still accepted.
  Result again = RunOstrel(run);
  ASSERT_EQ(again.code, 0) << again.output;

  const fs::path file = copy / e.file;
  std::string text;
  {
    std::ifstream in(file, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  const auto at = text.find(e.from);
  ASSERT_NE(at, std::string::npos);
  // Equal lengths keep the file size as it was, for instance five characters for both "320]," and
  // "320},".
  ASSERT_EQ(std::string_view(e.from).size(), std::string_view(e.to).size());
  text.replace(at, std::string_view(e.from).size(), e.to);
  // Read before the rewrite, which would change it, and put back afterwards. With size and time
  // both equal, only the contents can give the edit away.
  const auto time = fs::last_write_time(file);
  { std::ofstream(file, std::ios::binary | std::ios::trunc) << text; }
  fs::last_write_time(file, time);

  Result refused = RunOstrel(run);
  EXPECT_NE(refused.code, 0) << refused.output;
  EXPECT_NE(refused.output.find(e.where), std::string::npos) << refused.output;
}

// The first edit breaks the JSON syntax itself. The other two still parse and are wrong only in
// meaning, a repeated sprite name and a column name in the wrong case, so a mere parse would let
// them through.
INSTANTIATE_TEST_SUITE_P(Edits, EditedDataFile,
                         ::testing::Values(Edit{"SkeletonNoLongerParses", "Skeletons/hero.json", "320],", "320},",
                                                "Skeletons/hero.json:3:"},
                                           Edit{"AtlasNamesASpriteTwice", "Atlases/IconAtlas.json", "\"Icon_album_11\"",
                                                "\"Icon_album_10\"", "Atlases/IconAtlas.json 字段 sprites[2]"},
                                           Edit{"TableRowNamesAnUnknownColumn", "JsonData/Reward.json", "\"ID\"",
                                                "\"Id\"", "Reward.json 第1行"}),
                         testsupport::NameField{});

TEST_F(ProgramTest, ScreenshotWorksWithoutADisplay) {
  fs::path png = dir / "shot.png";
  // Runs without --headless, since that option together with --screenshot is among the refused
  // combinations tested above.
  Result r = RunOstrel("--screenshot '" + png.string() + "' --frames 5 --save-dir '" + dir.string() + "'");
  ASSERT_EQ(r.code, 0) << r.output;
  ASSERT_TRUE(fs::exists(png));
  const testsupport::Png shot(png.string());
  ASSERT_TRUE(shot.ok()) << "not a picture";
  // The default window, portrait.
  EXPECT_EQ(shot.w(), 540);
  EXPECT_EQ(shot.h(), 960);
}

}  // namespace
