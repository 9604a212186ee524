/*
 * Checks that number and date text does not depend on the process locale. The fixture installs a
 * global locale with a decimal comma before each test and puts the previous one back afterwards,
 * so code that consulted it would print or accept different text. Tables of literal cases pin
 * exact output and rejected input, and random bit patterns check that parsing undoes formatting.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <locale>

#include "engine/core/invariant.h"
#include "engine/core/random.h"

using namespace engine;

namespace {

// Compares bit patterns because == treats -0.0 and 0.0 as equal and would let a lost sign pass.
bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// Would turn 1234.5 into 1.234,5 wherever the global locale is consulted. The std::locale built
// around it owns the facet and deletes it.
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

class InvariantTest : public ::testing::Test {
 protected:
  // A process locale with a decimal comma must change nothing.
  void SetUp() override { old_ = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal)); }
  void TearDown() override { std::locale::global(old_); }
  std::locale old_;
};

TEST_F(InvariantTest, DoublesFormatShortAndRoundTripExactly) {
  struct Case {
    double v;
    const char* text;
  };
  for (const Case& c : {Case{0.1, "0.1"}, Case{100.0, "100"}, Case{-2.5, "-2.5"}, Case{1e21, "1e+21"},
                        Case{123456789012.0, "123456789012"}, Case{-0.0, "-0"}, Case{1.0 / 3, "0.3333333333333333"},
                        Case{std::numeric_limits<double>::infinity(), "inf"}}) {
    EXPECT_EQ(FormatDouble(c.v), c.text);
    ASSERT_TRUE(ParseDouble(c.text).has_value()) << c.text;
    EXPECT_TRUE(SameBits(*ParseDouble(c.text), c.v)) << c.text;
  }
  Rng r(8);
  for (int i = 0; i < 20000; ++i) {
    const double v = std::bit_cast<double>(r.NextU64());
    // Text cannot be expected to carry the payload bits of a NaN, so NaNs are left out of the
    // bitwise comparison.
    if (std::isnan(v)) continue;
    const auto back = ParseDouble(FormatDouble(v));
    ASSERT_TRUE(back && SameBits(*back, v)) << FormatDouble(v);
  }
  // Needs its own shortest form: 0.1f widened to double would print as 0.10000000149011612.
  EXPECT_EQ(FormatFloat(0.1f), "0.1");
  EXPECT_EQ(ParseFloat("0.1"), 0.1f);
}

TEST_F(InvariantTest, NumberTextParsingIsStrict) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  // Overflow and underflow still count as parsed, giving an infinity or zero, while a decimal
  // comma, inner spaces, hex and doubled signs give no value.
  const Case cases[] = {
      {"1.5", 1.5},
      {" 1.5\t", 1.5},
      {"+2", 2.0},
      {"-0.25", -0.25},
      {"1e3", 1000.0},
      {"1,5", {}},
      {"", {}},
      {"  ", {}},
      {"abc", {}},
      {"1.5x", {}},
      {"0x10", {}},
      {"--1", {}},
      {"+-1", {}},
      {"1 000", {}},
      {"1e400", std::numeric_limits<double>::infinity()},
      {"-1e400", -std::numeric_limits<double>::infinity()},
      {"1e-400", 0.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseDouble(c.text), c.value) << "'" << c.text << "'";
  }
  EXPECT_EQ(ParseInt("42"), 42);
  EXPECT_EQ(ParseInt(" -7 "), -7);
  EXPECT_EQ(ParseInt("+7"), 7);
  for (const char* bad : {"", "2147483648", "-2147483649", "1.0", "7a", "0x1"})
    EXPECT_FALSE(ParseInt(bad).has_value()) << bad;
  // This is 2^53 + 1, which a double cannot hold; parsing by way of double would end in 992.
  EXPECT_EQ(ParseInt64("9007199254740993"), 9007199254740993LL);
}

TEST_F(InvariantTest, FixedDecimalsRoundMidpointsAwayFromZero) {
  struct Case {
    double v;
    int decimals;
    const char* text;
  };
  // 2.5 and 0.625 are exact in binary, so they are true midpoints: rounding half to even would
  // give "2" and "0.62" where "3" and "0.63" are required. A negative count of decimals acts as
  // zero.
  for (const Case& c :
       {Case{2.5, 0, "3"}, Case{-2.5, 0, "-3"}, Case{0.5, 0, "1"}, Case{1.5, 0, "2"}, Case{0.25, 1, "0.3"},
        Case{0.625, 2, "0.63"}, Case{-0.625, 2, "-0.63"}, Case{2.675, 2, "2.67"},  // just below the midpoint in binary
        Case{1234.5678, 1, "1234.6"}, Case{0.0, 2, "0.00"}, Case{12345678.0, 0, "12345678"},
        Case{1e20, 0, "100000000000000000000"}, Case{0.05, 3, "0.050"}, Case{7.0, -1, "7"}})
    EXPECT_EQ(FormatFixed(c.v, c.decimals), c.text) << c.v << " F" << c.decimals;
}

TEST_F(InvariantTest, DateTextIsFixedAndParsesBack) {
  const DateTime t(2024, 3, 5, 7, 8, 9, 500);
  EXPECT_EQ(FormatDateTime(t), "2024-03-05 07:08:09");
  EXPECT_EQ(FormatShortDate(t), "2024-03-05");
  EXPECT_EQ(FormatDateTime(DateTime::MinValue()), "0001-01-01 00:00:00");
  // The text carries no fraction, so the 500 ms of t are gone after the round trip.
  EXPECT_EQ(ParseDateTime(FormatDateTime(t)), DateTime(2024, 3, 5, 7, 8, 9));

  struct Case {
    const char* text;
    std::optional<DateTime> value;
  };
  // Digits after the point are a fraction of a second, so ".25" is 250 ms, and the slash form puts
  // the month first.
  const Case cases[] = {
      {"2024-03-05 07:08:09", DateTime(2024, 3, 5, 7, 8, 9)},
      {"2024-03-05T07:08:09.25", DateTime(2024, 3, 5, 7, 8, 9, 250)},
      {"2024-03-05", DateTime(2024, 3, 5)},
      {" 2024-03-05 ", DateTime(2024, 3, 5)},
      {"03/05/2024 07:08:09", DateTime(2024, 3, 5, 7, 8, 9)},
      {"9999-12-31 23:59:59", DateTime(9999, 12, 31, 23, 59, 59)},
      {"2024-02-30", {}},
      {"2024-3-5", {}},
      {"2024-03-05 24:00:00", {}},
      {"2024-03-05 07:08", {}},
      {"2024-03-05X07:08:09", {}},
      {"2024-03-05 07:08:09.", {}},
      {"2024-03-05 07:08:09 PM", {}},
      {"", {}},
      {"0000-01-01", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDateTime(c.text), c.value) << "'" << c.text << "'";
}

}  // namespace
