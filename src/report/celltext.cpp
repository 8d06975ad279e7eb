/*
 * Turns report template cell texts into page cell texts. FillCell copies a template cell's look
 * onto a page cell and resolves its text. "@" and "#" references read a field of a named dataset
 * or of the detail dataset, and backtick dates and variables are evaluated at once. Page numbers
 * and sums are left as written for EvaluatePageCellText, which runs once the page number, page
 * count and sum tables are known. MergeTable pairs template cells with their page cells so the
 * page cells of one merged block are joined. The report clock and the date-format flag are
 * file-wide state shared by every call.
 */
#include "report/celltext.h"

#include "platform/messages.h"
#include "platform/numfmt.h"
#include "report/dataset.h"
#include "report/reportline.h"

#include <QImage>

namespace report {

// Only the letters a to z change, so non-ASCII letters stay as they are: "`date" becomes "`DATE".
QString UpperAscii(const QString& text) {
    QString s = text;
    for (QChar& c : s)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return s;
}

// Takes the name between the leading "@" or "#" and the first dot, drops blanks and tabs, and
// upper-cases it: "@ orders .Amount" gives "ORDERS". Texts shorter than two characters give an
// empty name.
QString DatasetNameOfRef(const QString& text) {
    if (text.size() < 2 || (text[0] != u'@' && text[0] != u'#'))
        return {};
    QString name;
    for (int i = 1; i < text.size() && text[i] != u'.'; ++i)
        if (text[i] != u' ' && text[i] != u'\t')
            name += text[i];
    return UpperAscii(name);
}

// Keeps the letter case but drops blanks, tabs and any further dots after the first dot:
// "#Orders.Amount" gives "Amount" and "@A.b.c" gives "bc". A text without a dot gives an empty
// name.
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
    // Binary fields never show as text; fillFromField turns them into pictures.
    if (kind == FieldKind::Blob)
        return {};
    return dataset.displayText(field);
}

// ---------------------------------------------------------------------------
// Date, time and variables

namespace {

// A function-local static, so the clock exists before any caller sets it. An empty clock means the
// system time.
Clock& clockRef() {
    static Clock clock;
    return clock;
}

// Set by every EvalBacktickCell call on a backtick text, including calls that name a variable
// rather than a date. Nothing in this file resets it.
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
    // Variables are matched against the upper-cased name without its backtick, by exact
    // comparison, so only variables stored in upper case match. A match overrides `DATE, `TIME and
    // `DATETIME. Without a match, the result is the date text or empty.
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
    // The whole text must match. "`PageNum/" on page 3 of 7 gives "第 3/7 页", while any text with
    // extra characters is returned unchanged.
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
    // Leading blanks are skipped but trailing ones are not, so " 1" gives 1 while "1 " fails. An
    // empty or blank-only term also fails.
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
        // The cap keeps v well inside int; any value that large is past kSumCells and is refused
        // by the caller.
        if (v > 1000000000)
            return std::nullopt;
    }
    return int(v);
}

