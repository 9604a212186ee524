/*
 * Creates uniquely named folders on disk and deletes each with its owning object. One shared
 * folder is built on first request and kept in a file-level pointer until a listener resets it at
 * test end. Unless that listener is registered before the tests run, later tests get the same
 * folder back.
 */
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <memory>
#include <system_error>

namespace testsupport {

namespace {

// The running test's name, cut to what a file name can hold.
std::string OwnerName() {
  // Stays in use when no test is running, as in main before the run.
  std::string name = "process";
  if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
    name = std::string(info->test_suite_name()) + "." + info->name();
  std::string out;
  for (char c : name) {
    if (out.size() >= 60) break;
    // Parameterised names contain slashes, which would split the path: "A/B.C/0" becomes
    // "A_B.C_0".
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.';
    out.push_back(plain ? c : '_');
  }
  return out;
}

std::unique_ptr<TempFolder> g_testFolder;

// Runs after the test's fixture is gone, so nothing holds the folder any more.
class TestFolderJanitor : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { g_testFolder.reset(); }
};

}  // namespace

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / ("ostrel-" + OwnerName() + "-XXXXXX")).string();
  // mkdtemp overwrites the six X's in place, so pattern then holds the real name; on failure path_
  // stays empty and the destructor skips removal.
  if (!mkdtemp(pattern.data())) {
    ADD_FAILURE() << "cannot make a temporary folder from " << pattern;
    return;
  }
  path_ = pattern;
}

TempFolder::~TempFolder() {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
  if (ec) ADD_FAILURE() << "cannot remove " << path_ << ": " << ec.message();
}

const TempFolder& TestFolder() {
  if (!g_testFolder) g_testFolder = std::make_unique<TempFolder>();
  return *g_testFolder;
}

// The listener list takes ownership of the janitor.
void RemoveTestFoldersAtTestEnd() { ::testing::UnitTest::GetInstance()->listeners().Append(new TestFolderJanitor); }

std::filesystem::path PictureFolder(const std::filesystem::path& fallback) {
  const char* kept = std::getenv("OSTREL_SCREENSHOT_DIR");
  if (!kept || !*kept) return fallback;
  std::filesystem::create_directories(kept);
  return kept;
}

}  // namespace testsupport
