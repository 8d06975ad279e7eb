// The template file layout: exact bytes, older versions, merges, pictures,
// and refusal of every damaged file without touching the table in hand.
#include "report/papersettings.h"
#include "report/reporttable.h"
#include "report/templatefile.h"
#include "templatefile_testutil.h"

#include "platform/gbk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <functional>

using namespace report;
using reporttest::Bytes;
using reporttest::CellSpec;
using reporttest::HeaderSpec;

namespace {

// Every test here measures text with FixedMeasurer and gets the current paper put back afterwards,
// because loading a file changes that paper.
class TemplateFileTest : public reporttest::FixedMeasureTest {};

// Paper setting passed to the writer in most tests; its four numbers become the first four fields
// of the 20-byte trailer, in the order of writeTrailer.
const PaperSetting kA4{9, 1, 2970, 2100};

// A table whose content marks it, to see that a refused file leaves it.
void makeMarkerTable(TReportTable& t) {
    t.AddLine()->CreateCells(10, 1, 50);
    t.CellAt(0, 0)->SetCellText(QStringLiteral("marker"));
    // RowsPerPage is a header field, so a reader that copied the header before failing would show
    // up here even if the lines were kept.
    t.Header.RowsPerPage = 42;
}

void expectMarker(const TReportTable& t) {
    ASSERT_EQ(t.LineCount(), 1);
    EXPECT_EQ(t.CellAt(0, 0)->CellText(), QStringLiteral("marker"));
    EXPECT_EQ(t.Header.RowsPerPage, 42);
}

}  // namespace

TEST_F(TemplateFileTest, SmallestTemplateIsWrittenByteForByte) {
    TReportTable t;
    t.AddLine()->CreateCells(77, 1, 614);
    t.Layout();
    // The expected bytes below are built by hand with Bytes, not by the writer, so any change to
    // the layout or to the order of fields fails this test.
    const QByteArray file = SerializeReportFile(ContentOf(t), kA4);

    Bytes e;
    // header: magic, zoom, page size, margins in pixels and millimetres
    // (left, top, right, bottom), flag, rows per page, reserved, line count
    e.u16(0xAA57).i32(100).i32(768).i32(1058);
    e.i32(77).i32(77).i32(38).i32(58).i32(20).i32(20).i32(10).i32(15);
    e.u8(1).i32(0).i32(1).i32(1);
    e.i32(1);                                   // cells of line 0
    e.i32(0).i32(20).i32(0).i32(77);            // LineIndex, MinHeight, DragHeight, LineTop
    e.rect(77, 77, 691, 97);                    // LineRect
    e.i32(5).i32(0).i32(77).i32(614);           // Inset, CellIndex, CellLeft, CellWidth
    e.rect(77, 77, 691, 97);                    // CellRect
    // The text rectangle sits 6 pixels inside the cell horizontally (77 to 83, 691 to 685) and 2
    // pixels inside vertically (77 to 79, 97 to 95).
    e.rect(83, 79, 685, 95);                    // TextRect
    e.i32(0).i32(20).i32(0);                    // FixedHeight, RequiredHeight, GroupHeight
    for (int side = 0; side < 4; ++side)
        e.u8(1).i32(1);                         // borders on, width 1
    e.i32(0).i32(0).i32(0xFFFFFF).i32(0).i32(1);  // Diagonals, colours, alignments
    e.u8(0);                                    // ReadOnly
    e.i32(0);                                   // CellText
    e.i32(0);                                   // DisplayFormat
    e.u8(0);                                    // HasPicture
    e.raw(reporttest::defaultFontBytes());
    e.i32(-1).i32(-1).i32(0);                   // no owner, no slaves
    e.i32(9).i32(1).i32(2970).i32(2100).i32(0); // paper and LinesBeforeFooter

    // The header through the line count takes 59 bytes, the one cell count 4 and the line record
    // 32. The cell takes 182: 101 fixed bytes, two empty string lengths, the picture flag, 60 font
    // bytes and three owner and slave ints. The trailer takes 20.
    ASSERT_EQ(file.size(), 59 + 4 + 32 + 182 + 20);
    // The magic is stored little-endian, so 0xAA57 begins the file as the bytes 57 AA.
    EXPECT_EQ(file.left(2), QByteArray("\x57\xAA", 2));
    // Comparing spaced hex strings makes a failure print both dumps, so the first differing byte
    // can be found.
    EXPECT_EQ(file.toHex(' '), e.bytes().toHex(' '));
}

