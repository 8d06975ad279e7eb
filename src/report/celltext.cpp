#include "report/celltext.h"

#include "platform/messages.h"
#include "platform/numfmt.h"
#include "report/dataset.h"

namespace report {

QString UpperAscii(const QString& text) {
    QString s = text;
    for (QChar& c : s)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return s;
}

QString DatasetNameOfRef(const QString& text) {
    if (text.size() < 2 || (text[0] != u'@' && text[0] != u'#'))
        return {};
    QString name;
    for (int i = 1; i < text.size() && text[i] != u'.'; ++i)
        if (text[i] != u' ' && text[i] != u'\t')
            name += text[i];
    return UpperAscii(name);
}

QString FieldNameOfRef(const QString& text) {
    if (text.isEmpty() || (text[0] != u'@' && text[0] != u'#'))
        return {};
    const qsizetype dot = text.indexOf(u'.');
    if (dot < 0)
        return {};
    QString name;
    for (qsizetype i = dot + 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u' ' && c != u'\t' && c != u'.')
            name += c;
    }
    return name;
}

QString FieldCellText(const Dataset& dataset, int field, const QString& displayFormat) {
    const FieldKind kind = dataset.fieldKind(field);
    if ((kind == FieldKind::Number || kind == FieldKind::Text) && !displayFormat.isEmpty()) {
        if (dataset.isNull(field))
            return {};
        const QVariant v = dataset.value(field);
        std::optional<double> number;
        if (kind == FieldKind::Number) {
            bool ok = false;
            const double d = v.toDouble(&ok);
            if (ok)
                number = d;
        } else {
            number = platform::ParseNumber(v.toString());
        }
        if (number)
            return platform::FormatFloat(displayFormat, *number);
    }
    if (kind == FieldKind::Blob)
        return {};
    return dataset.displayText(field);
}

// ---------------------------------------------------------------------------
// Date, time and variables

namespace {

Clock& clockRef() {
    static Clock clock;
    return clock;
}

bool g_dateFormatsApplied = false;

}  // namespace

void SetReportClock(Clock clock) {
    clockRef() = std::move(clock);
}

QDateTime ReportNow() {
    return clockRef() ? clockRef()() : QDateTime::currentDateTime();
}

bool ReportDateFormatsApplied() {
    return g_dateFormatsApplied;
}

QString EvalBacktickCell(const QString& text, const QList<TVarTableItem>& variables) {
    QString result;
    if (!text.startsWith(u'`'))
        return result;
    g_dateFormatsApplied = true;
    const QString upper = UpperAscii(text);
    const QDateTime now = ReportNow();
    if (upper == u"`DATE")
        result = now.date().toString(QStringLiteral("yyyy-MM-dd"));
    else if (upper == u"`TIME")
        result = now.time().toString(QStringLiteral("HH:mm:ss"));
    else if (upper == u"`DATETIME")
        result = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QString name = upper.mid(1);
    for (const TVarTableItem& v : variables) {
        if (v.Name == name)
            return v.Value;
    }
    return result;
}

// ---------------------------------------------------------------------------
// Page numbers and sums

QString PageNumberText(const QString& text, int page, int pageCount) {
    const QString upper = UpperAscii(text);
    if (upper == u"`PAGENUM")
        return QStringLiteral("第 %1 页").arg(page);
    if (upper == u"`PAGENUM/")
        return QStringLiteral("第 %1/%2 页").arg(page).arg(pageCount);
    if (upper == u"`PAGENUM-")
        return QStringLiteral("第 %1-%2 页").arg(pageCount).arg(page);
    return text;
}

namespace {

struct SumMessages {
    QString error;
    QString zero;
};

const SumMessages& pageMessages() {
    static const SumMessages m{QStringLiteral("统计时发生错误，请检查`Sumpage()设置是否正确"),
                               QStringLiteral("模板文件中`Sumpage()括号内参数不应为零")};
    return m;
}

const SumMessages& allMessages() {
    static const SumMessages m{QStringLiteral("统计时发生错误，请检查`SumAll()设置是否正确"),
                               QStringLiteral("模板文件中`SumAll()括号内参数不应为零")};
    return m;
}

// A whole number as the classic integer reader takes it: leading blanks and
// digits only (signs are the term separators here).
std::optional<int> termNumber(const QString& term) {
    qsizetype i = 0;
    while (i < term.size() && term[i] == u' ')
        ++i;
    if (i == term.size())
        return std::nullopt;
    qint64 v = 0;
    for (; i < term.size(); ++i) {
        if (!term[i].isDigit() || term[i].unicode() > 0x7f)
            return std::nullopt;
        v = v * 10 + (term[i].unicode() - u'0');
        if (v > 1000000000)
            return std::nullopt;
    }
    return int(v);
}

// Evaluates the terms; nullopt when a term is faulty (its message shown).
std::optional<double> sumTerms(const QString& text, qsizetype prefixLength, const SumTable& sums,
                               const SumMessages& messages) {
    const qsizetype close = text.indexOf(u')');
    if (close < 0)
        return std::nullopt;
    const QString terms = text.mid(prefixLength, close - prefixLength);
    double result = 0;
    QChar op = u'+';
    qsizetype start = 0;
    for (qsizetype i = 0; i <= terms.size(); ++i) {
        if (i < terms.size() && terms[i] != u'+' && terms[i] != u'-')
            continue;
        const std::optional<int> k = termNumber(terms.mid(start, i - start));
        // Cell numbers past the last summed cell are as faulty as a non-number.
        if (!k || *k > kSumCells) {
            platform::showInfo(nullptr, messages.error);
            return 0.0;
        }
        if (*k == 0) {
            platform::showInfo(nullptr, messages.zero);
        } else {
            const double s = sums[*k - 1];
            result = op == u'+' ? result + s : result - s;
        }
        if (i < terms.size())
            op = terms[i];
        start = i + 1;
    }
    return result;
}

QString sumText(const QString& format, double value) {
    if (value == 0)
        return {};
    return format.isEmpty() ? platform::FloatToText(value) : platform::FormatFloat(format, value);
}

}  // namespace

QString EvalSumPage(const QString& format, const QString& text, const SumTable& pageSums) {
    const std::optional<double> r = sumTerms(text, 9, pageSums, pageMessages());
    if (!r) {
        platform::showInfo(nullptr, pageMessages().error);
        return {};
    }
    return sumText(format, *r).trimmed();
}

QString EvalSumAll(const QString& format, const QString& text, const SumTable& totalSums) {
    const std::optional<double> r = sumTerms(text, 8, totalSums, allMessages());
    if (!r) {
        platform::showInfo(nullptr, allMessages().error);
        return {};
    }
    return sumText(format, *r);
}

QString EvaluatePageCellText(const QString& text, const QString& format, int page, int pageCount,
                             const SumTable& pageSums, const SumTable& totalSums) {
    const QString upper = UpperAscii(text);
    if (upper.startsWith(u"`PAGENUM"))
        return PageNumberText(text, page, pageCount);
    if (upper.startsWith(u"`SUMPAGE("))
        return EvalSumPage(format, text, pageSums);
    if (upper.startsWith(u"`SUMALL("))
        return EvalSumAll(format, text, totalSums);
    return text;
}

}  // namespace report
