#pragma once
// The one place numbers become text and text becomes numbers, so every window
// rounds, shows and refuses numbers alike.
#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// Pattern formatting in the classic "0.00" / "#,##0.00" / "0,.00" style:
// '0' digit or zero, '#' digit or nothing, '.' the decimal point, ',' anywhere
// before the point switches on thousands grouping, "E+"/"E-" scientific, quoted
// text and other characters copied, up to three ';' sections
// (positive;negative;zero). The value is first reduced to 15 significant digits,
// then rounded half away from zero, so 2.675 -> "2.68" and 1.005 -> "1.01".
// A value that rounds to zero never shows a minus sign.
QString FormatFloat(const QString& pattern, double value);

// A stored double as text with 15 significant digits and no trailing zeros:
// 0.1+0.2 -> "0.3", 60.5 -> "60.5", 1e15 -> "1E15", 0.000001 -> "1E-6".
QString FloatToText(double value);
// The same text by a shorter way for the common range; what grids show for a
// stored REAL (whole columns of them).
QString StoredNumberText(double value);

// Typed numbers: C locale, '.' decimal point, no group separators, an optional
// sign and exponent, surrounding blanks ignored, finite values only.
// Anything else (empty text included) is refused, never read as 0.
std::optional<double> ParseNumber(const QString& text);

// Rounds half away from zero to `decimals` places after reducing to 15
// significant digits (the same rounding FormatFloat shows).
double RoundTo(double value, int decimals);

// One pattern for a whole column of numbers: the same texts as FormatFloat,
// with the pattern looked at once and, for plain fixed patterns ("0.00"), no
// string made on the way to UTF-8 or to the value a text reads back as.
class NumberPattern {
public:
    explicit NumberPattern(const QString& pattern = QString());
    const QString& pattern() const { return m_pattern; }
    QString text(double value) const;
    void appendUtf8(double value, QByteArray& out) const;
    // What the text reads back as once ',' are dropped: 0 for a blank text,
    // nullopt for one that is no number.
    std::optional<double> shownValue(double value) const;

private:
    QString m_pattern;
    int m_plainDecimals;
};

}  // namespace platform