TEST_F(TemplateFileTest, OlderVersionsAreReadAndWrittenBackAsTheCurrentOne) {
    for (std::uint16_t magic : {std::uint16_t(0xAA55), std::uint16_t(0xAA56)}) {
        HeaderSpec h;
        h.magic = magic;
        h.rowsPerPage = 7;
        h.flag = 3;
        CellSpec c;
        c.text = platform::ToGbk(QStringLiteral("客户名称"));
        c.format = "0.00";
        c.readOnly = 1;
        // The older layouts differ only in the cell: 0xAA55 has no format string, and neither
        // version has the picture flag. The file also sets LinesBeforeFooter to 4.
        const QByteArray old = reporttest::buildFile(h, {{c}}, 4);

        TReportTable t;
        ReportFileExtras extras;
        ASSERT_TRUE(ParseReportFile(old, t, &extras)) << std::hex << magic;
        EXPECT_EQ(extras.Magic, magic);
        const TReportCell* cell = t.CellAt(0, 0);
        EXPECT_EQ(cell->CellText(), QStringLiteral("客户名称"));
        EXPECT_EQ(cell->DisplayFormat(), magic == 0xAA55 ? QString() : QStringLiteral("0.00"));
        EXPECT_FALSE(cell->HasPicture());
        EXPECT_TRUE(cell->ReadOnly());
        EXPECT_EQ(t.Header.RowsPerPage, 7);
        EXPECT_EQ(t.Header.Flag, 3);
        EXPECT_EQ(t.LinesBeforeFooter, 4);

        // Writing back uses the paper read from the file and gives the 0xAA57 layout for both
        // older versions.
        const QByteArray again = SerializeReportFile(ContentOf(t), extras.Paper);
        EXPECT_EQ(again.left(2), QByteArray("\x57\xAA", 2));
        TReportTable back;
        ReportFileExtras backExtras;
        ASSERT_TRUE(ParseReportFile(again, back, &backExtras));
        EXPECT_EQ(backExtras.Magic, 0xAA57);
        EXPECT_EQ(back.CellAt(0, 0)->CellText(), cell->CellText());
        EXPECT_EQ(back.CellAt(0, 0)->DisplayFormat(), cell->DisplayFormat());
        EXPECT_EQ(back.CellAt(0, 0)->Record(), cell->Record());
        // A second write of what was read from the converted file must give the same bytes, so
        // conversion settles after one save.
        EXPECT_EQ(SerializeReportFile(ContentOf(back), backExtras.Paper), again);
    }
}

TEST_F(TemplateFileTest, TwoByTwoMergeRoundTrips) {
    TReportTable t;
    reporttest::makeMergedTable(t);
    const QByteArray file = SerializeReportFile(ContentOf(t), kA4);

    TReportTable back;
    ASSERT_TRUE(ParseReportFile(file, back));
    for (int c = 0; c < 2; ++c) {
        TReportCell* owner = back.CellAt(0, c);
        TReportCell* slave = back.CellAt(1, c);
        // The links are checked in both directions: each owner lists exactly its one slave, and
        // that slave points back to the owner.
        ASSERT_EQ(owner->Slaves(), QList<TReportCell*>{slave});
        EXPECT_EQ(slave->OwnerCell(), owner);
        EXPECT_EQ(owner->OwnerCell(), nullptr);
        EXPECT_EQ(owner->CellRect(), t.CellAt(0, c)->CellRect());
    }
    EXPECT_EQ(back.CellAt(0, 0)->CellText(), QStringLiteral("合并"));
    EXPECT_EQ(back.CellAt(0, 1)->DisplayFormat(), QStringLiteral("0.00"));
    ASSERT_TRUE(back.CellAt(0, 0)->HasPicture());
    const QImage& img = back.CellAt(0, 0)->Picture();
    ASSERT_EQ(img.size(), QSize(3, 2));
    // Only the colour bits are compared, with the alpha byte that pixel() returns masked off.
    EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);
    EXPECT_EQ(img.pixel(2, 1) & 0xFFFFFF, qRgb(0, 0, 255) & 0xFFFFFF);
    EXPECT_FALSE(back.CellAt(1, 1)->HasPicture());
    // Writing what was read must reproduce the original bytes, picture included.
    EXPECT_EQ(SerializeReportFile(ContentOf(back), kA4), file);
}