// Evaluates the terms; nullopt when a term is faulty (its message shown).
std::optional<double> sumTerms(const QString& text, qsizetype prefixLength, const SumTable& sums,
                               const SumMessages& messages) {
    // The first ")" anywhere in the text ends the terms. prefixLength skips "`SUMPAGE(" (9
    // characters) or "`SUMALL(" (8).
    const qsizetype close = text.indexOf(u')');
    if (close < 0)
        return std::nullopt;
    const QString terms = text.mid(prefixLength, close - prefixLength);
    double result = 0;
    QChar op = u'+';
    qsizetype start = 0;
    // Runs one step past the end so that the last term is read when i reaches terms.size(). Each
    // "+" or "-" ends a term and sets the sign of the next one: "1+3-2" adds sums[0] and sums[2]
    // and subtracts sums[1].
    for (qsizetype i = 0; i <= terms.size(); ++i) {
        if (i < terms.size() && terms[i] != u'+' && terms[i] != u'-')
            continue;
        const std::optional<int> k = termNumber(terms.mid(start, i - start));
        // Cell numbers past the last summed cell are as faulty as a non-number.
        if (!k || *k > kSumCells) {
            platform::showInfo(nullptr, messages.error);
            // A faulty term returns 0 rather than nullopt, so the caller shows no second message
            // and sumText leaves the cell empty.
            return 0.0;
        }
        if (*k == 0) {
            // A zero term is reported but adds nothing, and the terms after it are still summed.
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
    // A total of exactly zero leaves the cell empty instead of showing 0.
    if (value == 0)
        return {};
    return format.isEmpty() ? platform::FloatToText(value) : platform::FormatFloat(format, value);
}

}  // namespace

QString EvalSumPage(const QString& format, const QString& text, const SumTable& pageSums) {
    // nullopt comes only from a text with no closing parenthesis.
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
    // Texts are matched by their prefix, ignoring ASCII letter case. Texts of no known kind pass
    // through unchanged.
    const QString upper = UpperAscii(text);
    if (upper.startsWith(u"`PAGENUM"))
        return PageNumberText(text, page, pageCount);
    if (upper.startsWith(u"`SUMPAGE("))
        return EvalSumPage(format, text, pageSums);
    if (upper.startsWith(u"`SUMALL("))
        return EvalSumAll(format, text, totalSums);
    return text;
}

// ---------------------------------------------------------------------------
// Filling page cells

TReportCell* MergeTable::PageCellOf(const TReportCell* templateCell) const {
    return m_pairs.value(templateCell, nullptr);
}

// Keeps the two maps inverse to each other: pairing a template cell again first removes the
// reverse entry of its old page cell.
void MergeTable::Add(const TReportCell* templateCell, TReportCell* pageCell) {
    if (TReportCell* old = m_pairs.value(templateCell, nullptr))
        m_keyOfPageCell.remove(old);
    m_pairs.insert(templateCell, pageCell);
    m_keyOfPageCell.insert(pageCell, templateCell);
}

// Drops every pair whose page cell belongs to this line, so PageCellOf never returns one of the
// line's cells afterwards.
void MergeTable::ForgetLine(const TReportLine& line) {
    if (m_pairs.isEmpty())
        return;
    for (int i = 0; i < line.CellCount(); ++i) {
        const TReportCell* cell = line.Cell(i);
        const auto it = m_keyOfPageCell.find(cell);
        if (it == m_keyOfPageCell.end())
            continue;
        m_pairs.remove(it.value());
        m_keyOfPageCell.erase(it);
    }
}

void MergeTable::Clear() {
    m_pairs.clear();
    m_keyOfPageCell.clear();
}

namespace {

// Sets the text (or picture) of a page cell from a field at the current record.
void fillFromField(TReportCell* pageCell, const Dataset& dataset, int field) {
    // A null field, or bytes QImage cannot read, leave in place the picture FillCell copied from
    // the template.
    if (dataset.fieldKind(field) == FieldKind::Blob) {
        if (dataset.isNull(field))
            return;
        const QImage picture = QImage::fromData(dataset.value(field).toByteArray());
        // Bytes that are no picture leave the cell empty rather than failing the report.
        if (!picture.isNull()) {
            pageCell->SetPicture(picture);
            pageCell->SetHasPicture(true);
        }
        return;
    }
    // Uses the display format that FillCell copied from the template just before.
    pageCell->SetTextRaw(FieldCellText(dataset, field, pageCell->DisplayFormat()));
}

}  // namespace

void FillCell(TReportCell* pageCell, const TReportCell* templateCell, Dataset* detailDataset, bool blank,
              const FillContext& context) {
    // Look and layout; rectangles and heights are computed afresh below.
    CellRecord rec = templateCell->Record();
    rec.CellRect = {};
    rec.TextRect = {};
    rec.FixedHeight = 0;
    rec.RequiredHeight = 0;
    rec.GroupHeight = 0;
    // Every page cell is editable, whatever the template says.
    rec.ReadOnly = false;
    pageCell->SetRecord(rec);
    pageCell->SetDisplayFormat(templateCell->DisplayFormat());
    pageCell->SetPicture(templateCell->Picture());
    pageCell->SetHasPicture(templateCell->HasPicture());
    pageCell->SetLogFontRaw(templateCell->GetLogFont());

    const QString& text = templateCell->CellText();
    // A blank fill copies only the look set above and sets no text.
    if (!blank && !text.isEmpty()) {
        if (text[0] == u'@') {
            const QString name = DatasetNameOfRef(text);
            // A context without a lookup function is treated like an unknown dataset and throws
            // ReportError.
            Dataset* dataset = context.FindDataset ? context.FindDataset(name) : nullptr;
            if (!dataset)
                throw ReportError(QStringLiteral("报表数据集“%1”不存在").arg(name));
            fillFromField(pageCell, *dataset, dataset->fieldByName(FieldNameOfRef(text)));
        } else if (text[0] == u'#') {
            if (!detailDataset)
                throw ReportError(QStringLiteral("报表数据集“%1”不存在").arg(DatasetNameOfRef(text)));
            fillFromField(pageCell, *detailDataset, detailDataset->fieldByName(FieldNameOfRef(text)));
        } else if (UpperAscii(text.left(8)) == u"`PAGENUM") {
            // Page numbers stay as written until EvaluatePageCellText knows the page and the page
            // count.
            pageCell->SetTextRaw(text);
        } else if (text[0] == u'`' && UpperAscii(text.left(4)) != u"`SUM") {
            // Used when the context carries no variable list.
            static const QList<TVarTableItem> none;
            pageCell->SetTextRaw(EvalBacktickCell(text, context.Variables ? *context.Variables : none));
        } else {
            pageCell->SetTextRaw(text);
        }
    }

    if (context.Merges) {
        MergeTable& merges = *context.Merges;
        // This template cell belongs to a merged block. If the block's owner already has a page
        // cell, this page cell joins it. Otherwise this page cell stands in for the owner, so
        // later cells of the block join it.
        if (const TReportCell* owner = templateCell->OwnerCell()) {
            if (TReportCell* pageOwner = merges.PageCellOf(owner))
                pageOwner->AddSlave(pageCell);
            else
                merges.Add(owner, pageCell);
        }
        if (templateCell->IsOwner())
            merges.Add(templateCell, pageCell);
    }

    // Called last, so the height is measured with the text or picture just set.
    pageCell->CalcCellHeight();
}

}  // namespace report
