#pragma once
// How the game writes numbers: rounding, decimal text, thousands separators and stopwatch times.

#include <string>

namespace app {

/// Rounds half away from zero.
double round(double x);
/// The decimal text of a number as the game writes it: up to 14 significant digits (%.14g).
std::string numberToText(double value);
/// Thousands separators: 1234567 → "1,234,567", -1234.5 → "-1,234.5"; other text unchanged.
std::string commas(const std::string& value);
std::string commas(double value);
/// Milliseconds as "mm:ss" with rounded seconds; hours are not shown.
std::string millisToString(double ms);

}  // namespace app
