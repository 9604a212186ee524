#pragma once
// A temporary folder of a test's own: unique even when two runs overlap,
// removed with everything in it when the object goes.
#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

class TempFolder {
 public:
  // Made under the system's temporary directory ($TMPDIR), named after the
  // running test so that a folder left by a crash says whose it was.
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  // A path inside the folder (nothing is created).
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// The running test's own folder, for tests without a fixture to hold one:
// made on first use, removed when the test ends.
const TempFolder& TestFolder();
// Makes every test end remove its TestFolder (the shared main calls it).
void RemoveTestFoldersAtTestEnd();

// Where a test keeps a picture for a person to look at: $OSTREL_SCREENSHOT_DIR
// when set (kept after the run), else the test's own folder (removed with it).
std::filesystem::path PictureFolder(const std::filesystem::path& fallback);

}  // namespace testsupport
