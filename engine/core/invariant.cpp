/*
 * Converts numbers and dates to and from text through charconv and hand-written digit code, so the
 * locale has no say. The number parsers trim, drop one plus sign and then insist that the whole
 * text is consumed. Dates are read in two stages: fixed-width digits are checked for shape, then
 * DateTime::Make decides whether the fields form a real date and time.
 */
#include "engine/core/invariant.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace engine {
namespace {

std::string_view Trim(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// from_chars takes no leading '+'; strip one (but not "+-1").
std::string_view StripPlus(std::string_view s) {
  if (s.size() > 1 && s[0] == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
  return s;
}

template <class T>
std::optional<T> ParseFloating(std::string_view text) {
  text = StripPlus(Trim(text));
  if (text.empty()) return std::nullopt;
  T value{};
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Tested before the range error, so that trailing junk after an overflowing number is still
  // rejected.
  if (ptr != text.data() + text.size()) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    // Overflow saturates to infinity, underflow to zero, with the text's sign.
    const bool negative = text[0] == '-';
    // An exponent with a minus sign means a value too small.
    const bool tiny = text.find("e-") != std::string_view::npos || text.find("E-") != std::string_view::npos;
    // "1e-400" gives 0 and "1e400" gives infinity; the negated zero keeps the sign of "-1e-400".
    if (tiny) return negative ? -T(0) : T(0);
    return negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
  }
  if (ec != std::errc()) return std::nullopt;
  return value;
}

// Unlike the floating version, a value out of range is a failure: "2147483648" gives nullopt for a
// 32-bit int. "1.5" fails as well, because reading stops at the point.
template <class T>
std::optional<T> ParseInteger(std::string_view text) {
  text = StripPlus(Trim(text));
  if (text.empty()) return std::nullopt;
  T value{};
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

template <class T>
std::string ShortestText(T value) {
  char buf[64];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
  if (ec != std::errc()) return "nan";
  return std::string(buf, ptr);
}

void Append2(std::string& out, int v) {
  out.push_back(static_cast<char>('0' + v / 10 % 10));
  out.push_back(static_cast<char>('0' + v % 10));
}

// Splits into two pairs, so 2024 is written as 20 and 24, and year 33 as "0033".
void Append4(std::string& out, int v) {
  Append2(out, v / 100);
  Append2(out, v % 100);
}

// Reads exactly n digits at pos.
bool Digits(std::string_view s, size_t& pos, size_t n, int& out) {
  if (pos + n > s.size()) return false;
  int v = 0;
  for (size_t i = 0; i < n; ++i) {
    const char c = s[pos + i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  // The position and the output change only once all n digits have been accepted.
  pos += n;
  out = v;
  return true;
}

bool Expect(std::string_view s, size_t& pos, char c) {
  if (pos >= s.size() || s[pos] != c) return false;
  ++pos;
  return true;
}

// "HH:mm:ss[.f...]" from pos to the end.
bool ParseTime(std::string_view s, size_t pos, int& h, int& mi, int& sec, int& ms) {
  // Only the shape is checked here; an hour of 25 passes and is turned down later by
  // DateTime::Make.
  if (!Digits(s, pos, 2, h) || !Expect(s, pos, ':') || !Digits(s, pos, 2, mi) || !Expect(s, pos, ':') ||
      !Digits(s, pos, 2, sec))
    return false;
  ms = 0;
  if (pos < s.size() && s[pos] == '.') {
    ++pos;
    int scale = 100;
    size_t count = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
      // ".25" adds 200 and 50 for 250 ms. After three digits the scale is 0, so further digits are
      // accepted but add nothing.
      ms += (s[pos] - '0') * scale;
      scale /= 10;
      ++pos;
      ++count;
    }
    if (count == 0) return false;
  }
  return pos == s.size();
}

}  // namespace

std::string FormatDouble(double value) { return ShortestText(value); }
std::string FormatFloat(float value) { return ShortestText(value); }

std::string FormatFixed(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  // With 30 decimals the longest double, 309 digits before the point, still fits the 400-byte
  // buffer below.
  if (decimals > 30) decimals = 30;
  // Powers of ten are exact in a double only up to 10^22, and the midpoint test relies on an exact
  // power.
  if (std::isfinite(value) && decimals <= 22) {
    // An exact midpoint is the only case where round-half-even (what to_chars
    // does) and half-away differ; it shows as an exact product ending in .5.
    const double p = std::pow(10.0, decimals);
    const double t = value * p;
    // The fma yields the rounding error of the product, so zero proves t exact. The bound is 2^52,
    // from which doubles have no fractional part. For 2.125 with two decimals t is 212.5, which
    // goes to 213 and prints as "2.13".
    if (std::fma(value, p, -t) == 0 && std::fabs(t) < 4503599627370496.0 && std::fabs(t - std::trunc(t)) == 0.5) {
      const double away = std::trunc(t) + (t > 0 ? 1.0 : -1.0);
      std::string digits = ShortestText(static_cast<std::int64_t>(std::fabs(away)));
      // Pads so that a digit remains before the point: 0.125 with two decimals gives "13", then
      // "013", then "0.13".
      if (digits.size() <= static_cast<size_t>(decimals)) digits.insert(0, decimals + 1 - digits.size(), '0');
      if (decimals > 0) digits.insert(digits.size() - decimals, 1, '.');
      return (away < 0 ? "-" : "") + digits;
    }
  }
  char buf[400];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  if (ec != std::errc()) return FormatDouble(value);
  return std::string(buf, ptr);
}

std::optional<double> ParseDouble(std::string_view text) { return ParseFloating<double>(text); }
std::optional<float> ParseFloat(std::string_view text) { return ParseFloating<float>(text); }
std::optional<int> ParseInt(std::string_view text) { return ParseInteger<int>(text); }
std::optional<std::int64_t> ParseInt64(std::string_view text) { return ParseInteger<std::int64_t>(text); }

std::string FormatShortDate(DateTime v) {
  std::string out;
  out.reserve(10);
  Append4(out, v.Year());
  out.push_back('-');
  Append2(out, v.Month());
  out.push_back('-');
  Append2(out, v.Day());
  return out;
}

std::string FormatDateTime(DateTime v) {
  std::string out = FormatShortDate(v);
  out.push_back(' ');
  Append2(out, v.Hour());
  out.push_back(':');
  Append2(out, v.Minute());
  out.push_back(':');
  Append2(out, v.Second());
  return out;
}

std::optional<DateTime> ParseDateTime(std::string_view text) {
  const std::string_view s = Trim(text);
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, ms = 0;
  size_t pos = 0;
  // The position of the first separator selects the format, and the length test comes first so
  // that the index is valid.
  if (s.size() >= 10 && s[4] == '-') {
    if (!Digits(s, pos, 4, y) || !Expect(s, pos, '-') || !Digits(s, pos, 2, mo) || !Expect(s, pos, '-') ||
        !Digits(s, pos, 2, d))
      return std::nullopt;
    if (pos != s.size()) {
      if (s[pos] != ' ' && s[pos] != 'T') return std::nullopt;
      if (!ParseTime(s, pos + 1, h, mi, sec, ms)) return std::nullopt;
    }
  } else if (s.size() >= 10 && s[2] == '/') {
    if (!Digits(s, pos, 2, mo) || !Expect(s, pos, '/') || !Digits(s, pos, 2, d) || !Expect(s, pos, '/') ||
        !Digits(s, pos, 4, y))
      return std::nullopt;
    // The slash form accepts only a space before the time, while the dash form also takes a 'T'.
    if (pos != s.size()) {
      if (s[pos] != ' ' || !ParseTime(s, pos + 1, h, mi, sec, ms)) return std::nullopt;
    }
  } else {
    return std::nullopt;
  }
  // Impossible dates such as 2024-02-30 have the right shape and are rejected only here.
  return DateTime::Make(y, mo, d, h, mi, sec, ms);
}

}  // namespace engine
