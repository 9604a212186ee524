#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/check/check_verdict.h"
#include "engine/assets/json_cache.h"
#include "support/temp_folder.h"

namespace {

namespace Check = Ostrel::DataCheck;
using Warnings = std::vector<std::string>;

// A process without a save folder (a test program's) keeps the data check's
// verdicts in memory while it keeps parsed documents, so its boots over the
// same files check them once.
class KeptVerdictTest : public ::testing::Test {
 protected:
  // Keys of their own, apart from the digests the boots of this process record.
  std::string Key(const char* word) const {
    return std::string("verdict-test-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + word;
  }
  // The test programs' main keeps documents; each case leaves it so.
  void TearDown() override { engine::KeepParsedJson(true); }
};

TEST_F(KeptVerdictTest, APassIsRememberedForItsKeyOnly) {
  engine::KeepParsedJson(true);
  EXPECT_EQ(Check::PassedBefore("", Key("a")), std::nullopt);
  Check::RecordPass("", Key("a"), {"first warning", "second warning"});
  EXPECT_EQ(Check::PassedBefore("", Key("a")), (Warnings{"first warning", "second warning"}));
  EXPECT_EQ(Check::PassedBefore("", Key("b")), std::nullopt);
  // A later pass with the same key replaces the warnings whole.
  Check::RecordPass("", Key("a"), {});
  EXPECT_EQ(Check::PassedBefore("", Key("a")), Warnings{});
}

TEST_F(KeptVerdictTest, AnEmptyKeyIsNeverRemembered) {
  engine::KeepParsedJson(true);
  Check::RecordPass("", "", {"warning"});
  EXPECT_EQ(Check::PassedBefore("", ""), std::nullopt);
}

TEST_F(KeptVerdictTest, NothingIsRememberedWhileDocumentsAreNotKept) {
  engine::KeepParsedJson(true);
  Check::RecordPass("", Key("kept"), {"warning"});
  engine::KeepParsedJson(false);
  EXPECT_EQ(Check::PassedBefore("", Key("kept")), std::nullopt) << "a game keeps no verdict without its save";
  Check::RecordPass("", Key("off"), {"warning"});
  engine::KeepParsedJson(true);
  EXPECT_EQ(Check::PassedBefore("", Key("off")), std::nullopt) << "recorded while documents were not kept";
}

TEST_F(KeptVerdictTest, ASaveFolderKeepsItsVerdictOnFileAlone) {
  engine::KeepParsedJson(true);
  testsupport::TempFolder save;
  Check::RecordPass(save.str(), Key("file"), {"warning"});
  EXPECT_TRUE(std::filesystem::exists(save / Check::kVerdictFile));
  EXPECT_EQ(Check::PassedBefore(save.str(), Key("file")), Warnings{"warning"});
  EXPECT_EQ(Check::PassedBefore("", Key("file")), std::nullopt);
}

}  // namespace