TEST_F(TemplateFileTest, EveryPrefixOfAValidFileIsRefused) {
    TReportTable merged;
    reporttest::makeMergedTable(merged);
    const QByteArray file = SerializeReportFile(ContentOf(merged), kA4);
    TReportTable t;
    makeMarkerTable(t);
    // Every length from 0 bytes up to one short of the whole file is refused, and the marker table
    // is checked after each one, so no partial read may land in the table.
    for (qsizetype n = 0; n < file.size(); ++n) {
        ASSERT_FALSE(ParseReportFile(file.left(n), t)) << "prefix of " << n << " bytes";
        expectMarker(t);
    }
    // The full file still parses into the same table, so the prefixes fail only because they are
    // short.
    EXPECT_TRUE(ParseReportFile(file, t));
}

TEST_F(TemplateFileTest, DamagedFilesAreRefused) {
    // Base: two lines of one cell, the upper owning the lower.
    auto base = [] {
        QList<QList<CellSpec>> lines(2, QList<CellSpec>{CellSpec{}});
        lines[0][0].slaves = {{1, 0}};
        lines[1][0].ownerLine = 0;
        lines[1][0].ownerCell = 0;
        return lines;
    };
    // The unchanged base must parse, so each case below is refused only because of its own change.
    ASSERT_TRUE([&] { TReportTable t; return ParseReportFile(reporttest::buildFile({}, base()), t); }());

    struct Case {
        const char* what;
        std::function<void(QList<QList<CellSpec>>&)> change;
    };
    const Case cases[] = {
        {"owner on a missing line", [](auto& l) { l[1][0].ownerLine = 5; }},
        {"owner on a missing cell", [](auto& l) { l[1][0].ownerCell = 3; }},
        {"slave on a missing cell", [](auto& l) { l[0][0].slaves = {{1, 7}}; }},
        {"slave on a negative line", [](auto& l) { l[0][0].slaves = {{-1, 0}}; }},
        {"slave listed twice", [](auto& l) { l[0][0].slaves = {{1, 0}, {1, 0}}; }},
        {"owner of itself", [](auto& l) { l[1][0].ownerLine = 1; l[1][0].slaves = {{1, 0}}; l[0][0].slaves = {}; }},
        {"slave not listed by its owner", [](auto& l) { l[0][0].slaves = {}; }},
        {"listed slave names no owner", [](auto& l) { l[1][0].ownerLine = -1; l[1][0].ownerCell = -1; }},
        {"listed slave names another owner",
         [](auto& l) { l.append({CellSpec{}}); l[1][0].ownerLine = 2; }},
        {"owner that is a slave", [](auto& l) {
             CellSpec third;
             third.ownerLine = 1;
             third.ownerCell = 0;
             l.append({third});
             l[1][0].slaves = {{2, 0}};
         }},
        {"two cells owning each other", [](auto& l) {
             // Each of (0,0) and (1,0) now names the other as its owner and lists the other as its
             // slave.
             l[0][0].ownerLine = 1;
             l[0][0].ownerCell = 0;
             l[1][0].slaves = {{0, 0}};
         }},
    };
    for (const Case& k : cases) {
        auto lines = base();
        k.change(lines);
        TReportTable t;
        makeMarkerTable(t);
        EXPECT_FALSE(ParseReportFile(reporttest::buildFile({}, lines), t)) << k.what;
        expectMarker(t);
    }
}

