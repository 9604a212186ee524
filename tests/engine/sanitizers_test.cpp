// The sanitized build must still catch what it is there for: each fault
// planted here has to end its process with the sanitizer's report. The
// normal build has no sanitizers and skips these.
#include <gtest/gtest.h>

#include <climits>

#include "support/test_support.h"

namespace enginetest {
namespace {

// Kept out of line and fed through volatile values, so the optimiser
// cannot see the fault and remove it.
[[gnu::noinline]] int ReadAfterFree() {
  int* volatile p = new int(7);
  delete p;
  return *p;
}

[[gnu::noinline]] int OverflowSigned(int a, int b) {
  volatile int x = a;
  volatile int y = b;
  return x + y;
}

class SanitizerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::kSanitized) GTEST_SKIP() << "the sanitizers are off in this build";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
};

TEST_F(SanitizerTest, AUseAfterFreeEndsTheProcess) { EXPECT_DEATH(ReadAfterFree(), "heap-use-after-free"); }

TEST_F(SanitizerTest, ASignedOverflowEndsTheProcess) {
  EXPECT_DEATH(OverflowSigned(INT_MAX, 1), "signed integer overflow");
}

}  // namespace
}  // namespace enginetest
