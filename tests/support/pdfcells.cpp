/*
 * Sets what a report runtime draws beside what pdftotext reads back from the printed PDF.
 * printNotingCells builds the pages, gathers the drawn cells from the page files and then prints
 * into the PDF, with the global print output swapped only for that call. pdfWords parses the
 * bounding-box output of pdftotext. pdfTextInCell scales a cell into PDF points and joins the
 * words whose middles fall inside it.
 */
#include "support/pdfcells.h"

#include "platform/localisation.h"
#include "report/printing.h"
#include "report/reportcontrol.h"

#include <QFont>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>

namespace testsupport {

ScopedProgramFonts::ScopedProgramFonts() {
    platform::installFontSubstitutions();
}

ScopedProgramFonts::~ScopedProgramFonts() {
    // Every substitution is removed, not only the ones the constructor installed.
    for (const QString& face : QFont::substitutions())
        QFont::removeSubstitutions(face);
}

QList<DrawnCell> drawnCells(report::TReportRunTime& rt) {
    QList<DrawnCell> cells;
    for (int n = 1; n <= rt.PageCount(); ++n) {
        // A page whose file cannot be read is skipped, and its cells are left out of the list.
        if (!rt.ReadPageFile(rt.PageFileName(n)))
            continue;
        for (const report::TReportLine* line : rt.ReadPage().Lines()) {
            for (int c = 0; c < line->CellCount(); ++c) {
                const report::TReportCell* cell = line->Cell(c);
                // Slave cells and cells without text are left out, so only text a reader could
                // find is listed.
                if (cell->IsSlave() || cell->CellText().isEmpty())
                    continue;
                const report::TRect& r = cell->CellRect();
                // The right and bottom edges are exclusive, so one is taken off to fit QRect's
                // inclusive corners: left 10 and right 20 give width 10. Font weights of 600 and
                // above count as bold.
                cells << DrawnCell{n, QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)),
                                   cell->CellText(), cell->GetLogFont().lfWeight >= 600};
            }
        }
        rt.ReadPage().Clear();
    }
    return cells;
}

PrintedPages printNotingCells(report::TReportRunTime& rt, const QString& pdf) {
    PrintedPages out;
    QString error;
    // If building fails, the result is empty with printed false, and the error text is dropped.
    if (!rt.BuildAllPages(&error))
        return out;
    out.cells = drawnCells(rt);
    out.pageSize = QSize(rt.PageWidth(), rt.PageHeight());
    // The print output is pointed at the PDF only while printing and then set back to its earlier
    // value.
    const report::PrintOutputOverride before = report::PrintOutput();
    report::PrintOutput() = {pdf, 0, 0};
    out.printed = report::PrintPages(rt, true);
    report::PrintOutput() = before;
    rt.ClearTempFolder();
    return out;
}

namespace {
// "&amp;" is replaced last, so an escaped "&amp;lt;" comes out as "&lt;" and not as "<".
QString unescape(QString s) {
    return s.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
        .replace(QStringLiteral("&#39;"), QStringLiteral("'"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}
}  // namespace

QList<PdfWord> pdfWords(const QString& file, QList<QSizeF>* pageSizes) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    // On a timeout or a failed start, no words come back and pageSizes is left unchanged.
    if (!p.waitForFinished(30000))
        return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // One pattern covers both tags: a page tag fills groups 1 and 2, a word tag fills groups 3 to
    // 7, so an empty group 1 marks a word.
    static const QRegularExpression tag(
        QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">|"
                       "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">"
                       "([^<]*)</word>"));
    QList<PdfWord> words;
    int page = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(1).isEmpty()) {
            // Pages are numbered from 1 in the order of their tags, and each word gets the page of
            // the last tag before it.
            ++page;
            if (pageSizes)
                *pageSizes << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
            continue;
        }
        words << PdfWord{page,
                         QRectF(QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()),
                                QPointF(m.captured(5).toDouble(), m.captured(6).toDouble())),
                         unescape(m.captured(7))};
    }
    return words;
}

QString pdfTextInCell(const QList<PdfWord>& words, const DrawnCell& cell, const QSize& pageSize,
                      const QSizeF& pdfPage) {
    const double s = report::IsotropicScale(pageSize, pdfPage);
    // One factor scales both axes: with s of 0.5, a 40 by 20 cell at (100,200) becomes a 20 by 10
    // box at (50,100) in points.
    const QRectF area(cell.rect.left() * s, cell.rect.top() * s, (cell.rect.width()) * s, cell.rect.height() * s);
    QList<PdfWord> inside;
    for (const PdfWord& w : words)
        if (w.page == cell.page && area.contains(w.box.center()))
            inside << w;
    // One line: the words whose middles lie within half a word's height.
    std::sort(inside.begin(), inside.end(), [](const PdfWord& a, const PdfWord& b) {
        // Two words lie on different lines when their middles differ by more than half of a's
        // height; then the higher word comes first, otherwise the one further left.
        if (std::abs(a.box.center().y() - b.box.center().y()) > a.box.height() / 2)
            return a.box.center().y() < b.box.center().y();
        return a.box.left() < b.box.left();
    });
    QString text;
    for (const PdfWord& w : inside)
        text += w.text;
    return text;
}

QString withoutBlanks(const QString& drawn) {
    QString text;
    for (const QChar c : drawn)
        if (!c.isSpace())
            text += c;
    return text;
}

}  // namespace testsupport
