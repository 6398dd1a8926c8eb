/*
 * Checks number texts: N0 groups whole numbers by thousands, N does the same with a fixed count of
 * decimals, and Default writes a float without needless digits. N0 runs from a table, one test per
 * row.
 */
#include <gtest/gtest.h>

#include "core/NumberFormat.h"

namespace {

struct N0Case {
    long long value;
    const char* text;
};

class NumberFormatN0 : public ::testing::TestWithParam<N0Case> {};

TEST_P(NumberFormatN0, GroupsThousands) {
    EXPECT_EQ(NumberFormat::N0(GetParam().value), GetParam().text);
}

// 999 and 1000 sit on either side of the first comma. The last two rows are the limits of a 32-bit
// int; the magnitude of the lower one does not fit that type.
INSTANTIATE_TEST_SUITE_P(Table, NumberFormatN0,
                         ::testing::Values(N0Case{0, "0"}, N0Case{999, "999"}, N0Case{1000, "1,000"},
                                           N0Case{1500, "1,500"}, N0Case{12500, "12,500"},
                                           N0Case{1234567, "1,234,567"}, N0Case{-1500, "-1,500"},
                                           N0Case{2147483647, "2,147,483,647"},
                                           N0Case{-2147483648LL, "-2,147,483,648"}));

TEST(NumberFormat, DecimalsAndDefaultText) {
    EXPECT_EQ(NumberFormat::N(1.609344, 1), "1.6");
    EXPECT_EQ(NumberFormat::N(0.9, 1), "0.9");
    EXPECT_EQ(NumberFormat::N(0.0, 1), "0.0");
    EXPECT_EQ(NumberFormat::N(12345.67, 1), "12,345.7");
    // 0.25 is exact in binary, so this is a true half and shows the rounding rule itself.
    EXPECT_EQ(NumberFormat::N(0.25, 1), "0.3");   // halves away from zero
    EXPECT_EQ(NumberFormat::N(-0.04, 1), "0.0");  // no "-0.0"
    EXPECT_EQ(NumberFormat::Default(3.0f), "3");
    EXPECT_EQ(NumberFormat::Default(0.5f), "0.5");
    EXPECT_EQ(NumberFormat::Default(0.1f), "0.1");
}

}  // namespace