TEST_F(TemplateFileTest, BadCountsLengthsAndPicturesAreRefused) {
    const QByteArray good = reporttest::buildFile({}, {{CellSpec{}}});
    // Returns a copy of the one-cell file with a little-endian int written at the given byte
    // offset.
    auto patched = [&](int offset, std::int32_t value) {
        QByteArray b = good;
        qToLittleEndian(value, b.data() + offset);
        return b;
    };
    // Offsets in the one-cell file: the line count follows the 55 header bytes and the cell count
    // follows it at 59. The text length comes after the 4-byte cell count, the 32-byte line record
    // and the cell's 101 fixed bytes, at 196.
    const int lineCount = 55, cellCount = 59, textLength = 59 + 4 + 32 + 101;
    struct Case { const char* what; QByteArray bytes; } cases[] = {
        {"empty", QByteArray()},
        {"other magic", QByteArray("\x58\xAA", 2) + good.mid(2)},
        {"negative line count", patched(lineCount, -1)},
        {"huge line count", patched(lineCount, 0x7FFFFFFF)},
        {"line without cells", patched(cellCount, 0)},
        {"negative cell count", patched(cellCount, -5)},
        {"huge cell count", patched(cellCount, 0x7FFFFFFF)},
        {"negative text length", patched(textLength, -1)},
        {"text past the end", patched(textLength, 2000)},
        {"text over 3000 bytes", [&] {
             CellSpec c;
             c.text = QByteArray(3001, 'x');
             return reporttest::buildFile({}, {{c}});
         }()},
        {"picture that is no bitmap", [&] {
             CellSpec c;
             // The file starts with BM, but the 60 zero bytes after it give no usable bitmap
             // header.
             c.bmp = QByteArray("BM") + QByteArray(60, '\0');
             return reporttest::buildFile({}, {{c}});
         }()},
        {"bitmap whose bits do not cover its size", [&] {
             CellSpec c;
             Bytes bmp;
             // The header claims 2 rows of 24-bit pixels with a width in the millions, while only
             // 24 bytes of pixel data follow it.
             bmp.u8('B').u8('M').i32(78).i32(0).i32(54).i32(40).i32(6710634).i32(2).u16(1).u16(24);
             bmp.i32(0).i32(24).i32(0).i32(0).i32(0).i32(0);
             c.bmp = bmp.bytes() + QByteArray(24, '\0');
             return reporttest::buildFile({}, {{c}});
         }()},
        {"bitmap longer than the file", [&] {
             CellSpec c;
             Bytes bmp;
             // A 1000 by 1000 header at 24 bits per pixel with no pixel bytes after it, so the
             // picture would run past the end of the file.
             bmp.u8('B').u8('M').i32(0).i32(0).i32(54).i32(40).i32(1000).i32(1000).u16(1).u16(24);
             bmp.i32(0).i32(0).i32(0).i32(0).i32(0).i32(0);
             c.bmp = bmp.bytes();
             return reporttest::buildFile({}, {{c}});
         }()},
    };
    for (const Case& k : cases) {
        TReportTable t;
        makeMarkerTable(t);
        EXPECT_FALSE(ParseReportFile(k.bytes, t)) << k.what;
        expectMarker(t);
    }
}

TEST_F(TemplateFileTest, TextsKeepUpTo3000BytesAndLongerOnesAreCutWhole) {
    TReportTable t;
    t.AddLine()->CreateCells(77, 2, 600);
    // Each of these characters takes two bytes in code page 936, so 1499 of them plus two ASCII
    // letters make exactly 3000 bytes.
    const QString exact = QString(1499, QChar(0x6C49)) + QStringLiteral("ab");   // 3000 bytes
    const QString longer = QString(1501, QChar(0x6C49));                         // 3002 bytes
    t.CellAt(0, 0)->SetCellText(exact);
    t.CellAt(0, 1)->SetCellText(longer);
    t.Layout();
    TReportTable back;
    ASSERT_TRUE(ParseReportFile(SerializeReportFile(ContentOf(t), kA4), back));
    EXPECT_EQ(back.CellAt(0, 0)->CellText(), exact);
    // The 3002-byte text comes back as 1500 characters, which is 3000 bytes; a cut at 3001 bytes
    // would split the last character.
    EXPECT_EQ(back.CellAt(0, 1)->CellText(), QString(1500, QChar(0x6C49))) << "no half character";
}

