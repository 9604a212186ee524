/*
 * Formats numbers and durations for display. Num2String chooses between whole numbers and suffixed
 * short forms, the Second2 functions assemble padded fields from D2, and the translated day and
 * hour words are cached in one static record.
 */
#include "core/format/util_format.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "core/format/util_extension.h"
#include "engine/app/app.h"
#include "engine/core/invariant.h"

namespace Ostrel {

namespace {

std::string WholeNumber(double num) {
  // Rounds half away from zero; -0.4 prints as 0, not -0.
  double r = std::round(num);
  // Rounding -0.4 yields negative zero, which compares equal to 0; the assignment drops its sign.
  if (r == 0) r = 0;
  return engine::FormatFixed(r, 0);
}

std::string UpToTwoDecimals(double num) {
  std::string s = engine::FormatFixed(num, 2);
  if (auto dot = s.find('.'); dot != std::string::npos) {
    std::size_t end = s.find_last_not_of('0');
    // "1.50" becomes "1.5"; for "2.00" the last non-zero character is the dot itself, so it goes
    // too, leaving "2".
    if (end == dot) --end;
    s.erase(end + 1);
  }
  if (s == "-0") s = "0";
  return s;
}

struct UnitWords {
  std::string day;
  std::string hour;
  bool resetRegistered = false;
};

UnitWords& Words() {
  static UnitWords words;
  if (!words.resetRegistered) {
    // Stays set when the hook clears the words, so the hook is added only once.
    words.resetRegistered = true;
    // A fresh game in the same process (tests) looks the words up again.
    engine::App::Get().AddResetHook([] {
      Words().day.clear();
      Words().hour.clear();
    });
  }
  return words;
}

}  // namespace

std::string UtilFormat::Num2String(double num) {
  if (std::isnan(num)) return "NaN";
  if (std::isinf(num)) return num > 0 ? "Infinity" : "-Infinity";
  // Negative numbers all end here and never get a suffix.
  if (num < 10000) return WholeNumber(num);
  static constexpr std::array<const char*, 5> kSuffixes{"K", "M", "B", "T", "AA"};
  const char* suffix = "";
  for (const char* s : kSuffixes) {
    // 12345 is divided once to 12.345 with "K". After "AA" the suffixes run out, so 1e18 prints as
    // "1000AA".
    if (num < 1000) break;
    num /= 1000;
    suffix = s;
  }
  // Cuts instead of rounding: 12.345 gives "12.34K", and 999999 stays "999.99K" rather than
  // reaching 1000K.
  num = std::floor(num * 100) / 100;
  return UpToTwoDecimals(num) + suffix;
}

std::string UtilFormat::D2(long long value) {
  char buf[32];
  if (value < 0) {
    // Negating as unsigned is defined even for the smallest long long; -5 prints as "-05".
    std::snprintf(buf, sizeof buf, "-%02llu", 0ULL - static_cast<unsigned long long>(value));
  } else {
    std::snprintf(buf, sizeof buf, "%02lld", value);
  }
  return buf;
}

std::string UtilFormat::Second2HMS(int seconds) {
  const long long s = seconds;
  // Hours are not wrapped at a day: 90061 gives "25:01:01".
  std::string out = D2(s / 3600);
  out += ':';
  out += D2((s / 60) % 60);
  out += ':';
  out += D2(s % 60);
  return out;
}

std::string UtilFormat::Second2MS(int seconds) {
  const long long s = seconds;
  // Whole hours are left out: 3700 gives "01:40".
  std::string out = D2((s / 60) % 60);
  out += ':';
  out += D2(s % 60);
  return out;
}

std::string UtilFormat::Second2DH(int seconds, const std::string& day, const std::string& hour) {
  const long long s = seconds;
  const long long days = s / 86400;
  // Hours left after whole days: 90000 is 25 hours, so 1 day and 1 hour.
  const long long hours = s / 3600 - days * 24;
  std::string out = D2(days);
  out += day;
  out += ' ';
  out += D2(hours);
  out += hour;
  return out;
}

std::string UtilFormat::Second2DH(int seconds) { return Second2DH(seconds, Day(), Hour()); }

const std::string& UtilFormat::Day() {
  auto& w = Words();
  // Empty means not looked up yet; a found word is kept until the reset hook clears it.
  if (w.day.empty()) w.day = UtilExtension::AsLocalization("天");
  return w.day;
}

const std::string& UtilFormat::Hour() {
  auto& w = Words();
  if (w.hour.empty()) w.hour = UtilExtension::AsLocalization("时");
  return w.hour;
}

}  // namespace Ostrel
