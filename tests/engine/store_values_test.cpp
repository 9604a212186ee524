// What the store keeps across a restart, how it treats a save edited by hand,
// and the modes it promises for the file: WAL, synchronous=NORMAL, and no
// checkpoint on the game's thread.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <thread>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/store/store.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class StoreFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "ostrel-values-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = (dir_ / "prefs.db").string();
    ASSERT_TRUE(store().OpenFile(path_));
  }
  void TearDown() override {
    store().UseMemory();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  static Store& store() { return Store::Get(); }
  // Quits and starts again on the same file.
  void Restart() {
    store().UseMemory();
    ASSERT_TRUE(store().OpenFile(path_));
  }
  // Changes the file behind the store's back, as a player with a database tool would.
  void EditFile(const std::string& sql) {
    store().UseMemory();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_TRUE(store().OpenFile(path_));
  }
  fs::path dir_;
  std::string path_;
};

TEST_F(StoreFileTest, SixtyFourBitIntegersSurviveRestartsAndRewrites) {
  const std::int64_t values[] = {std::int64_t{1} << 40, -(std::int64_t{1} << 40) - 3,
                                 std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min(),
                                 std::int64_t{1} << 31};
  for (size_t i = 0; i < std::size(values); ++i) store().SetInt("big" + std::to_string(i), values[i]);
  store().Flush();
  Restart();
  // A later frame that writes other keys must not write these back cut.
  store().SetInt("other", 1);
  store().Flush();
  Restart();
  for (size_t i = 0; i < std::size(values); ++i) {
    SCOPED_TRACE(values[i]);
    EXPECT_EQ(store().KindOf("big" + std::to_string(i)), Store::Kind::Int);
    EXPECT_EQ(store().GetInt("big" + std::to_string(i)), values[i]);
  }
}

struct Edited {
  const char* name;
  const char* kind;   // the kind column as written by the editor
  const char* value;  // an SQL literal
  Store::Kind readsAs;
  const char* shown;  // the value as the log must show it
};

class StoreEditedValueTest : public StoreFileTest, public ::testing::WithParamInterface<Edited> {};

