/*
 * Turns numbers into display text, with digit grouping done on the text itself so that a sign,
 * fraction or exponent passes through unchanged.
 */
#include "app/number_format.h"

#include <cmath>
#include <cstdio>

namespace app {

double round(double x) {
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
    return x >= 0 ? std::floor(x + 0.5) : std::ceil(x - 0.5);
}

std::string numberToText(double value) {
    char buf[64];
    // Fourteen significant digits hide binary noise, so 0.1 + 0.2 prints as 0.3.
    std::snprintf(buf, sizeof buf, "%.14g", value);
    return buf;
}

std::string commas(const std::string& value) {
    std::size_t pos = 0;
    std::string sign;
    if (pos < value.size() && (value[pos] == '+' || value[pos] == '-')) sign = value.substr(pos++, 1);
    std::size_t digitsEnd = pos;
    while (digitsEnd < value.size() && value[digitsEnd] >= '0' && value[digitsEnd] <= '9') ++digitsEnd;
    std::string digits = value.substr(pos, digitsEnd - pos);
    const std::string rest = value.substr(digitsEnd);
    // The leading group keeps 1 to 3 digits; every later group of three gets a comma before it.
    std::string grouped;
    // Seven digits give (7 - 1) % 3 + 1 = 1, hence "1,234,567"; six give 3, hence "123,456".
    const std::size_t lead = digits.size() > 3 ? (digits.size() - 1) % 3 + 1 : digits.size();
    grouped.append(digits, 0, lead);
    for (std::size_t i = lead; i < digits.size(); i += 3) {
        grouped.push_back(',');
        grouped.append(digits, i, 3);
    }
    return sign + grouped + rest;
}

std::string commas(double value) {
    return commas(numberToText(value));
}

std::string millisToString(double ms) {
    // Rounding before the split lets seconds carry into minutes: 59500 ms becomes 60 s and prints
    // as "01:00".
    const long long s = static_cast<long long>(round(ms / 1000.0));
    const long long seconds = s % 60;
    const long long minutes = (s % 3600) / 60;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", minutes, seconds);
    return buf;
}

}  // namespace app
