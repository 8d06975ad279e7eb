/*
 * Checks the workbook export by writing a small grid to an .xlsx file and reading its parts back
 * with the unzip tool. The fixture builds a five-column, three-row grid with a hidden column, a
 * formula-like text, a leading-zero text, an over-long number, a right-aligned cell and two
 * merges, one of which spans the hidden column. Each test writes the grid and searches the raw XML
 * of the workbook, sheet, shared strings or styles for expected fragments. Further tests cover
 * replacing a file, a failed write leaving nothing behind, owner-only permissions, and how sheet
 * names are cut to 31 UTF-16 units.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "platform/gridmodel.h"
#include "platform/xlsxwriter_export.h"

using namespace platform;

namespace {

// Returns one part decoded as UTF-8. It returns an empty string when unzip fails, exits non-zero
// or takes longer than ten seconds, so a broken workbook makes the later contains() checks fail
// rather than crash.
QString unzipPart(const QString& file, const QString& part) {
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, part});
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct XlsxExportFixture : ::testing::Test {
    QTemporaryDir dir;
    GridModel grid;
    void SetUp() override {
        // Every check reads the workbook back through unzip, so every test in this fixture is
        // skipped on hosts that lack it.
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            GTEST_SKIP() << "unzip is needed to read the workbook back";
        grid.setColCount(5);
        grid.setRowCount(3);
        grid.setCaptions({"名称", "隐藏", "数量", "备注"});
        // Column 0 holds the row numbers that become column A, and the captions fill columns 1 to
        // 4, so grid row 1 becomes sheet row 2.
        grid.setRowTexts(1, {"1", "O'Brien <电缆>", "key", "1.50", "=1+1"});
        grid.setRowTexts(2, {"2", "007", "x", "-12", "12345678901234567"});
        // Width zero hides column 2. Its caption and texts ("隐藏", "key", "x") must be missing from
        // the workbook, and columns 3 and 4 move to C and D.
        grid.setColWidth(2, 0);
        grid.setColWidth(1, 152);
        // The arguments are column then row, so this is the "1.50" cell, which is expected back as
        // C2 with a style.
        grid.setCellAlignment(3, 1, GridAlign::Right);
        // Two columns by one row, from column 3 of row 2. With the hidden column dropped, it is
        // expected back as C3:D3.
        grid.mergeCells(3, 2, 2, 1);
        grid.mergeCells(1, 1, 2, 1);  // over the hidden column: not merged
    }
};

TEST_F(XlsxExportFixture, WritesCellsWidthsAndSheetNameWithoutFormulas) {
    const QString file = dir.filePath("out.xlsx");
    // An empty return means success; any other string is the error message.
    ASSERT_EQ(WriteGridToXlsx(grid, file, QStringLiteral("客户清单")), QString());
    const QString workbook = unzipPart(file, "xl/workbook.xml");
    EXPECT_TRUE(workbook.contains(QStringLiteral("name=\"客户清单\""))) << workbook.toStdString();
    const QString sheet = unzipPart(file, "xl/worksheets/sheet1.xml");
    const QString strings = unzipPart(file, "xl/sharedStrings.xml");
    ASSERT_FALSE(sheet.isEmpty());
    EXPECT_FALSE(sheet.contains(QStringLiteral("<f>")));  // never a formula
    // A text that starts with "=" is stored as a shared string, never as a formula.
    EXPECT_TRUE(strings.contains(QStringLiteral("=1+1")));
    EXPECT_TRUE(strings.contains(QStringLiteral("O'Brien &lt;电缆&gt;")));
    // Texts that would not read back the same stay texts.
    EXPECT_TRUE(strings.contains(QStringLiteral(">007<")));
    // Seventeen digits are more than a double holds exactly, so this stays a text instead of
    // turning into a number that would round.
    EXPECT_TRUE(strings.contains(QStringLiteral("12345678901234567")));
    // The hidden column is left out: "数量" lands in column C.
    EXPECT_FALSE(strings.contains(QStringLiteral("隐藏")));
    EXPECT_FALSE(strings.contains(QStringLiteral(">key<")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"C2\" s=\""))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>1.5</v>")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>-12</v>")));
    // A3 carries no s attribute, so the row number in column 0 keeps the default style, unlike the
    // aligned and formatted C2.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"A3\"><v>2</v></c>"))) << sheet.toStdString();
    // 152 pixels is 21 characters of the default font.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<col min=\"2\" max=\"2\" width=\"21.")))
        << sheet.toStdString();
    const QString styles = unzipPart(file, "xl/styles.xml");
    EXPECT_TRUE(sheet.contains(QStringLiteral("<mergeCell ref=\"C3:D3\"/>"))) << sheet.toStdString();
    EXPECT_TRUE(styles.contains(QStringLiteral("horizontal=\"right\"")));
    // "1.50" is written as the number 1.5, and its two decimals are kept by a 0.00 number format.
    EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"0.00\"")));
}

TEST_F(XlsxExportFixture, ReplacesAnExistingFileAndLeavesItOnFailure) {
    const QString file = dir.filePath("out.xlsx");
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // Each of "[", "]" and ":" becomes an underscore. Writing over the three-byte file must still
    // give a readable zip.
    ASSERT_EQ(WriteGridToXlsx(grid, file, QStringLiteral("a[b]:c")), QString());
    EXPECT_TRUE(unzipPart(file, "xl/workbook.xml").contains(QStringLiteral("name=\"a_b__c\"")));
    const QString bad = dir.filePath("no/such/folder/x.xlsx");
    // A missing folder makes the write return a message.
    EXPECT_FALSE(WriteGridToXlsx(grid, bad, QStringLiteral("s")).isEmpty());
    // Only out.xlsx is left, hidden files included, so neither the failed write nor the successful
    // one left a temporary file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);  // no leftovers
}

// A workbook of customers and amounts is its owner's alone, like the
// database, whatever the umask and whoever could read the file it replaces.
TEST_F(XlsxExportFixture, WorkbookIsReadableByItsOwnerOnly) {
    // With umask 022 a new file would normally be readable by group and others; the export must
    // clear those bits anyway.
    const mode_t old = ::umask(022);
    const QString fresh = dir.filePath("new.xlsx");
    const QString replaced = dir.filePath("replaced.xlsx");
    {
        QFile f(replaced);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // The file to be replaced starts with mode 0644, to show that its old mode is not carried
    // over.
    QFile::setPermissions(replaced, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const QString a = WriteGridToXlsx(grid, fresh, QStringLiteral("s"));
    const QString b = WriteGridToXlsx(grid, replaced, QStringLiteral("s"));
    ::umask(old);
    ASSERT_EQ(a, QString());
    ASSERT_EQ(b, QString());
    for (const QString& file : {fresh, replaced}) {
        // 0x0077 selects every group (0x0070) and other (0x0007) bit in Qt's permission flags, and
        // none of them may be set.
        EXPECT_EQ(QFileInfo(file).permissions() & QFileDevice::Permissions(0x0077), QFileDevice::Permissions())
            << file.toStdString();
        EXPECT_TRUE(QFileInfo(file).permissions() & QFile::ReadOwner);
    }
}

TEST(XlsxExportSheetName, MadeValidForExcel) {
    EXPECT_EQ(ValidSheetName(QStringLiteral("送货单列表")), QStringLiteral("送货单列表"));
    EXPECT_EQ(ValidSheetName(QStringLiteral("a/b?c")), QStringLiteral("a_b_c"));
    // Longer names are cut to 31, Excel's limit for sheet names.
    EXPECT_EQ(ValidSheetName(QString(40, u'x')).size(), 31);
    // A name of blanks alone falls back to "Sheet1".
    EXPECT_EQ(ValidSheetName(QStringLiteral("  ")), QStringLiteral("Sheet1"));
    // Apostrophes at the ends are dropped.
    EXPECT_EQ(ValidSheetName(QStringLiteral("'q'")), QStringLiteral("q"));
}

TEST(XlsxExportSheetName, CutBetweenCharactersOutsideTheBasicPlane) {
    const QString cable = QString::fromUtf8("\xF0\x9F\x94\x8C");  // one character, two UTF-16 units
    const struct {
        QString name;
        QString cut;
    } cases[] = {
        {QString(30, u'x') + cable + QStringLiteral("yz"), QString(30, u'x')},
        {QString(29, u'x') + cable + QStringLiteral("yz"), QString(29, u'x') + cable},
        {cable.repeated(20), cable.repeated(15)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString name = ValidSheetName(c.name);
        EXPECT_EQ(name, c.cut);
        EXPECT_LE(name.size(), 31);
        EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name);  // no half character left
    }

    // The exported workbook carries the whole characters.
    QTemporaryDir dir;
    GridModel grid;
    grid.setColCount(1);
    grid.setRowCount(1);
    const QString file = dir.filePath(QStringLiteral("cut.xlsx"));
    // 29 x's and two cables are 33 units. The cut keeps one cable at 31 units, and the workbook
    // must hold it whole, right before the closing quote.
    ASSERT_EQ(WriteGridToXlsx(grid, file, ValidSheetName(QString(29, u'x') + cable + cable)), QString());
    EXPECT_TRUE(unzipPart(file, "xl/workbook.xml").contains(QStringLiteral("name=\"") + QString(29, u'x') + cable + u'"'));
}

}  // namespace