TEST_P(StoreEditedValueTest, WrongTypeReadsTheDefaultAndIsLoggedOncePerKey) {
  const Edited& c = GetParam();
  store().SetInt("FirstGame", 1);
  store().SetFloat("Attribute_攻击力", 10.0f);
  store().Flush();
  EditFile(fmt::format("UPDATE prefs SET kind = {}, value = {} WHERE key IN ('FirstGame', 'Attribute_攻击力')", c.kind,
                       c.value));
  EXPECT_EQ(store().KindOf("FirstGame"), c.readsAs);

  log::Capture logs;
  EXPECT_EQ(store().GetInt("FirstGame", 7), 7);
  EXPECT_EQ(store().GetInt("FirstGame", 7), 7);
  EXPECT_EQ(store().GetFloat("Attribute_攻击力", 2.5f), 2.5f);
  EXPECT_EQ(logs.Count(log::Level::Warning, "FirstGame"), 1) << "once per key, not once per read";
  EXPECT_EQ(logs.Count(log::Level::Warning, "Attribute_攻击力"), 1);
  EXPECT_EQ(logs.Count(log::Level::Warning, c.shown), 2) << "the log shows the value";

  // The game writing the key mends it; a later bad value is reported again.
  store().SetInt("FirstGame", 1);
  EXPECT_EQ(store().GetInt("FirstGame", 7), 1);
  store().SetString("FirstGame", "again");
  EXPECT_EQ(store().GetInt("FirstGame", 7), 7);
  EXPECT_EQ(logs.Count(log::Level::Warning, "FirstGame"), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, StoreEditedValueTest,
    ::testing::Values(Edited{"TextUnderTheIntegerKind", "1", "'abc'", Store::Kind::String, "\"abc\""},
                      Edited{"TextKind", "3", "'abc'", Store::Kind::String, "\"abc\""},
                      Edited{"RealUnderTheIntegerKind", "1", "2.5", Store::Kind::String, "\"2.5\""},
                      Edited{"BlobUnderTheIntegerKind", "1", "x'6869'", Store::Kind::String, "\"hi\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreFileTest, RowsWithoutAValueOrOfAnUnknownKindAreSkippedWithAWarning) {
  store().SetInt("a", 1);
  store().SetInt("b", 2);
  store().SetInt("c", 3);
  store().Flush();
  log::Capture logs;
  EditFile("UPDATE prefs SET value = NULL WHERE key = 'a'; UPDATE prefs SET kind = 9 WHERE key = 'b'");
  EXPECT_FALSE(store().HasKey("a"));
  EXPECT_FALSE(store().HasKey("b"));
  EXPECT_EQ(store().GetInt("c"), 3);
  EXPECT_EQ(logs.Count(log::Level::Warning, "skipped 2 rows"), 1);
}

TEST_F(StoreFileTest, OpensInWalWithNormalSyncAndNoAutomaticCheckpoint) {
  EXPECT_EQ(store().Pragma("journal_mode"), "wal");
  EXPECT_EQ(store().Pragma("synchronous"), "1") << "1 is NORMAL";
  EXPECT_EQ(store().Pragma("wal_autocheckpoint"), "0");
  EXPECT_EQ(store().Pragma("journal_mode; DROP TABLE prefs"), "") << "only a plain pragma name is asked";
  Restart();  // a file made by an earlier session gets the same modes
  EXPECT_EQ(store().Pragma("journal_mode"), "wal");
  EXPECT_EQ(store().Pragma("synchronous"), "1");
}

TEST_F(StoreFileTest, FramesThatWriteNeverCheckpointAndIdleFramesDo) {
  App& app = App::Get();
  const auto fileSize = [this] { return fs::file_size(path_); };
  const auto before = fileSize();
  // Far more pages than SQLite's own checkpoint-on-commit would allow (1000).
  const std::string payload(3000, 'x');
  for (int frame = 0; frame < 400; ++frame) {
    for (int k = 0; k < 4; ++k) store().SetString("blob" + std::to_string(k), payload + std::to_string(frame));
    app.Tick(1.0f / 60);
    ASSERT_EQ(store().PendingWrites(), 0u) << "each frame commits at its end";
  }
  EXPECT_GT(store().LogPages(), 1000);
  EXPECT_EQ(fileSize(), before) << "no frame folded the log into the file";

  const int logged = store().LogPages();
  for (int frame = 1; frame < Store::kIdleFrames; ++frame) app.Tick(1.0f / 60);
  EXPECT_GT(store().LogPages(), 0) << "not idle long enough yet";
  app.Tick(1.0f / 60);  // starts the checkpoint off the game's thread
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (store().LogPages() > 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(store().LogPages(), 0);
  EXPECT_GT(fileSize(), before);

  store().SetString("blob0", "after");
  app.Tick(1.0f / 60);
  // Started over, the log would have its header synced by this frame's commit.
  EXPECT_GT(store().LogPages(), logged) << "the commit after a checkpoint appends to the log";
  store().Checkpoint();  // on pause
  EXPECT_EQ(store().LogPages(), 0);
  Restart();
  EXPECT_EQ(store().GetString("blob0"), "after");
  EXPECT_EQ(store().GetString("blob3"), payload + "399");
}

TEST(StoreMemoryTest, CheckpointsAndPragmasAreHarmlessInMemory) {
  Store& s = Store::Get();
  s.UseMemory();
  s.SetInt("x", std::int64_t{1} << 40);
  s.Checkpoint();
  EXPECT_EQ(s.PendingWrites(), 0u);
  EXPECT_EQ(s.LogPages(), 0);
  EXPECT_EQ(s.Pragma("journal_mode"), "");
  EXPECT_EQ(s.GetInt("x"), std::int64_t{1} << 40);
  EXPECT_FALSE(s.Problem().has_value());
}

}  // namespace
