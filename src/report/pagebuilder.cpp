#include "report/pagebuilder.h"

#include "platform/messages.h"
#include "platform/numfmt.h"
#include "report/reportruntime.h"

#include <QVarLengthArray>

#include <cmath>
#include <memory>
#include <vector>

namespace report {

std::int32_t& FirstSumAllLine() {
    static std::int32_t line = 0;
    return line;
}

void LayoutPageLines(TReportRunTime& rt) {
    LayoutLines(rt.PageLines, rt.Header().TopMarginPx);
}

namespace {

using LinePtr = std::unique_ptr<TReportLine>;

// No sane page holds more blank lines than this; it bounds the work that a
// damaged template with a huge page and tiny lines could ask for.
constexpr long long kMaxBlankLines = 10000;

bool startsWithSumAll(const QString& text) {
    return UpperAscii(text.left(7)) == u"`SUMALL";
}

class PageBuilder {
public:
    PageBuilder(TReportRunTime& rt, int pass, int pageCount)
        : m_rt(rt), m_pass(pass), m_pageCount(pageCount), m_context(rt.MakeFillContext()) {}

    ~PageBuilder() {
        // Page lines and the merge table point into lines freed here.
        m_rt.PageLines.clear();
        m_rt.Merges().Clear();
    }

    int Run();

private:
    LinePtr newPageLine(const TReportLine& templateLine) const {
        auto line = std::make_unique<TReportLine>();
        line->SetMinHeight(templateLine.MinHeight());
        line->SetDragHeight(templateLine.DragHeight());
        return line;
    }
    // A page line filled from a template line: every cell, or (blank) none with text.
    LinePtr filledLine(const TReportLine& templateLine, Dataset* detail, bool blank) {
        LinePtr line = newPageLine(templateLine);
        for (int c = 0; c < templateLine.CellCount(); ++c)
            FillCell(line->AddCell(), templateLine.Cell(c), detail, blank, m_context);
        line->CalcLineHeight();
        return line;
    }
    void freeLine(LinePtr& line) {
        if (line) {
            m_rt.Merges().ForgetLine(*line);
            line.reset();
        }
    }

    void prepare();
    void recordLoop();
    void writeOnePage(bool withHeader, const std::vector<LinePtr>& closingLines);
    void addRecordLine();
    void takeBackLastRecordLine();
    void addSums(double sign);
    void blankFill(long long headerHeight);

    TReportRunTime& m_rt;
    const int m_pass;
    const int m_pageCount;
    FillContext m_context;

