// Text printed into a PDF in the program's fonts comes back out of the file
// exactly as it was drawn: digits after Latin letters, ideographs that share
// their glyph with a radical, blanks, characters beyond the BMP.
#include "report/pdftextmap.h"
#include "report/printing.h"
#include "report/reportcontrol.h"
#include "report/reportruntime.h"
#include "report/templatefile.h"
#include "runtime_testkit.h"
#include "support/pdfcells.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

using namespace report;

namespace {

// What each cell holds: numbers after letters, the characters the CJK font
// shares with radicals, Latin pairs a shaper would join or kern, a character
// beyond the BMP.
const QStringList kTexts = {
    QStringLiteral("单号: XS20260001"),
    QStringLiteral("合同号: HT-2026-004"),
    QStringLiteral("日期 人民币 页 小 力 金 大 西 工"),
    QStringLiteral("壹万贰仟叁佰肆拾伍元陆角柒分"),
    QStringLiteral("Office fi AV To 0571-86001234"),
    QStringLiteral("吉\U00020BB7祥 ¥12,345.67"),
};

class PdfText : public runtimetest::RecordReportTest {
protected:
    testsupport::ScopedProgramFonts fonts;

    // Each text in a regular and in a bold cell of its own line.
    QString writeTemplate() {
        TReportTable table;
        for (const QString& text : kTexts) {
            TReportLine* line = runtimetest::addTemplateLine(table, {text, text});
            for (int c = 0; c < 2; ++c) {
                TReportCell* cell = line->Cell(c);
                LogFont font = DefaultCellFont();
                font.SetFaceName(QStringLiteral("宋体"));
                font.lfHeight = -13;
                font.lfWeight = c == 0 ? 400 : 700;
                cell->SetLogFont(font);
                cell->SetCellLeft(table.Header.LeftMarginPx + 330 * c);
                cell->SetCellWidth(330);
            }
        }
        table.Layout();
        const QString file = dir.filePath(QStringLiteral("text.vlt"));
        EXPECT_TRUE(SaveTemplateFile(file, table));
        return file;
    }
};

TEST_F(PdfText, EveryCellReadsBackAsDrawnInRegularAndBold) {
    rt.SetReportFile(writeTemplate());
    rt.SetDataset(QStringLiteral("qx"), &rows);
    const QString pdf = dir.filePath(QStringLiteral("text.pdf"));
    const testsupport::PrintedPages printed = testsupport::printNotingCells(rt, pdf);
    ASSERT_TRUE(printed.printed);
    ASSERT_TRUE(runtimetest::MessageRecorder::texts().isEmpty());
    ASSERT_EQ(printed.cells.size(), 2 * kTexts.size());

    QList<QSizeF> sizes;
    const QList<testsupport::PdfWord> words = testsupport::pdfWords(pdf, &sizes);
    ASSERT_EQ(sizes.size(), 1);
    for (const testsupport::DrawnCell& cell : printed.cells) {
        SCOPED_TRACE(cell.bold ? "bold" : "regular");
        const QString read = testsupport::pdfTextInCell(words, cell, printed.pageSize, sizes[0]);
        EXPECT_EQ(read, testsupport::withoutBlanks(cell.text))
            << "read: " << read.toStdString() << "\ndrawn: " << cell.text.toStdString();
    }
}

// A file that is not laid out as the writer lays it out is left as it was.
TEST(PdfTextMaps, FileNotWrittenByTheWriterIsLeftAlone) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("other.pdf"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QByteArray content = "%PDF-1.4\n1 0 obj\n<< >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n";
    f.write(content);
    f.close();
    EXPECT_FALSE(WriteDrawnTextMaps(file, DrawnGlyphs()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), content);
}

}  // namespace
