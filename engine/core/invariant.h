#pragma once
// Number and date text that never depends on the C/C++ locale: '.' as the
// decimal point, no group separators, one fixed date format. Used for every
// number or date kept as text (saves, preference keys, data files).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/datetime.h"

namespace engine {

// Shortest text that parses back to the same value ("0.1", "1e+20", "-0", "inf", "nan").
std::string FormatDouble(double value);
std::string FormatFloat(float value);
// Fixed decimals, midpoints rounded away from zero ("F2" of 2.125 is "2.13").
std::string FormatFixed(double value, int decimals);

// Whole text must be a number; surrounding spaces and a leading '+' are allowed.
std::optional<double> ParseDouble(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<int> ParseInt(std::string_view text);
std::optional<std::int64_t> ParseInt64(std::string_view text);

// "yyyy-MM-dd HH:mm:ss" (sub-seconds are dropped).
std::string FormatDateTime(DateTime value);
// "yyyy-MM-dd", the day part of daily keys.
std::string FormatShortDate(DateTime value);
// Reads "yyyy-MM-dd HH:mm:ss[.fff]", "yyyy-MM-ddTHH:mm:ss[.fff]", "yyyy-MM-dd",
// and "MM/dd/yyyy HH:mm:ss"; nullopt for anything else or an impossible date.
std::optional<DateTime> ParseDateTime(std::string_view text);

}  // namespace engine