    std::vector<LinePtr> m_header, m_footer, m_trailing, m_body;
    long long m_HH = 0, m_FH = 0, m_TH = 0, m_BH = 0;
    long long m_P = 0, m_T = 0, m_B = 0;
    int m_detailIndex = -1;
    const TReportLine* m_detailLine = nullptr;
    long long m_detailPartialHeight = 0;
    Dataset* m_detail = nullptr;
    int m_N = 0;
    int m_i = 0;
    bool m_advance = true;
    bool m_blankFilled = false;
    // (sum entry, field) of every DetailLine "#" cell that carries a sum.
    QVarLengthArray<std::pair<int, int>, 16> m_sumFields;
};

int PageBuilder::Run() {
    m_rt.PageSums.fill(0);
    m_rt.TotalSums.fill(0);
    FirstSumAllLine() = 0;
    m_rt.LinesBeforeFooter = 0;
    m_rt.PageNumber = 1;
    m_rt.PageLines.clear();
    m_rt.Merges().Clear();
    m_P = m_rt.PageHeight();
    m_T = m_rt.Header().TopMarginPx;
    m_B = m_rt.Header().BottomMarginPx;

    prepare();
    if (!m_detail) {
        // No DetailLine: the one page is the whole template.
        for (const LinePtr& line : m_header)
            m_rt.PageLines << line.get();
        LayoutPageLines(m_rt);
        if (m_pass == 1)
            m_rt.WritePageFile(1, m_pageCount);
        m_rt.PageLines.clear();
        m_rt.Merges().Clear();
        return m_pass == 0 ? 1 : 0;
    }
    recordLoop();
    --m_rt.PageNumber;
    m_rt.PageLines.clear();
    m_rt.Merges().Clear();
    return m_pass == 0 ? m_rt.PageNumber : m_detailIndex;
}

void PageBuilder::prepare() {
    const TReportTable& tpl = m_rt.Template();
    // Header lines, up to the first line with a "#" cell.
    for (int li = 0; li < tpl.LineCount() && !m_detail; ++li) {
        const TReportLine& templateLine = *tpl.Line(li);
        LinePtr line = newPageLine(templateLine);
        for (int c = 0; c < templateLine.CellCount(); ++c) {
            const TReportCell* templateCell = templateLine.Cell(c);
            TReportCell* pageCell = line->AddCell();
            if (templateCell->CellText().startsWith(u'#')) {
                m_detailIndex = li;
                m_detailLine = &templateLine;
                m_detailPartialHeight = line->LineHeight();
                const QString name = DatasetNameOfRef(templateCell->CellText());
                m_detail = m_rt.FindDataset(name);
                if (!m_detail)
                    throw ReportError(QStringLiteral("报表数据集“%1”不存在").arg(name));
                m_N = m_detail->recordCount();
                m_detail->first();
                break;
            }
            FillCell(pageCell, templateCell, nullptr, false, m_context);
        }
        if (m_detail) {
            freeLine(line);
        } else {
            line->CalcLineHeight();
            m_HH += line->LineHeight();
            m_header.push_back(std::move(line));
        }
    }
    if (!m_detail)
        return;

    // The sums read the detail fields of the DetailLine's "#" cells; cells
    // past the last sum entry carry none.
    for (int c = 0; c < m_detailLine->CellCount() && c < kSumCells; ++c) {
        const QString& text = m_detailLine->Cell(c)->CellText();
        if (text.startsWith(u'#'))
            m_sumFields.append({c, m_detail->fieldByName(FieldNameOfRef(text))});
    }

    // FooterLines: the lines after the DetailLine without a "`SUMALL" cell.
    for (int li = m_detailIndex + 1; li < tpl.LineCount(); ++li) {
        const TReportLine& templateLine = *tpl.Line(li);
        LinePtr line = newPageLine(templateLine);
        bool dropped = false;
        for (int c = 0; c < templateLine.CellCount(); ++c) {
            const TReportCell* templateCell = templateLine.Cell(c);
            if (startsWithSumAll(templateCell->CellText())) {
                if (FirstSumAllLine() == 0)
                    FirstSumAllLine() = li;
                dropped = true;
                break;
            }
            FillCell(line->AddCell(), templateCell, m_detail, false, m_context);
        }
        if (dropped) {
            freeLine(line);
            continue;
        }
        line->CalcLineHeight();
        m_FH += line->LineHeight();
        m_footer.push_back(std::move(line));
    }

    // TrailingLines: every line after the DetailLine.
    for (int li = m_detailIndex + 1; li < tpl.LineCount(); ++li) {
        LinePtr line = filledLine(*tpl.Line(li), m_detail, false);
        m_TH += line->LineHeight();
        m_trailing.push_back(std::move(line));
    }
}

void PageBuilder::addSums(double sign) {
    for (const auto& [entry, field] : m_sumFields) {
        if (m_detail->isNull(field))
            continue;
        std::optional<double> v;
        const QVariant value = m_detail->value(field);
        if (m_detail->fieldKind(field) == FieldKind::Number) {
            bool ok = false;
            const double d = value.toDouble(&ok);
            if (ok)
                v = d;
        } else {
            v = platform::ParseNumber(m_detail->displayText(field).remove(u','));
        }
        if (!v)
            continue;
        m_rt.PageSums[size_t(entry)] += sign * *v;
        m_rt.TotalSums[size_t(entry)] += sign * *v;
    }
}

void PageBuilder::addRecordLine() {
    LinePtr line = filledLine(*m_detailLine, m_detail, false);
    addSums(+1);
    m_BH += line->LineHeight();
    m_body.push_back(std::move(line));
    if (m_advance)
        m_detail->next();
    ++m_i;
}

void PageBuilder::takeBackLastRecordLine() {
    m_BH -= m_body.back()->LineHeight();
    freeLine(m_body.back());
    m_body.pop_back();
}

void PageBuilder::blankFill(long long headerHeight) {
    LinePtr prototype = filledLine(*m_detailLine, m_detail, true);
    const long long h = prototype->LineHeight();
    freeLine(prototype);
    const long long room = m_P - m_T - headerHeight - m_BH - m_TH - m_B;
    long long k = h > 0 && room > 0 ? room / h : 0;
    k = std::min(k, kMaxBlankLines);
    for (long long n = 0; n < k; ++n) {
        LinePtr line = filledLine(*m_detailLine, m_detail, true);
        m_BH += line->LineHeight();
        m_body.push_back(std::move(line));
    }
    m_blankFilled = true;
}

void PageBuilder::writeOnePage(bool withHeader, const std::vector<LinePtr>& closingLines) {
    if (withHeader)
        for (const LinePtr& line : m_header)
            m_rt.PageLines << line.get();
    for (const LinePtr& line : m_body)
        m_rt.PageLines << line.get();
    m_rt.LinesBeforeFooter = std::int32_t(m_rt.PageLines.size());
    for (const LinePtr& line : closingLines)
        m_rt.PageLines << line.get();
    LayoutPageLines(m_rt);
    if (m_pass == 1)
        m_rt.WritePageFile(m_rt.PageNumber, m_pageCount);
    m_rt.PageSums.fill(0);
    ++m_rt.PageNumber;
    m_rt.PageLines.clear();
    for (LinePtr& line : m_body)
        freeLine(line);
    m_body.clear();
    m_BH = 0;
}

void PageBuilder::recordLoop() {
    // The alternative layout: header on the first page only, no footer lines,
    // and an estimate E of the page count from which on nothing overflows.
    long long estimate = 1;
    if (m_rt.QXHeadFoot) {
        const long long usable = m_P - m_T - m_B;
        if (usable <= 0)
            throw ReportError(kTableIncompleteMessage);
        const double x = double(m_detailPartialHeight * m_N + m_TH + m_HH) / double(usable);
        estimate = std::max<long long>(1, (long long)std::ceil(x));
    }

    while (m_i <= m_N || !m_detail->eof()) {
        const bool qx = m_rt.QXHeadFoot;
        const long long headerHeight = !qx || m_rt.PageNumber == 1 ? m_HH : 0;

        // A. Blank fill of the last page.
        if (m_rt.AddSpace && m_i == m_N && m_T + headerHeight + m_BH + m_TH + m_B < m_P)
            blankFill(headerHeight);

        // B. Page break.
        bool overflowTest = true;
        long long used = m_T + headerHeight + m_BH + m_FH + m_B;
        if (qx) {
            overflowTest = m_rt.PageNumber < estimate;
            used = m_T + headerHeight + m_BH + m_B;
        }
        const bool overflow = overflowTest && used > m_P;
        if (overflow || m_i == m_N) {
            if (m_i < m_N) {
                // The record added last does not fit: it opens the next page.
                if (m_body.empty())
                    throw ReportError(kTableIncompleteMessage);  // header and footer alone overflow
                takeBackLastRecordLine();
                m_detail->prior();
                addSums(-1);
                --m_i;
            }
            if (m_i == m_N && overflowTest && m_T + headerHeight + m_BH + m_TH + m_B > m_P && !m_blankFilled &&
                !m_body.empty()) {
                // The last record does not fit above the trailing lines: it
                // goes alone to a further last page.
                takeBackLastRecordLine();
                m_detail->last();
                --m_i;
                m_advance = false;
                addSums(-1);
            }
            if (m_body.empty()) {
                platform::showInfo(nullptr, kTableIncompleteMessage);
                break;
            }
            const bool last = m_i == m_N;
            // The alternative layout has no footer lines; trailing lines close the last page.
            static const std::vector<LinePtr> none;
            const std::vector<LinePtr>& closing = last ? m_trailing : qx ? none : m_footer;
            writeOnePage(!qx || m_rt.PageNumber == 1, closing);
            if (last)
                break;  // the records are all placed
        }

        // C. Record line.
        addRecordLine();
    }
}

}  // namespace

int BuildReportPages(TReportRunTime& rt, int pass, int pageCount) {
    PageBuilder builder(rt, pass, pageCount);
    return builder.Run();
}

}  // namespace report
