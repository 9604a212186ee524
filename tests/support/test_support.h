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

#ifdef OSTREL_SANITIZED
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif

// How many rounds a long seeded soak runs: all of them in the normal build;
// under the sanitizers, which run the same code many times slower, a tenth.
constexpr int SoakLength(int full) { return kSanitized ? (full + 9) / 10 : full; }

// Registers the creators of the managers and the panels (OpenPanel) of the
// layer that the executable tests and of the layers below it; each suite
// links its own.
void RegisterManagersOfTheLayer();

}  // namespace testsupport