TEST_F(TemplateFileTest, ZoomIsAlwaysWrittenAs100) {
    TReportTable t;
    t.AddLine()->CreateCells(77, 1, 100);
    t.Header.Zoom = 50;
    const QByteArray file = SerializeReportFile(ContentOf(t), kA4);
    // Zoom is the int right after the two magic bytes; the table's 50 must not reach the file.
    EXPECT_EQ(qFromLittleEndian<std::int32_t>(file.constData() + 2), 100);
}

TEST_F(TemplateFileTest, FilesCarryThePaperSettingBothWays) {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("销售单.vlt"));
    TReportTable t;
    reporttest::makeMergedTable(t);
    // Saving takes the paper from the current setting, so this paper must come back out of the
    // file.
    SetCurrentPaper(PaperSetting{8, 2, 4200, 2970});
    QString error;
    ASSERT_TRUE(SaveTemplateFile(name, t, &error)) << error.toStdString();

    SetCurrentPaper(kA4);
    TReportTable loaded;
    ASSERT_TRUE(LoadTemplateFile(name, loaded, &error));
    EXPECT_EQ(CurrentPaper(), (PaperSetting{8, 2, 4200, 2970}));
    EXPECT_EQ(loaded.LineCount(), 2);

    // A damaged copy changes neither the table nor the paper.
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    const QString damaged = dir.filePath(QStringLiteral("damaged.vlt"));
    QFile d(damaged);
    ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    // Dropping the last 3 bytes cuts only into the 20-byte trailer, so the read fails near its
    // end.
    d.write(bytes.left(bytes.size() - 3));
    d.close();
    SetCurrentPaper(kA4);
    TReportTable kept;
    makeMarkerTable(kept);
    EXPECT_FALSE(LoadTemplateFile(damaged, kept, &error));
    // A damaged file and a missing file give the same error text.
    EXPECT_EQ(error, QStringLiteral("打开文件错误"));
    expectMarker(kept);
    // A refused load must leave the current paper as it was before the call.
    EXPECT_EQ(CurrentPaper(), kA4);
    EXPECT_FALSE(LoadTemplateFile(dir.filePath(QStringLiteral("missing.vlt")), kept, &error));
    EXPECT_EQ(error, QStringLiteral("打开文件错误"));
}

TEST_F(TemplateFileTest, AFailedSaveLeavesNoFile) {
    QTemporaryDir dir;
    TReportTable t;
    t.AddLine()->CreateCells(77, 1, 100);
    QString error;
    const QString inMissingFolder = dir.filePath(QStringLiteral("no/such/folder/a.vlt"));
    // Saving into a folder that does not exist must fail, set an error message and create nothing.
    EXPECT_FALSE(SaveTemplateFile(inMissingFolder, t, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(inMissingFolder));

    const QString name = dir.filePath(QStringLiteral("a.vlt"));
    ASSERT_TRUE(SaveTemplateFile(name, t, &error));
    t.CellAt(0, 0)->SetCellText(QStringLiteral("second"));
    ASSERT_TRUE(SaveTemplateFile(name, t, &error));
    TReportTable back;
    ASSERT_TRUE(LoadTemplateFile(name, back, &error));
    EXPECT_EQ(back.CellAt(0, 0)->CellText(), QStringLiteral("second"));
    // Afterwards the folder holds only the target file, so nothing the save writes along the way
    // is left behind after either save.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.vlt")}) << "no temporary left";
}
