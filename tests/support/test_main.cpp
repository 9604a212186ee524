// Shared main of every test executable: registers the managers of the layer
// under test, and fails a test that logs an error it does not expect
// (ExpectErrors).
#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/core/log.h"
#include "support/test_support.h"

namespace {
int g_allowErrors = 0;
}

namespace testsupport {

ExpectErrors::ExpectErrors() { ++g_allowErrors; }
ExpectErrors::~ExpectErrors() { --g_allowErrors; }

std::string CaseName(std::string_view text) {
  std::string name;
  bool gap = false;
  for (char c : text) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!plain) {
      gap = !name.empty();
      continue;
    }
    if (gap) name.push_back('_');
    gap = false;
    name.push_back(c);
  }
  return name.empty() ? "_" : name;
}

}  // namespace testsupport

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Whatever resolves the save folder from the environment lands here, not in
  // the user's own; removed when the run ends.
  testsupport::TempFolder home;
  setenv("OSTREL_HOME", home.str().c_str(), 1);
  testsupport::RemoveTestFoldersAtTestEnd();
  testsupport::RegisterManagersOfTheLayer();
  engine::log::SetConsoleLevel(engine::log::Level::Error);
  engine::log::SetListener([](engine::log::Level level, std::string_view message) {
    if (level == engine::log::Level::Error && g_allowErrors == 0)
      ADD_FAILURE() << "unexpected error logged: " << message;
  });
  const int result = RUN_ALL_TESTS();
  engine::log::SetListener(nullptr);
  return result;
}
