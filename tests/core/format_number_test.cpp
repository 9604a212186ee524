#include <gtest/gtest.h>

#include <locale>

#include <clocale>
#include <cmath>
#include <string>

#include "core/format/util_extension.h"
#include "core/format/util_format.h"

namespace Ostrel {
namespace {

struct NumCase {
  double value;
  const char* text;
};

TEST(FormatNumber, Num2StringTable) {
  const NumCase cases[] = {
      {0, "0"},
      {1000, "1000"},  // the suffix starts at 10000, not 1000
      {9999, "9999"},
      {9999.4, "9999"},
      {9999.5, "10000"},  // rounded, but still below the suffix threshold
      {2.5, "3"},         // a half goes away from zero
      {-2.5, "-3"},
      {-0.4, "0"},
      {-20000, "-20000"},  // negatives never get a suffix
      {-1e20, "-100000000000000000000"},
      {10000, "10K"},
      {12345, "12.34K"},  // truncated, not rounded
      {12999, "12.99K"},
      {10500, "10.5K"},
      {999999, "999.99K"},
      {1e6, "1M"},
      {1234567, "1.23M"},
      {1e9, "1B"},
      {1e12, "1T"},
      {2.5e15, "2.5AA"},
      {1e18, "1000AA"},
      {1e20, "100000AA"},  // five divisions at most
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UtilFormat::Num2String(c.value), c.text) << "value " << c.value;
  }
}

TEST(FormatNumber, NonFiniteValuesDoNotCrash) {
  EXPECT_EQ(UtilFormat::Num2String(std::nan("")), "NaN");
  EXPECT_EQ(UtilFormat::Num2String(INFINITY), "Infinity");
  EXPECT_EQ(UtilFormat::Num2String(-INFINITY), "-Infinity");
}

TEST(FormatNumber, WrappersWidenToDouble) {
  EXPECT_EQ(UtilExtension::int2String(123456), "123.45K");
  EXPECT_EQ(UtilExtension::int2String(-2147483647 - 1), "-2147483648");
  EXPECT_EQ(UtilExtension::float2String(12345.0f), "12.34K");
  EXPECT_EQ(UtilExtension::double2String(1234567.0), "1.23M");
}

// A decimal-comma locale must not leak into what the game prints.
// A C++ locale with a decimal comma, built here so the test needs no installed locale.
struct CommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

TEST(FormatNumber, IgnoresTheProcessLocale) {
  // The C++ global locale always; the C locale too where a comma locale is installed.
  const std::locale previousCpp = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
  const char* previous = std::setlocale(LC_ALL, nullptr);
  const std::string saved = previous ? previous : "C";
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) std::setlocale(LC_ALL, "fr_FR.UTF-8");
  EXPECT_EQ(UtilFormat::Num2String(12345), "12.34K");
  EXPECT_EQ(UtilFormat::Num2String(2.5e15), "2.5AA");
  std::setlocale(LC_ALL, saved.c_str());
  std::locale::global(previousCpp);
}

struct CountdownCase {
  int seconds;
  const char* hms;
  const char* ms;
  const char* dh;
};

TEST(FormatNumber, CountdownTable) {
  const CountdownCase cases[] = {
      {0, "00:00:00", "00:00", "00d 00h"},           {59, "00:00:59", "00:59", "00d 00h"},
      {3599, "00:59:59", "59:59", "00d 00h"},  // hours are truncated
      {3600, "01:00:00", "00:00", "00d 01h"},  // whole hours drop out of mm:ss
      {3725, "01:02:05", "02:05", "00d 01h"},        {86400 + 3600 + 60, "25:01:00", "01:00", "01d 01h"},
      {100 * 3600, "100:00:00", "00:00", "04d 04h"},  // not wrapped at 24
      {-5, "00:00:-05", "00:-05", "00d 00h"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UtilFormat::Second2HMS(c.seconds), c.hms) << c.seconds;
    EXPECT_EQ(UtilFormat::Second2MS(c.seconds), c.ms) << c.seconds;
    EXPECT_EQ(UtilFormat::Second2DH(c.seconds, "d", "h"), c.dh) << c.seconds;
  }
}

TEST(FormatNumber, CountdownExtremesDoNotOverflow) {
  EXPECT_EQ(UtilFormat::Second2HMS(2147483647), "596523:14:07");
  EXPECT_EQ(UtilFormat::Second2HMS(-2147483647 - 1), "-596523:-14:-08");
}

}  // namespace
}  // namespace Ostrel
