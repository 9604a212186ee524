#pragma once
// The short number form and the countdown texts every screen shows.
// All number text is culture-independent ('.' decimal point, no grouping),
// so a player's locale never changes what the game prints.
#include <string>

namespace Ostrel {

class UtilFormat {
 public:
  // Below 10000 (negatives included): the nearest whole number. From 10000
  // on: divided by 1000 up to five times while at least 1000 (K, M, B, T,
  // AA), truncated to two decimals, trailing zeros dropped.
  static std::string Num2String(double num);

  // hh:mm:ss, hours not wrapped at 24.
  static std::string Second2HMS(int seconds);
  // mm:ss, minutes within the hour.
  static std::string Second2MS(int seconds);
  // "<days><Day> <hours><Hour>", both with at least two digits.
  static std::string Second2DH(int seconds);
  // The same with explicit unit words (no lookup).
  static std::string Second2DH(int seconds, const std::string& day, const std::string& hour);

  // The localized unit words, looked up on first use and then kept for the
  // rest of the run (a later language change does not alter them).
  static const std::string& Day();
  static const std::string& Hour();

  // At least two digits, a minus sign in front of negative values.
  static std::string D2(long long value);
};

}  // namespace Ostrel
