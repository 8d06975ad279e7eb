/*
 * Checks the number-text helpers against fixed tables: FormatFloat with display patterns,
 * FloatToText at 15 significant digits, ParseNumber on plain C-locale input, and RoundTo. A
 * randomized pass makes sure that plain fixed patterns give the same text as the same pattern led
 * by "#". GBK conversion is checked on Chinese, unmappable and truncated text. NumberPattern must
 * write, both as UTF-8 and as a QString, exactly what FormatFloat writes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/gbk.h"
#include "platform/numfmt.h"

#include <cctype>
#include <cstdio>
#include <limits>
#include <ostream>
#include <string>

using platform::FloatToText;
using platform::FormatFloat;
using platform::ParseNumber;

namespace {

// One row of the table: a pattern, a value and the exact text they must produce.
struct FormatCase {
    const char* pattern;
    double value;
    const char* expected;
};

// Stable test names: the pattern (letters and digits only) and the value.
void PrintTo(const FormatCase& c, std::ostream* os) {
    // Every character other than a letter, digit or point becomes 'x', so "#,##0.00" prints as
    // "xxxx0.00"; the value follows at 17 significant digits, so 2.675 shows as
    // 2.6749999999999998.
    std::string pattern;
    for (const char* p = c.pattern; *p; ++p)
        pattern += std::isalnum(static_cast<unsigned char>(*p)) || *p == '.' ? *p : 'x';
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", c.value);
    *os << pattern << '_' << buf;
}

class NumFmtFormatFloat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(NumFmtFormatFloat, MatchesExpectedText) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatFloat(QString::fromUtf8(c.pattern), c.value), QString::fromUtf8(c.expected))
        << c.pattern << " " << c.value;
}

// 2.675 is stored just below itself, yet reduced to 15 significant digits it becomes
// 2.67500000000000 and rounds half away to 2.68; 9.995 carries into "10.00". A value that rounds
// to zero takes the first section, so -0.001 shows "0.00", not "(0.00)".
INSTANTIATE_TEST_SUITE_P(
    NumFmt, NumFmtFormatFloat,
    ::testing::Values(
        // Half away from zero after reducing to 15 significant digits.
        FormatCase{"0.00", 2.675, "2.68"}, FormatCase{"0.00", 1.005, "1.01"},
        FormatCase{"0.00", 0.125, "0.13"}, FormatCase{"0", 2.5, "3"},
        FormatCase{"0.00", 5.555, "5.56"}, FormatCase{"0", 0.5, "1"},
        FormatCase{"0", -2.5, "-3"}, FormatCase{"0.00", -1.005, "-1.01"},
        FormatCase{"0.00", 0.1 + 0.2, "0.30"}, FormatCase{"0", 1.5, "2"},
        FormatCase{"0.000", 1.0005, "1.001"}, FormatCase{"0.00", 9.995, "10.00"},
        FormatCase{"0.00", 999.995, "1000.00"},
        // Never a minus sign on zero.
        FormatCase{"0.00", -0.001, "0.00"}, FormatCase{"0.00", -0.0, "0.00"},
        FormatCase{"0", -0.4, "0"},
        // Grouping, with the comma placed anywhere before the point.
        FormatCase{"#,##0.00", 1234567.891, "1,234,567.89"},
        FormatCase{"0,.00", 1234567.891, "1,234,567.89"},
        FormatCase{"#,##0.00", -1234.5, "-1,234.50"}, FormatCase{"#,##0.00", 0, "0.00"},
        FormatCase{"#,##0.00", 999.999, "1,000.00"}, FormatCase{"0,.00", 12.3, "12.30"},
        // Fixed decimals of other widths and optional digits.
        FormatCase{"0.", 12.6, "13"}, FormatCase{"0.0000", 3.14159265, "3.1416"},
        FormatCase{"0.####", 2.5, "2.5"}, FormatCase{"0.##", 2, "2"},
        FormatCase{"#.##", 0.5, ".5"}, FormatCase{"0.0#", 1.256, "1.26"},
        FormatCase{"000", 7, "007"}, FormatCase{"0", 123456789012.4, "123456789012"},
        // Literals and sections.
        FormatCase{"0.00元", 3.2, "3.20元"}, FormatCase{"'$'0.00", 3.2, "$3.20"},
        FormatCase{"0.00;(0.00)", -3.2, "(3.20)"}, FormatCase{"0.00;(0.00);'零'", 0, "零"},
        FormatCase{"0.00;(0.00)", -0.001, "0.00"},
        // Scientific.
        FormatCase{"0.00E+00", 12345, "1.23E+04"}, FormatCase{"0.0E-0", 0.00012, "1.2E-4"}));

struct TextCase {
    double value;
    const char* expected;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", c.value);
    *os << buf;
}

class NumFmtFloatToText : public ::testing::TestWithParam<TextCase> {};

TEST_P(NumFmtFloatToText, FifteenSignificantDigits) {
    EXPECT_EQ(FloatToText(GetParam().value), QString::fromUtf8(GetParam().expected));
}

// Fifteen significant digits decide the text: 1/3 becomes 0.333333333333333 and 1234567890123456
// rounds to 1.23456789012346E15, while 123456789012345 still fits in plain digits; 0.00001 stays
// plain but 0.000001 turns into 1E-6.
INSTANTIATE_TEST_SUITE_P(NumFmt, NumFmtFloatToText,
                         ::testing::Values(TextCase{0.1 + 0.2, "0.3"}, TextCase{60.5, "60.5"},
                                           TextCase{1e15, "1E15"}, TextCase{0, "0"},
                                           TextCase{-0.0, "0"}, TextCase{-12.25, "-12.25"},
                                           TextCase{100, "100"}, TextCase{1.0 / 3, "0.333333333333333"},
                                           TextCase{123456789012345, "123456789012345"},
                                           TextCase{1234567890123456, "1.23456789012346E15"},
                                           TextCase{0.00001, "0.00001"}, TextCase{0.000001, "1E-6"},
                                           TextCase{-1.5e-7, "-1.5E-7"}, TextCase{2.675, "2.675"}));

// Leading and trailing whitespace, a sign, a bare leading or trailing point, and an exponent are
// all accepted.
TEST(NumFmtParseNumber, AcceptsPlainCLocaleNumbers) {
    const std::pair<const char*, double> good[] = {
        {"0", 0},       {"12", 12},         {" 12.5 ", 12.5}, {"-3", -3},   {"+4.25", 4.25},
        {".5", 0.5},    {"5.", 5},          {"1e3", 1000},    {"-0", 0},    {"\t7\n", 7},
        {"0.1", 0.1},   {"1234567.89", 1234567.89}};
    for (const auto& [text, value] : good) {
        const auto parsed = ParseNumber(QString::fromUtf8(text));
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_DOUBLE_EQ(*parsed, value) << text;
    }
}

// Refused: empty or blank text, grouping or decimal commas, letters before or after the digits,
// inf and nan spellings, 1e400 beyond double range, hex, full-width digits and a unit suffix.
TEST(NumFmtParseNumber, RefusesEverythingElse) {
    const char* bad[] = {"",    "  ",   "abc",  "1,234", "1,5",  "12a",  "a12",  "1.2.3", "--1",
                         "+-1", "inf",  "nan",  "1e400", "0x10", "1 000", "１２", "e5",   ".",
                         "-",   "1e",   "NaN",  "Infinity", "12元"};
    for (const char* text : bad)
        EXPECT_FALSE(ParseNumber(QString::fromUtf8(text)).has_value()) << text;
}

// RoundTo gives the same result as the display: 2.675 to 2 places is 2.68, not the 2.67 its stored
// value would give by plain rounding.
TEST(NumFmtRoundTo, RoundsLikeTheDisplay) {
    EXPECT_DOUBLE_EQ(platform::RoundTo(2.675, 2), 2.68);
    EXPECT_DOUBLE_EQ(platform::RoundTo(-1.005, 2), -1.01);
    EXPECT_DOUBLE_EQ(platform::RoundTo(2.5, 0), 3);
}

// "0", "0.00" and the like take a short way; "#0", "#0.00" the general one,
// which shows the same. Both must agree on every value.
TEST(NumFmtFormatFloat, PlainFixedPatternsShowWhatTheGeneralPathShows) {
    std::vector<double> values = {0.0,    -0.0,    0.5,     -0.5,   0.005, -0.005, 0.0049999, 1.005, 2.675, 5.555,
                                  0.125,  2.5,     99.995,  999.5,  9.9999, -9.9995, 1e-9, 123456789.125,
                                  1e14,   9.999999999999999e14, 1e15, 4e17, -3e20, 0.1 + 0.2, 1.0 / 3.0};
    // A fixed seed keeps the 20000 random values the same on every run; the scale spreads them
    // from about 1e-8 to 1e16.
    std::mt19937_64 gen(17);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> scale(-8, 16);
    for (int i = 0; i < 20000; ++i)
        values.push_back(unit(gen) * std::pow(10.0, scale(gen)));
    for (int i = 0; i < 2000; ++i)  // halves at the last decimal place
        values.push_back((std::floor(unit(gen) * 1e6) + 0.5) / 1000.0);
    for (const char* plain : {"0", "0.0", "0.00", "0.000", "0.0000", "0.000000"}) {
        const QString p = QString::fromLatin1(plain);
        // The general form is the same pattern led by "#", so "0.00" is compared with "#0.00".
        const QString general = QStringLiteral("#") + p;
        // ASSERT ends the test at the first mismatch instead of reporting thousands of them.
        for (double v : values)
            ASSERT_EQ(FormatFloat(p, v), FormatFloat(general, v)) << plain << " " << v;
    }
}

TEST(Gbk, RoundTripsChineseAndUsesCodePage936Bytes) {
    const QString text = QString::fromUtf8("电缆 O'Brien 报价单");
    const QByteArray bytes = platform::ToGbk(text);
    // The first four bytes are compared with fixed code page 936 bytes, and decoding must give
    // back the whole text; plain ASCII maps to itself.
    EXPECT_EQ(bytes.left(4), QByteArray::fromHex("b5e7c0c2"));
    EXPECT_EQ(platform::FromGbk(bytes), text);
    EXPECT_EQ(platform::ToGbk(QStringLiteral("abc")), QByteArray("abc"));
}

TEST(Gbk, UnmappableAndTruncatedTextIsMarkedNotLost) {
    // An emoji has no code page 936 form and becomes '?', with its neighbours kept.
    EXPECT_EQ(platform::ToGbk(QString::fromUtf8("a😀b")), QByteArray("a?b"));
    // A character cut in half at the end of a file still shows.
    const QString cut = platform::FromGbk(QByteArray::fromHex("61b5e7b5"));
    // The whole characters decode normally and the incomplete end becomes a single U+FFFD.
    EXPECT_EQ(cut, QString::fromUtf8("a电") + QChar(QChar::ReplacementCharacter));
}

}  // namespace

// A column's pattern writes the same texts as FormatFloat, as UTF-8 and as
// the value they read back as, for whole and broken numbers alike.
TEST(NumFmtNumberPattern, AgreesWithFormatFloat) {
    // The values include negative zero, halfway cases, a tiny value, and 1e15 at the edge of 15
    // significant digits.
    const double values[] = {0.0, -0.0, 2000.0, -3.0, 999999999999999.0, 1e15, 2.675, 1.005, -0.004, 640.87, 1e-7};
    for (const char* pattern : {"0", "0.00", "0.000", "#,##0.00"}) {
        // Built once per pattern and reused for every value.
        const platform::NumberPattern p{QString::fromLatin1(pattern)};
        for (double v : values) {
            const QString text = platform::FormatFloat(QString::fromLatin1(pattern), v);
            QByteArray utf8;
            // appendUtf8 adds to a buffer that starts empty for each value, so it holds this
            // value's text alone.
            p.appendUtf8(v, utf8);
            EXPECT_EQ(QString::fromUtf8(utf8), text) << pattern << " " << v;
            EXPECT_EQ(p.text(v), text);
            // shownValue is the number the text reads back as, with commas removed: 2.675 under
            // "0.00" gives 2.68 and 1e-7 gives 0; value_or(-1) makes an empty result fail the
            // comparison.
            EXPECT_EQ(p.shownValue(v).value_or(-1), QString(text).remove(',').toDouble()) << pattern << " " << v;
        }
    }
}
