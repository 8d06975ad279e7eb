#include "platform/numfmt.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// A finite non-negative value as decimal digits with the point after
// `intDigits` digits (may be <= 0 or beyond the digit string): value =
// 0.digits * 10^intDigits. Holds at most 15 significant digits.
struct Decimal {
    QByteArray digits;  // no leading zeros unless the value is zero ("")
    int intDigits = 0;  // position of the decimal point
};

Decimal toDecimal15(double value) {
    Decimal d;
    value = std::fabs(value);
    if (value == 0.0)
        return d;
    char buf[64];
    // d.ddddddddddddddde+XX, as printf's "%.14e" writes it, without its cost.
    const auto res = std::to_chars(buf, buf + sizeof buf - 1, value, std::chars_format::scientific, 14);
    *res.ptr = '\0';
    const char* p = buf;
    QByteArray digits;
    while (*p && *p != 'e') {
        if (*p >= '0' && *p <= '9')
            digits.append(*p);
        ++p;
    }
    const int exp = (*p == 'e') ? std::atoi(p + 1) : 0;
    while (digits.size() > 1 && digits.endsWith('0'))
        digits.chop(1);
    d.digits = digits;
    d.intDigits = exp + 1;
    return d;
}

// Rounds half away from zero keeping `decimals` digits after the point.
// Returns the digits as a string of integer part + `decimals` fraction digits
// (no point), at least decimals+1 long.
QByteArray roundFixed(const Decimal& d, int decimals) {
    // Total digits we keep: intDigits + decimals (counted from the first
    // significant digit).
    QByteArray all;
    const int keep = d.intDigits + decimals;
    if (d.digits.isEmpty() || keep < 0) {
        all = QByteArray(decimals + 1, '0');
        return all;
    }
    QByteArray kept = d.digits.left(keep);
    while (kept.size() < keep)
        kept.append('0');
    bool roundUp = keep < d.digits.size() && d.digits.at(keep) >= '5';
    if (roundUp) {
        int i = kept.size() - 1;
        while (i >= 0) {
            if (kept[i] == '9') {
                kept[i] = '0';
                --i;
            } else {
                kept[i] = char(kept[i] + 1);
                break;
            }
        }
        if (i < 0)
            kept.prepend('1');
    }
    // Pad to put zeros before the first significant digit when intDigits < 1.
    if (d.intDigits < 0 || kept.size() < decimals + 1) {
        const int need = decimals + 1 - kept.size();
        if (need > 0)
            kept.prepend(QByteArray(need, '0'));
    }
    // Strip leading zeros of the integer part but keep at least one.
    int lead = 0;
    while (kept.size() - lead > decimals + 1 && kept.at(lead) == '0')
        ++lead;
    return kept.mid(lead);
}

struct Section {
    QString prefix;   // literal text before the first placeholder
    QString suffix;   // literal text after the last placeholder
    int intZeros = 0;   // '0' before the point (minimum integer digits)
    int fracZeros = 0;  // '0' after the point (minimum fraction digits)
    int fracMax = 0;    // '0' + '#' after the point
    bool grouping = false;
    bool hasPlaceholder = false;
    bool scientific = false;
    bool expPlus = false;  // "E+" shows '+' for positive exponents
    int expDigits = 0;
};

// Splits the pattern into sections at ';' outside quotes.
QStringList splitSections(const QString& pattern) {
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            cur += c;
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
            cur += c;
        } else if (c == u';') {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

Section parseSection(const QString& s) {
    Section sec;
    bool afterPoint = false;
    bool seenPlaceholder = false;
    QString literal;  // literal text since the last placeholder
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == u'"' || c == u'\'') {
            const int end = s.indexOf(c, i + 1);
            const QString text = end < 0 ? s.mid(i + 1) : s.mid(i + 1, end - i - 1);
            literal += text;
            i = end < 0 ? s.size() : end;
            continue;
        }
        if (!sec.scientific && (c == u'E' || c == u'e') && i + 1 < s.size() &&
            (s.at(i + 1) == u'+' || s.at(i + 1) == u'-') && seenPlaceholder) {
            sec.scientific = true;
            sec.expPlus = s.at(i + 1) == u'+';
            i += 2;
            while (i < s.size() && s.at(i) == u'0') {
                ++sec.expDigits;
                ++i;
            }
            --i;
            continue;
        }
        if (!sec.scientific && (c == u'0' || c == u'#')) {
            if (!seenPlaceholder)
                sec.prefix = literal;
            literal.clear();
            seenPlaceholder = true;
            if (afterPoint) {
                ++sec.fracMax;
                if (c == u'0')
                    sec.fracZeros = sec.fracMax;
            } else if (c == u'0') {
                ++sec.intZeros;
            }
            continue;
        }
        if (!sec.scientific && c == u'.' && !afterPoint) {
            if (!seenPlaceholder) {
                sec.prefix = literal;
                literal.clear();
                seenPlaceholder = true;
            }
            afterPoint = true;
            continue;
        }
        if (!sec.scientific && c == u',') {
            if (!afterPoint)
                sec.grouping = true;
            continue;
        }
        literal += c;
    }
    if (seenPlaceholder)
        sec.suffix = literal;
    else
        sec.prefix = literal;
    sec.hasPlaceholder = seenPlaceholder;
    return sec;
}

