#pragma once
// Helpers shared by every test executable.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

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

// A case's text as a test name, which may hold only letters, digits and
// underscores: each run of other characters becomes one underscore
// ("held at level 1, no level 2" -> "held_at_level_1_no_level_2").
std::string CaseName(std::string_view text);

// Names each case of a parameterised suite after its `name` field.
struct NameField {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    return CaseName(info.param.name);
  }
};

// Registers the creators of the managers and the panels (OpenPanel) of the
// layer that the executable tests and of the layers below it; each suite
// links its own.
void RegisterManagersOfTheLayer();

}  // namespace testsupport
