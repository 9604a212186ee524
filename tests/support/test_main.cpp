// Shared main of every test executable: an error logged during a test fails
// it, unless the test expects it (ExpectErrors).
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "flow/game.h"
#include "support/test_support.h"

namespace {
int g_allowErrors = 0;
}

namespace testsupport {
ExpectErrors::ExpectErrors() { ++g_allowErrors; }
ExpectErrors::~ExpectErrors() { --g_allowErrors; }
}  // namespace testsupport

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  Ostrel::InstallGame();
  engine::log::SetConsoleLevel(engine::log::Level::Error);
  engine::log::SetListener([](engine::log::Level level, std::string_view message) {
    if (level == engine::log::Level::Error && g_allowErrors == 0)
      ADD_FAILURE() << "unexpected error logged: " << message;
  });
  return RUN_ALL_TESTS();
}