QString groupThousands(const QString& intPart) {
    QString out;
    const int n = intPart.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += intPart.at(i);
    }
    return out;
}

QString formatFixed(const Section& sec, const Decimal& d, bool& isZero) {
    const QByteArray r = roundFixed(d, sec.fracMax);
    isZero = r.count('0') == r.size();
    QString intPart = QString::fromLatin1(r.left(r.size() - sec.fracMax));
    QString fracPart = QString::fromLatin1(r.right(sec.fracMax));
    // Integer digits: drop a lone "0" when the pattern asks for none.
    if (intPart == u"0" && sec.intZeros == 0)
        intPart.clear();
    while (intPart.size() < sec.intZeros)
        intPart.prepend(u'0');
    while (fracPart.size() > sec.fracZeros && fracPart.endsWith(u'0'))
        fracPart.chop(1);
    if (sec.grouping)
        intPart = groupThousands(intPart);
    QString out = intPart;
    if (!fracPart.isEmpty())
        out += u'.' + fracPart;
    return out;
}

QString formatScientific(const Section& sec, const Decimal& d, bool& isZero) {
    // Mantissa with intZeros (at least 1) integer digits.
    const int intDigits = std::max(1, sec.intZeros);
    Decimal m = d;
    int exp = 0;
    if (!d.digits.isEmpty()) {
        exp = d.intDigits - intDigits;
        m.intDigits = intDigits;
    }
    QByteArray r = roundFixed(m, sec.fracMax);
    if (r.size() - sec.fracMax > intDigits) {  // rounding carried a digit
        ++exp;
        m.intDigits = intDigits;
        Decimal again = m;
        again.digits = r.left(r.size() - 1);
        again.intDigits = intDigits;
        r = roundFixed(again, sec.fracMax);
    }
    isZero = r.count('0') == r.size();
    if (isZero)
        exp = 0;
    QString intPart = QString::fromLatin1(r.left(r.size() - sec.fracMax));
    QString fracPart = QString::fromLatin1(r.right(sec.fracMax));
    while (fracPart.size() > sec.fracZeros && fracPart.endsWith(u'0'))
        fracPart.chop(1);
    QString out = intPart;
    if (!fracPart.isEmpty())
        out += u'.' + fracPart;
    out += u'E';
    if (exp < 0)
        out += u'-';
    else if (sec.expPlus)
        out += u'+';
    QString e = QString::number(std::abs(exp));
    while (e.size() < sec.expDigits)
        e.prepend(u'0');
    return out + e;
}

// A pattern split into its sections and parsed, kept for the few patterns
// in use (listings format thousands of cells with two or three patterns).
struct ParsedPattern {
    QString pattern;
    QStringList sections;
    QList<Section> parsed;  // one per section
};

const ParsedPattern& parsedPattern(const QString& pattern) {
    constexpr int kSlots = 4;
    thread_local ParsedPattern cache[kSlots];
    thread_local bool filled[kSlots] = {};
    thread_local int next = 0;
    for (int i = 0; i < kSlots; ++i)
        if (filled[i] && cache[i].pattern == pattern)
            return cache[i];
    ParsedPattern& p = cache[next];
    filled[next] = true;
    next = (next + 1) % kSlots;
    p.pattern = pattern;
    p.sections = splitSections(pattern);
    p.parsed.clear();
    for (const QString& section : p.sections)
        p.parsed << parseSection(section);
    return p;
}

// "0", "0.0", "0.00", ...: the patterns of the number settings, shown in
// every list cell. Returns the number of decimals, or -1 for any other pattern.
int plainFixedDecimals(const QString& pattern) {
    const qsizetype n = pattern.size();
    if (n == 0 || pattern.at(0) != u'0')
        return -1;
    if (n == 1)
        return 0;
    if (n == 2 || pattern.at(1) != u'.')
        return -1;
    for (qsizetype i = 2; i < n; ++i)
        if (pattern.at(i) != u'0')
            return -1;
    return int(n - 2);
}

