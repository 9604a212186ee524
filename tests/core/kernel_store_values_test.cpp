// The game's typed reads of values that do not fit: each is logged once
// with its key and value, and the caller's default is used.
#include <gtest/gtest.h>

#include <vector>

#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "core/kernel/game_data_manager.h"
#include "engine/core/log.h"
#include "engine/store/store.h"
#include "support/registry_fixture.h"
#include "support/managers.h"

using namespace Ostrel;
using engine::log::Level;

namespace {

class TypedReadTest : public testsupport::RegistryFixture {
 protected:
  bool BootOnSetUp() const override { return false; }
  GameDataManager& gd() { return *testsupport::Manager<GameDataManager>(); }
};

// One stored value that the typed read must refuse. The value goes straight into the engine store,
// as the manager's own setters would not produce such a mismatch for the key.
struct Misfit {
  const char* name;
  std::function<void(engine::Store&)> store;  // puts the misfit under "K"
  // Returns a bool because the default's type changes from case to case; each lambda does its own
  // comparison.
  std::function<bool(GameDataManager&)> readsDefault;
  const char* shown;  // how the log shows the value
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const Misfit& m, std::ostream* os) { *os << m.name; }

class TypedReadMisfitTest : public TypedReadTest, public ::testing::WithParamInterface<Misfit> {};

TEST_P(TypedReadMisfitTest, GivesTheDefaultAndLogsKeyAndValueOnce) {
  const Misfit& c = GetParam();
  // Stored before the capture begins, so that only what the reads log is counted.
  c.store(engine::Store::Get());
  engine::log::Capture logs;
  EXPECT_TRUE(c.readsDefault(gd()));
  // The second read must give the default again but add no second warning; the count of 1 below
  // covers both reads.
  EXPECT_TRUE(c.readsDefault(gd()));
  EXPECT_EQ(logs.Count(Level::Warning), 1);
  EXPECT_EQ(logs.Count(Level::Warning, "K holds"), 1);
  // The three counts describe the same single warning: it names the key and also shows the value.
  EXPECT_EQ(logs.Count(Level::Warning, c.shown), 1);
}

// 1099511627776. Its low 32 bits are all zero, so a plain cut to int would give 0, which the
// default of 5 tells apart.
constexpr std::int64_t kBig = std::int64_t{1} << 40;

// Defaults are picked so that a lenient conversion would show: the float 1 is read with default
// false, and "yes" with default true. The last two numeric-text cases hold valid doubles that fail
// only against the range the caller passes: 150 is outside 0 to 100, and 1e300 is above
// kLargestAmount.
INSTANTIATE_TEST_SUITE_P(
    Reads, TypedReadMisfitTest,
    ::testing::ValuesIn(std::vector<Misfit>{
        Misfit{"IntBeyondThirtyTwoBits", [](engine::Store& s) { s.SetInt("K", kBig); },
               [](GameDataManager& g) { return g.GetInt("K", 5) == 5; }, "1099511627776"},
        Misfit{"IntBelowThirtyTwoBits", [](engine::Store& s) { s.SetInt("K", -kBig); },
               [](GameDataManager& g) { return g.GetInt("K", 5) == 5; }, "-1099511627776"},
        Misfit{"IntFromText", [](engine::Store& s) { s.SetString("K", "abc"); },
               [](GameDataManager& g) { return g.GetInt("K", 5) == 5; }, "\"abc\""},
        Misfit{"BoolFromText", [](engine::Store& s) { s.SetString("K", "yes"); },
               [](GameDataManager& g) { return g.GetBool("K", true); }, "\"yes\""},
        Misfit{"BoolFromFloat", [](engine::Store& s) { s.SetFloat("K", 1.0f); },
               [](GameDataManager& g) { return !g.GetBool("K", false); }, "the number 1"},
        Misfit{"FloatFromText", [](engine::Store& s) { s.SetString("K", "fast"); },
               [](GameDataManager& g) { return g.GetFloat("K", 1.5f) == 1.5f; }, "\"fast\""},
        Misfit{"StringFromInt", [](engine::Store& s) { s.SetInt("K", 12); },
               [](GameDataManager& g) { return g.GetString("K", "d") == "d"; }, "the integer 12"},
        Misfit{"DoubleFromText", [](engine::Store& s) { s.SetString("K", "lots"); },
               [](GameDataManager& g) { return g.GetDouble("K", 2.0) == 2.0; }, "\"lots\""},
        // No player holds NaN coins or a 300-digit diamond count.
        Misfit{"DoubleNotANumber", [](engine::Store& s) { s.SetString("K", "nan"); },
               [](GameDataManager& g) { return g.GetDouble("K", 2.0) == 2.0; }, "\"nan\""},
        Misfit{"DoubleInfinite", [](engine::Store& s) { s.SetString("K", "-inf"); },
               [](GameDataManager& g) { return g.GetDouble("K", 2.0) == 2.0; }, "\"-inf\""},
        Misfit{"DoubleBeyondAnyAmount", [](engine::Store& s) { s.SetString("K", "1e300"); },
               [](GameDataManager& g) { return g.GetDouble("K", 2.0, 0, GameDataManager::kLargestAmount) == 2.0; },
               "\"1e300\""},
        Misfit{"DoubleOutsideItsRange", [](engine::Store& s) { s.SetString("K", "150"); },
               [](GameDataManager& g) { return g.GetDouble("K", 2.0, 0, 100) == 2.0; }, "\"150\""},
        Misfit{"FloatNotANumber", [](engine::Store& s) { s.SetFloat("K", std::nanf("")); },
               [](GameDataManager& g) { return g.GetFloat("K", 1.5f) == 1.5f; }, "the number nan"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TypedReadTest, ValuesThatFitAreReadSilently) {
  engine::Store& s = engine::Store::Get();
  // The smallest 32-bit integer, so the lower edge itself still counts as fitting.
  s.SetInt("Int", -2147483648LL);
  s.SetInt("Flag", 2);  // a flag other than 1 is false, as it always was
  // Too large for GetInt, yet a power of two, which a double holds exactly.
  s.SetInt("Whole", kBig);
  engine::log::Capture logs;
  // Written as a subtraction because 2147483648 does not fit in an int, so negating it would not
  // give an int constant.
  EXPECT_EQ(gd().GetInt("Int", 0), -2147483647 - 1);
  EXPECT_FALSE(gd().GetBool("Flag", true));
  EXPECT_EQ(gd().GetDouble("Whole", 0), static_cast<double>(kBig));
  // Counts entries of all levels, so not even an informational line may appear.
  EXPECT_EQ(logs.Entries().size(), 0u);
}

}  // namespace
