// The on-screen notice that progress will not be kept.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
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

class SaveNoticeTest : public testsupport::RegistryFixture {
 protected:
  void SetUp() override {
    RegistryFixture::SetUp();
    std::string pattern = (fs::temp_directory_path() / "ostrel-notice-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    SaveNotice::Uninstall();
    RegistryFixture::TearDown();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

TEST_F(SaveNoticeTest, ReadOnlySaveFolderShowsTheNoticeWithTheReasonAndTheFolder) {
  testsupport::ReadOnlyFolder readOnly(dir_);
  if (!readOnly.Holds()) GTEST_SKIP() << "cannot make a folder read-only for this user here";
  {
    testsupport::ExpectErrors allow;
    EXPECT_FALSE(engine::Store::Get().OpenFile((dir_ / "prefs.db").string()));
  }
  ASSERT_TRUE(engine::Store::Get().Problem().has_value());
  SaveNotice::Install();
  ASSERT_NE(SaveNotice::Current(), nullptr);
  StepFrames(1);
  EXPECT_EQ(TextOf("SaveNotice/Panel/Title"), SaveNotice::Title());
  const std::string body = TextOf("SaveNotice/Panel/Body");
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
  SaveNotice::Install();
  // Another program holds the save's write lock past the store's patience.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store.SetInt("Coin", 5);
  {
    testsupport::ExpectErrors allow;
    StepFrames(1);
  }
  ASSERT_TRUE(store.Problem().has_value());
  ASSERT_NE(SaveNotice::Current(), nullptr);
  EXPECT_NE(TextOf("SaveNotice/Panel/Body").find("locked"), std::string::npos) << TextOf("SaveNotice/Panel/Body");

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  StepFrames(1);
  EXPECT_FALSE(store.Problem().has_value()) << "the kept write landed";
  EXPECT_EQ(store.PendingWrites(), 0u);
}

}  // namespace
