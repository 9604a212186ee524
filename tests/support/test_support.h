#pragma once
// Helpers shared by every test executable.
#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace testsupport {

// While one lives, errors logged by the code under test do not fail the test.
class ExpectErrors {
 public:
  ExpectErrors();
  ~ExpectErrors();
  ExpectErrors(const ExpectErrors&) = delete;
  ExpectErrors& operator=(const ExpectErrors&) = delete;
};

// Registers the creators of the managers of the layer that the executable
// tests (and of the layers below it); each suite links its own.
void RegisterManagersOfTheLayer();

}  // namespace testsupport
