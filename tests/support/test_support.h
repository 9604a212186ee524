#pragma once
// Helpers shared by every test executable.

namespace testsupport {

// While one lives, errors logged by the code under test do not fail the test.
class ExpectErrors {
 public:
  ExpectErrors();
  ~ExpectErrors();
  ExpectErrors(const ExpectErrors&) = delete;
  ExpectErrors& operator=(const ExpectErrors&) = delete;
};

}  // namespace testsupport
