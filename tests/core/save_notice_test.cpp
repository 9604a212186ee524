// The on-screen notices about the save: that progress will not be kept, that
// the save belongs to a newer version and is left alone, and that a save
// that could not be read was set aside.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "core/kernel/game_entry.h"
#include "core/kernel/save_notice.h"
#include "core/localization/localization_manager.h"
#include "engine/store/store.h"
#include "support/registry_fixture.h"
#include "support/read_only_folder.h"
#include "support/test_support.h"

namespace {

using namespace Ostrel;
namespace fs = std::filesystem;

// Puts the store into a chosen state in a scratch folder made for each test, then checks what the
// notice shows about it. The states are a folder that cannot be written, a write lock held by a
// second SQLite connection, a file of garbage and a raised user_version. Each test opens the store
// before it calls SaveNotice::Install, and steps a frame before it reads the panel's texts by
// widget path. Store and notice are reached through static accessors, so the fixture removes the
// notice after each test.
class SaveNoticeTest : public testsupport::RegistryFixture {
 protected:
  void SetUp() override {
    RegistryFixture::SetUp();
    // mkdtemp replaces the six X characters in place, so it needs a writable string, and dir_ can
    // be set only after the call, when the string holds the real name.
    std::string pattern = (fs::temp_directory_path() / "ostrel-notice-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    SaveNotice::Uninstall();
    RegistryFixture::TearDown();
    // With an error_code, remove_all reports a failure through ec instead of throwing out of the
    // teardown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

TEST_F(SaveNoticeTest, ReadOnlySaveFolderShowsTheNoticeWithTheReasonAndTheFolder) {
  testsupport::ReadOnlyFolder readOnly(dir_);
  // Permission bits do not stop every user, root for example. Where they have no effect the open
  // would succeed, so the test is skipped rather than failed.
  if (!readOnly.Holds()) GTEST_SKIP() << "cannot make a folder read-only for this user here";
  {
    testsupport::ExpectErrors allow;
    EXPECT_FALSE(engine::Store::Get().OpenFile((dir_ / "prefs.db").string()));
  }
  ASSERT_TRUE(engine::Store::Get().Problem().has_value());
  SaveNotice::Install();
  ASSERT_NE(SaveNotice::Current(), nullptr);
  StepFrames(1);
  EXPECT_EQ(TextOf("SaveNotice/Panel/Title"), GameEntry::Localization()->GetValue("进度无法保存"));
  const std::string body = TextOf("SaveNotice/Panel/Body");
  // The body has to carry three things: the reason, the folder and the localized sentence.
  // Searching for each part leaves the layout around them free.
  EXPECT_NE(body.find("read-only"), std::string::npos) << body;
  EXPECT_NE(body.find(dir_.string()), std::string::npos) << body;
  EXPECT_NE(body.find(GameEntry::Localization()->GetValue("本次游戏的进度不会被保留。")), std::string::npos) << body;
  // It sits above the panels and takes the taps until closed.
  ASSERT_TRUE(Click("SaveNotice/Panel/Close"));
  StepFrames(1);
  EXPECT_EQ(SaveNotice::Current(), nullptr);
}

TEST_F(SaveNoticeTest, SpeaksChineseAndEnglish) {
  LocalizationManager& loc = *GameEntry::Localization();
  // The Chinese sentence is itself the lookup key, so asking for Chinese gives the key back
  // unchanged.
  EXPECT_EQ(loc.GetValue("进度无法保存", SystemLanguage::Chinese), "进度无法保存");
  EXPECT_EQ(loc.GetValue("进度无法保存", SystemLanguage::English), "Progress cannot be saved");
  EXPECT_EQ(loc.GetValue("本次游戏的进度不会被保留。", SystemLanguage::English),
            "Progress made in this session will not be kept.");
}

TEST_F(SaveNoticeTest, AWorkingSaveShowsNothing) {
  ASSERT_TRUE(engine::Store::Get().OpenFile((dir_ / "prefs.db").string()));
  SaveNotice::Install();
  StepFrames(2);
  EXPECT_EQ(SaveNotice::Current(), nullptr);
  EXPECT_EQ(FindWidget("SaveNotice"), nullptr);
}

TEST_F(SaveNoticeTest, CommitsThatStartFailingLaterShowTheNoticeAndRecover) {
  const std::string path = (dir_ / "prefs.db").string();
  engine::Store& store = engine::Store::Get();
  ASSERT_TRUE(store.OpenFile(path));
  // The store is healthy here, so no notice is due yet. The one checked below has to come from a
  // failure that happens after Install.
  SaveNotice::Install();
  // Another program holds the save's write lock past the store's patience.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // The store starts its log on a thread of its own just after opening: wait
  // for that short write instead of failing on it.
  sqlite3_busy_timeout(other, 5000);
  // BEGIN IMMEDIATE takes the write lock at once; a plain BEGIN would wait for its first write and
  // leave the store free to commit.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store.SetInt("Coin", 5);
  {
    testsupport::ExpectErrors allow;
    // SetInt raised no problem by itself; the commit is tried, and fails, while this frame runs.
    StepFrames(1);
  }
  ASSERT_TRUE(store.Problem().has_value());
  ASSERT_NE(SaveNotice::Current(), nullptr);
  // SQLite's own text for a busy database is "database is locked", and the notice has to pass it
  // on.
  EXPECT_NE(TextOf("SaveNotice/Panel/Body").find("locked"), std::string::npos) << TextOf("SaveNotice/Panel/Body");

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // Nothing new is set after the lock is released, so this frame must retry the write of Coin that
  // was kept.
  StepFrames(1);
  EXPECT_FALSE(store.Problem().has_value()) << "the kept write landed";
  EXPECT_EQ(store.PendingWrites(), 0u);
}

// Binary mode keeps the bytes as they are on disk, so two results can be compared for an untouched
// file.
std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Exec(const fs::path& p, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// The set sorts the names, so the order in which the folder is listed does not affect a
// comparison.
std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

TEST_F(SaveNoticeTest, ASaveThatCannotBeReadIsSetAsideAndTheNoticeSaysWhereAndWhy) {
  const fs::path path = dir_ / "prefs.db";
  {
    std::ofstream out(path, std::ios::binary);
    // 4096 bytes of x lack the header that an SQLite file begins with, which gives the "not a
    // database" reason checked below.
    out << std::string(4096, 'x');
  }
  {
    testsupport::ExpectErrors allow;
    // The open succeeds although the file is garbage: the old file is moved away and a fresh save
    // starts under the same path.
    ASSERT_TRUE(engine::Store::Get().OpenFile(path.string()));
  }
  const auto& aside = engine::Store::Get().SetAside();
  ASSERT_TRUE(aside.has_value());
  EXPECT_TRUE(fs::exists(aside->aside));
  SaveNotice::Install();
  ASSERT_NE(SaveNotice::Current(), nullptr);
  StepFrames(1);
  LocalizationManager& loc = *GameEntry::Localization();
  EXPECT_EQ(TextOf("SaveNotice/Panel/Title"), loc.GetValue("存档无法读取"));
  const std::string body = TextOf("SaveNotice/Panel/Body");
  EXPECT_NE(body.find(aside->aside), std::string::npos) << body;
  EXPECT_NE(body.find(aside->reason), std::string::npos) << body;
  EXPECT_NE(body.find("not a database"), std::string::npos) << body;
  EXPECT_NE(body.find(loc.GetValue("存档无法读取，已被移到一旁，新的游戏已经开始。")), std::string::npos) << body;
  ASSERT_TRUE(Click("SaveNotice/Panel/Close"));
  StepFrames(1);
  EXPECT_EQ(SaveNotice::Current(), nullptr);
  // The fresh save is kept: reopening it shows nothing.
  engine::Store::Get().SetInt("Coin", 7);
  // No frame runs between SetInt and this call, so the value 7 has to survive the reopening by
  // itself.
  ASSERT_TRUE(engine::Store::Get().OpenFile(path.string()));
  EXPECT_FALSE(engine::Store::Get().SetAside().has_value());
  EXPECT_EQ(engine::Store::Get().GetInt("Coin"), 7);
}

TEST_F(SaveNoticeTest, ASaveOfANewerVersionIsLeftUntouchedAndTheNoticeSaysSo) {
  const fs::path path = dir_ / "prefs.db";
  engine::Store& store = engine::Store::Get();
  ASSERT_TRUE(store.OpenFile(path.string()));
  store.SetInt("Coin", 123);
  store.UseMemory();  // folds the log into the file and closes it
  // SQLite stores user_version in the file header and gives it no meaning of its own, so the rows
  // stay valid and only the version differs.
  Exec(path, "PRAGMA user_version=7");
  // Both snapshots are taken after the version change. The bytes show any edit of the file, the
  // names any log or moved copy left beside it.
  const std::string before = ReadBytes(path);
  const std::set<std::string> files = Names(dir_);
  {
    testsupport::ExpectErrors allow;
    EXPECT_FALSE(store.OpenFile(path.string()));
  }
  ASSERT_TRUE(store.Problem().has_value());
  EXPECT_TRUE(store.Problem()->newerVersion);
  EXPECT_FALSE(store.SetAside().has_value()) << "a newer save is not taken for a broken one";
  SaveNotice::Install();
  ASSERT_NE(SaveNotice::Current(), nullptr);
  StepFrames(1);
  LocalizationManager& loc = *GameEntry::Localization();
  EXPECT_EQ(TextOf("SaveNotice/Panel/Title"), loc.GetValue("存档来自更新的版本"));
  const std::string body = TextOf("SaveNotice/Panel/Body");
  EXPECT_NE(body.find(path.string()), std::string::npos) << body;
  // The session plays in memory and writes nothing to the newer save.
  store.SetInt("Coin", 5);
  // The frames and the checkpoint give the pending value its chances to reach the disk before the
  // bytes are compared.
  StepFrames(2);
  store.Checkpoint();
  EXPECT_EQ(store.GetInt("Coin"), 5);
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(Names(dir_), files);
}

}  // namespace
