#include "core/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

std::string Group(std::string_view digits) {
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

}  // namespace

std::string NumberFormat::N0(long long value) {
    // Work on the magnitude as unsigned so the most negative value has a text too.
    const bool negative = value < 0;
    const unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    return (negative ? "-" : "") + Group(std::to_string(magnitude));
}

std::string NumberFormat::N(double value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-∞" : "∞";
    if (decimals < 0) decimals = 0;
    if (decimals > 15) decimals = 15;
    double scaled = std::fabs(value) * std::pow(10.0, decimals);
    // printf rounds an exact half to even; the interface rounds it away from zero.
    double rounded = std::floor(scaled);
    if (scaled - rounded >= 0.5) rounded += 1.0;
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.0f", rounded);
    std::string digits = buffer;
    if (static_cast<int>(digits.size()) <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
    const std::string whole = digits.substr(0, digits.size() - decimals);
    const std::string fraction = digits.substr(digits.size() - decimals);
    const bool negative = value < 0 && rounded != 0.0;
    std::string out = (negative ? "-" : "") + Group(whole);
    if (decimals > 0) out += "." + fraction;
    return out;
}

std::string NumberFormat::Default(float value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return std::to_string(value);
    std::string out(buffer, end);
    // The exponent is written "E+20", as interface texts have always shown it.
    for (char& c : out)
        if (c == 'e') c = 'E';
    return out;
}
