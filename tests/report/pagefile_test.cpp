// Page files: names in the private folder, evaluated texts, no formats,
// merge links within the page, clean-up.
#include "report/pagefile.h"
#include "report/reporttable.h"
#include "templatefile_testutil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

using namespace report;

namespace {

class PageFileTest : public reporttest::FixedMeasureTest {};

}  // namespace

TEST_F(PageFileTest, PagesAreNumberedFilesOfAPrivateFolderRemovedWithItsOwner) {
    QString path;
    {
        PageFileFolder folder;
        ASSERT_TRUE(folder.IsValid());
        path = folder.Path();
        // The folder's permissions must grant neither group read nor any access to other users.
        EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup), 0);
        // Page n is stored as "<n>.Tmp" in the folder, so page 12 becomes "12.Tmp".
        EXPECT_EQ(QFileInfo(folder.PageFileName(12)).fileName(), QStringLiteral("12.Tmp"));

        TReportTable page;
        page.AddLine()->CreateCells(77, 1, 100);
        page.Layout();
        for (int n : {1, 2, 12})
            ASSERT_TRUE(folder.WritePageFile(n, ContentOf(page)));
        EXPECT_TRUE(QFile::exists(folder.PageFileName(12)));
        QFile other(path + QStringLiteral("/keep.txt"));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.close();
        // Clearing deletes only the page files, so keep.txt survives. The folder stays usable, as
        // the next write of page 1 shows.
        folder.ClearTempFolder();
        EXPECT_EQ(QDir(path).entryList(QDir::Files), QStringList{QStringLiteral("keep.txt")});
        ASSERT_TRUE(folder.WritePageFile(1, ContentOf(page)));
    }
    // Leaving the scope destroys the folder object, which deletes the directory together with
    // keep.txt and page 1.
    EXPECT_FALSE(QDir(path).exists()) << "the folder goes with its owner";

    // Also when the build that owns it fails.
    try {
        PageFileFolder folder;
        path = folder.Path();
        // The throw unwinds the scope, so the folder's destructor runs before the catch and the
        // directory is gone afterwards.
        throw std::runtime_error("build failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(QDir(path).exists());
}

TEST_F(PageFileTest, PageHoldsEvaluatedTextsNoFormatsAndItsOwnMergePositions) {
    // Lines kept elsewhere (a header reused on every page, then record lines).
    TReportLine header, record1, record2;
    header.CreateCells(77, 1, 200);
    header.Cell(0)->SetCellText(QStringLiteral("`PageNum/"));
    for (TReportLine* l : {&record1, &record2}) {
        l->CreateCells(77, 2, 200);
        l->Cell(1)->SetDisplayFormat(QStringLiteral("0.00"));
        l->Cell(1)->SetCellText(QStringLiteral("12.5"));
    }
    // The first cell of record1 owns the first cell of record2, forming a merge across the page's
    // second and third lines.
    record1.Cell(0)->AddSlave(record2.Cell(0));
    ReportFileContent page;
    page.Lines = {&header, &record1, &record2};
    page.LinesBeforeFooter = 3;
    LayoutLines({&header, &record1, &record2}, page.Header.TopMarginPx);

    WriteOptions options;
    // The callback decides the text written for each cell. Cells starting with a backquote get the
    // page text; all others are written unchanged.
    options.CellText = [](const TReportCell& c) {
        return c.CellText().startsWith(QLatin1Char('`')) ? QStringLiteral("第 1/3 页") : c.CellText();
    };
    // The paper in effect at write time is saved with the page. Resetting it before the read shows
    // that the read restores it.
    SetCurrentPaper(PaperSetting{11, 2, 2100, 1480});
    PageFileFolder folder;
    ASSERT_TRUE(folder.WritePageFile(1, page, options));
    EXPECT_EQ(header.Cell(0)->CellText(), QStringLiteral("`PageNum/")) << "the reused line is not changed";

    SetCurrentPaper(PaperSetting{});
    TReportTable back;
    QString error;
    ASSERT_TRUE(folder.ReadPageFile(1, back, &error));
    EXPECT_EQ(CurrentPaper(), (PaperSetting{11, 2, 2100, 1480}));
    EXPECT_EQ(back.LinesBeforeFooter, 3);
    EXPECT_EQ(back.CellAt(0, 0)->CellText(), QStringLiteral("第 1/3 页"));
    EXPECT_EQ(back.CellAt(1, 1)->CellText(), QStringLiteral("12.5"));
    // The "0.00" format is dropped, so the cell comes back as the evaluated "12.5" rather than
    // "12.50".
    EXPECT_TRUE(back.CellAt(1, 1)->DisplayFormat().isEmpty());
    // The merge link is rebuilt between cells of the table that was read, not pointing back to the
    // original lines.
    EXPECT_EQ(back.CellAt(2, 0)->OwnerCell(), back.CellAt(1, 0));
    EXPECT_EQ(back.CellAt(1, 0)->Slaves(), QList<TReportCell*>{back.CellAt(2, 0)});
}

TEST_F(PageFileTest, ABadPageFileIsRefusedWithItsOwnMessage) {
    PageFileFolder folder;
    TReportTable page;
    page.AddLine()->CreateCells(77, 1, 100);
    page.Layout();
    ASSERT_TRUE(folder.WritePageFile(1, ContentOf(page)));
    QFile f(folder.PageFileName(1));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Zeroing the first two bytes breaks the page's header, so the reader refuses the file.
    f.write("\x00\x00", 2);
    f.close();

    // The target table is filled in advance so the test can show that a failed read leaves its
    // lines and cells as they were.
    TReportTable kept;
    kept.AddLine()->CreateCells(0, 3, 90);
    QString error;
    EXPECT_FALSE(folder.ReadPageFile(1, kept, &error));
    EXPECT_EQ(error, QStringLiteral("文件格式不对..."));
    EXPECT_EQ(kept.LineCount(), 1);
    EXPECT_EQ(kept.Line(0)->CellCount(), 3);
    EXPECT_FALSE(folder.ReadPageFile(99, kept, &error)) << "a page never written";
}

// Pages are the owner's alone; files far larger than any page or template
// are refused before they are read.
TEST_F(PageFileTest, PagesAreOwnerOnlyAndOversizedFilesAreRefusedUnread) {
    PageFileFolder folder;
    TReportTable page;
    page.AddLine()->CreateCells(77, 1, 100);
    page.Layout();
    ASSERT_TRUE(folder.WritePageFile(1, ContentOf(page)));
    const QFile::Permissions p = QFileInfo(folder.PageFileName(1)).permissions();
    EXPECT_TRUE(p.testFlags(QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_EQ(p & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther), 0);

    const QString big = folder.PageFileName(2);
    ASSERT_TRUE(QFile::copy(folder.PageFileName(1), big));
    QString error;
    TReportTable read;
    ASSERT_TRUE(folder.ReadPageFile(2, read, &error));
    // One byte over the limit is enough for rejection. The page reader and the template loader
    // each report their own message, and the table from the earlier successful read keeps its
    // single line.
    ASSERT_TRUE(QFile::resize(big, kMaxReportFileBytes + 1));  // sparse: costs no disk
    EXPECT_FALSE(folder.ReadPageFile(2, read, &error));
    EXPECT_EQ(error, kPageFileFormatError);
    error.clear();
    EXPECT_FALSE(LoadTemplateFile(big, read, &error));
    EXPECT_EQ(error, kOpenFileError);
    EXPECT_EQ(read.LineCount(), 1);
}
