#pragma once
#include <string>

// Numbers as the interface shows them, in the en-US manner: "," between groups of three digits,
// "." before decimals, "-" for negatives.
class NumberFormat {
public:
    // "{0:N0}": 12500 -> "12,500".
    static std::string N0(long long value);
    // "{0:N<decimals>}": 1609.344 with 1 -> "1,609.3". Halves round away from zero (0.25 -> "0.3").
    static std::string N(double value, int decimals);
    // The shortest text that reads back as the same float, whole numbers without a decimal part
    // (3 -> "3", 0.5 -> "0.5"): a float's default text.
    static std::string Default(float value);
};