// The general path's result for a plain fixed pattern, without its
// allocations: 15 significant digits, rounded half away from zero to
// `decimals` places, never "-0". Writes at most kPlainFixedMax characters
// to `out` and gives their count, or -1 for the general path (no plain
// pattern, more than 30 decimals, or a value that is not finite or huge).
constexpr int kPlainFixedMax = 420;
int plainFixedChars(double value, int decimals, char* out) {
    if (decimals < 0 || decimals > 30 || !std::isfinite(value) || std::fabs(value) >= 1e300)
        return -1;
    // Whole numbers below 10^15 have 15 significant digits already: their
    // digits, then the zeros of the decimals (quantities and amounts mostly).
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        const auto res = std::to_chars(out, out + 24, static_cast<long long>(value == 0.0 ? 0.0 : value));
        int o = int(res.ptr - out);
        if (decimals > 0) {
            out[o++] = '.';
            for (int i = 0; i < decimals; ++i)
                out[o++] = '0';
        }
        return o;
    }
    char digits[32];
    int count = 0;
    int intDigits = 0;
    if (value != 0.0) {
        char buf[64];
        // d.ddddddddddddddde+XX, as printf's "%.14e" writes it, without printf.
        const auto res = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(value), std::chars_format::scientific, 14);
        *res.ptr = '\0';
        const char* p = buf;
        for (; *p && *p != 'e' && count < 20; ++p)
            if (*p >= '0' && *p <= '9')
                digits[count++] = *p;
        intDigits = (*p == 'e' ? std::atoi(p + 1) : 0) + 1;
        while (count > 1 && digits[count - 1] == '0')
            --count;
    }
    // The rounded number times 10^decimals as decimal digits, in a buffer with
    // room for a carry and for zeros in front.
    const int keep = intDigits + decimals;
    if (keep > 340)
        return -1;  // left to the general path
    char n[400];
    int len = 0;
    if (count > 0 && keep >= 0) {
        n[len++] = '0';  // room for a carry
        for (int i = 0; i < keep; ++i)
            n[len++] = i < count ? digits[i] : '0';
        if (keep < count && digits[keep] >= '5') {
            int i = len - 1;
            while (n[i] == '9')
                n[i--] = '0';
            ++n[i];
        }
    }
    while (len < decimals + 1) {  // at least one integer digit
        std::memmove(n + 1, n, size_t(len));
        n[0] = '0';
        ++len;
    }
    const int intLen = len - decimals;
    int first = 0;
    while (first < intLen - 1 && n[first] == '0')
        ++first;
    bool zero = true;
    for (int i = 0; i < len; ++i)
        if (n[i] != '0')
            zero = false;
    int o = 0;
    if (value < 0 && !zero)
        out[o++] = '-';
    for (int i = first; i < intLen; ++i)
        out[o++] = n[i];
    if (decimals > 0) {
        out[o++] = '.';
        for (int i = intLen; i < len; ++i)
            out[o++] = n[i];
    }
    return o;
}

QString formatPlainFixed(double value, int decimals) {
    char out[kPlainFixedMax];
    const int n = plainFixedChars(value, decimals, out);
    return n < 0 ? QString() : QString::fromLatin1(out, n);
}

}  // namespace

QString FormatFloat(const QString& pattern, double value) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (pattern.isEmpty())
        return FloatToText(value);
    if (const QString fast = formatPlainFixed(value, plainFixedDecimals(pattern)); !fast.isEmpty())
        return fast;
    const ParsedPattern& parsed = parsedPattern(pattern);
    const QStringList& sections = parsed.sections;
    const Decimal d = toDecimal15(value);
    const bool negative = value < 0;

    auto render = [&](const Section& sec, bool& isZero) {
        if (!sec.hasPlaceholder) {
            isZero = d.digits.isEmpty();
            return QString();
        }
        return sec.scientific ? formatScientific(sec, d, isZero) : formatFixed(sec, d, isZero);
    };

    const Section& first = parsed.parsed.at(0);
    Section sec = first;
    bool ownNegativeSection = false;
    if (negative && sections.size() > 1 && !sections.at(1).isEmpty()) {
        sec = parsed.parsed.at(1);
        ownNegativeSection = true;
    }
    bool isZero = false;
    QString body = render(sec, isZero);
    if (isZero) {
        // A value that rounds to zero is shown as zero, never "-0.00".
        if (sections.size() > 2 && !sections.at(2).isEmpty()) {
            const Section& zs = parsed.parsed.at(2);
            bool z = false;
            const Decimal zero;
            body = zs.hasPlaceholder ? (zs.scientific ? formatScientific(zs, zero, z)
                                                      : formatFixed(zs, zero, z))
                                     : QString();
            return zs.prefix + body + zs.suffix;
        }
        if (ownNegativeSection) {
            bool z = false;
            body = render(first, z);
            return first.prefix + body + first.suffix;
        }
        return sec.prefix + body + sec.suffix;
    }
    if (negative && !ownNegativeSection)
        return u'-' + sec.prefix + body + sec.suffix;
    return sec.prefix + body + sec.suffix;
}

