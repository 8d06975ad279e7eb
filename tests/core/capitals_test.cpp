/*
 * Checks AmountToChineseCapitals against a table of amounts and their expected capital-numeral
 * texts, with one parameterized test per case. The cases cover whole and fractional yuan and the
 * zeros inside and between the wan and yi sections. They also cover rounding of fractions of a fen
 * half away from zero, negative amounts with a 负 prefix, and amounts of ten trillion or more,
 * whose expected text is empty. PrintTo names each case by its amount, so gtest prints readable
 * parameter names.
 */
#include <gtest/gtest.h>

#include "core/capitals.h"

#include <cstdio>
#include <ostream>

using core::AmountToChineseCapitals;

namespace {

struct CapitalsCase {
    double amount;
    const char* expected;
};

// Stable test names: the amount, not the bytes of the case.
void PrintTo(const CapitalsCase& c, std::ostream* os) {
    // %.17g prints enough digits to tell any two doubles apart, so the case 0.1 + 0.2 is named
    // 0.30000000000000004 and not 0.3; 40 bytes hold the longest such text.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", c.amount);
    *os << buf;
}

class CapitalsExamples : public ::testing::TestWithParam<CapitalsCase> {};

TEST_P(CapitalsExamples, WritesTheAmount) {
    // Streaming the amount puts it in the failure message next to the two texts.
    EXPECT_EQ(AmountToChineseCapitals(GetParam().amount), QString::fromUtf8(GetParam().expected))
        << GetParam().amount;
}

// 9999999999999.99 is the largest amount written out; 9999999999999.999 rounds to 10000000000000
// and, like that amount, yields an empty text.
INSTANTIATE_TEST_SUITE_P(
    Capitals, CapitalsExamples,
    ::testing::Values(
        CapitalsCase{0, "零元"}, CapitalsCase{0.01, "壹分"}, CapitalsCase{0.1, "壹角整"},
        CapitalsCase{1, "壹元整"}, CapitalsCase{1.05, "壹元零伍分"},
        CapitalsCase{1.5, "壹元伍角整"}, CapitalsCase{10, "壹拾元整"},
        CapitalsCase{10.5, "壹拾元零伍角整"}, CapitalsCase{101, "壹佰零壹元整"},
        CapitalsCase{1010, "壹仟零壹拾元整"}, CapitalsCase{10001, "壹万零壹元整"},
        CapitalsCase{100000, "壹拾万元整"}, CapitalsCase{20000.01, "贰万元零壹分"},
        CapitalsCase{100000000, "壹亿元整"}, CapitalsCase{100010000, "壹亿零壹万元整"},
        CapitalsCase{110000000, "壹亿壹仟万元整"},
        CapitalsCase{12345678.9, "壹仟贰佰叁拾肆万伍仟陆佰柒拾捌元玖角整"},
        CapitalsCase{9999999999999.99,
                     "玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
        CapitalsCase{10000000000000, ""},
        // Binary fractions just under the typed amount.
        CapitalsCase{0.29, "贰角玖分"}, CapitalsCase{1.15, "壹元壹角伍分"},
        CapitalsCase{8.2, "捌元贰角整"}, CapitalsCase{0.57, "伍角柒分"},
        CapitalsCase{4.35, "肆元叁角伍分"}, CapitalsCase{0.1 + 0.2, "叁角整"},
        CapitalsCase{1234.56, "壹仟贰佰叁拾肆元伍角陆分"},
        // Fractions of a fen round to the fen, half away from zero.
        CapitalsCase{4.9995, "伍元整"}, CapitalsCase{4.994, "肆元玖角玖分"},
        CapitalsCase{0.004, "零元"}, CapitalsCase{0.005, "壹分"},
        CapitalsCase{9999999999999.999, ""},
        // Negative amounts.
        CapitalsCase{-1.05, "负壹元零伍分"}, CapitalsCase{-0.29, "负贰角玖分"},
        CapitalsCase{-0.001, "零元"}, CapitalsCase{-10000000000000, ""},
        // Zeros inside and across sections.
        CapitalsCase{100000001, "壹亿零壹元整"}, CapitalsCase{1000000.01, "壹佰万元零壹分"},
        CapitalsCase{100100, "壹拾万零壹佰元整"}, CapitalsCase{0.5, "伍角整"}));

}  // namespace