QString FloatToText(double value) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    const Decimal d = toDecimal15(value);
    if (d.digits.isEmpty())
        return QStringLiteral("0");
    const QString sign = value < 0 ? QStringLiteral("-") : QString();
    const QString digits = QString::fromLatin1(d.digits);
    const int exp = d.intDigits - 1;
    if (d.intDigits <= 15 && exp >= -5) {
        QString out;
        if (d.intDigits <= 0) {
            out = QStringLiteral("0.") + QString(-d.intDigits, u'0') + digits;
        } else if (digits.size() <= d.intDigits) {
            out = digits + QString(d.intDigits - digits.size(), u'0');
        } else {
            out = digits.left(d.intDigits) + u'.' + digits.mid(d.intDigits);
        }
        return sign + out;
    }
    QString mant = digits.left(1);
    if (digits.size() > 1)
        mant += u'.' + digits.mid(1);
    return sign + mant + u'E' + QString::number(exp);
}

std::optional<double> ParseNumber(const QString& text) {
    // Plain numbers ("1234.5", "-0.25"), as listings read thousands of their
    // own cells, skip the pattern check: from_chars takes exactly the texts of
    // these characters that the pattern below takes.
    if (!text.isEmpty() && text.size() < 64) {
        char buf[64];
        qsizetype n = 0;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if ((u < u'0' || u > u'9') && u != u'.' && u != u'-') {
                n = -1;
                break;
            }
            buf[n++] = char(u);
        }
        if (n > 0) {
            double v = 0;
            const auto [ptr, ec] = std::from_chars(buf, buf + n, v);
            if (ec == std::errc() && ptr == buf + n && std::isfinite(v))
                return v;
        }
    }
    static const QRegularExpression re(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    const QString t = text.trimmed();
    if (t.isEmpty() || !re.match(t).hasMatch())
        return std::nullopt;
    // from_chars ignores the process locale and refuses a leading '+'.
    QByteArray latin = t.toLatin1();
    if (latin.startsWith('+'))
        latin.remove(0, 1);
    double v = 0;
    const char* first = latin.constData();
    const char* last = first + latin.size();
    const auto [ptr, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || ptr != last || !std::isfinite(v))
        return std::nullopt;
    return v;
}

double RoundTo(double value, int decimals) {
    if (!std::isfinite(value))
        return value;
    QString pattern = QStringLiteral("0");
    if (decimals > 0)
        pattern += u'.' + QString(decimals, u'0');
    const QString text = FormatFloat(pattern, value);
    return text.toDouble();
}

QString StoredNumberText(double v) {
    const double a = std::fabs(v);
    if (a >= 1e-4 && a < 1e14) {
        if (v == std::floor(v))
            return QString::number(static_cast<qlonglong>(v));
        char buf[40];  // fixed notation in this range, rounded like FloatToText
        const int n = std::snprintf(buf, sizeof buf, "%.15g", v);
        return QString::fromLatin1(buf, n);
    }
    return FloatToText(v);
}

NumberPattern::NumberPattern(const QString& pattern)
    : m_pattern(pattern), m_plainDecimals(plainFixedDecimals(pattern)) {}

QString NumberPattern::text(double value) const {
    return FormatFloat(m_pattern, value);
}

void NumberPattern::appendUtf8(double value, QByteArray& out) const {
    char buf[kPlainFixedMax];
    if (const int n = plainFixedChars(value, m_plainDecimals, buf); n >= 0) {
        out.append(buf, n);
        return;
    }
    out.append(FormatFloat(m_pattern, value).toUtf8());
}

std::optional<double> NumberPattern::shownValue(double value) const {
    char buf[kPlainFixedMax];
    if (const int n = plainFixedChars(value, m_plainDecimals, buf); n >= 0) {
        double v = 0;
        const auto [ptr, ec] = std::from_chars(buf, buf + n, v);
        if (ec == std::errc() && ptr == buf + n)
            return v;
    }
    QString t = FormatFloat(m_pattern, value);
    t.remove(QLatin1Char(','));
    if (t.trimmed().isEmpty())
        return 0.0;
    return ParseNumber(t);
}

}  // namespace platform
