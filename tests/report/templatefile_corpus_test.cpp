// The fuzz seed corpus: made from the same tables as the file tests (run
// with VELTRANO_WRITE_FUZZ_CORPUS=<folder> to write it again), and every
// seed named "valid_*" must read.
#include "report/pagefile.h"
#include "report/reporttable.h"
#include "report/templatefile.h"
#include "templatefile_testutil.h"

#include "platform/gbk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace report;

namespace {

// Builds every seed in memory as a file name and its bytes; names starting with valid_ must parse
// and all others must be refused.
QList<QPair<QString, QByteArray>> seeds() {
    reporttest::FixedMeasurer measurer;
    // Installs the fixed measurer for the whole function, so the layouts and the bytes written
    // from them do not depend on the fonts of the machine.
    ScopedTextMeasurer scoped(&measurer);
    const PaperSetting a4{9, 1, 2970, 2100};
    QList<QPair<QString, QByteArray>> out;

    TReportTable smallest;
    smallest.AddLine()->CreateCells(77, 1, 614);
    smallest.Layout();
    out.append({QStringLiteral("valid_smallest.vlt"), SerializeReportFile(ContentOf(smallest), a4)});

    reporttest::CellSpec c;
    c.text = platform::ToGbk(QStringLiteral("#qx.数量"));
    c.format = "0.00";
    for (std::uint16_t magic : {std::uint16_t(0xAA55), std::uint16_t(0xAA56)}) {
        reporttest::HeaderSpec h;
        h.magic = magic;
        // The version goes into the name in lower-case hex, so 0xAA55 gives valid_vaa55.vlt; both
        // seeds hold a line of two cells and a line of one, all with the same text and format.
        out.append({QStringLiteral("valid_v%1.vlt").arg(magic, 0, 16), reporttest::buildFile(h, {{c, c}, {c}})});
    }

    TReportTable merged;
    reporttest::makeMergedTable(merged);
    const QByteArray mergedBytes = SerializeReportFile(ContentOf(merged), a4);
    out.append({QStringLiteral("valid_merged_picture.vlt"), mergedBytes});
    // Half of the valid merged file, cut off partway through its data, which the reader must
    // refuse.
    out.append({QStringLiteral("bad_truncated.vlt"), mergedBytes.left(mergedBytes.size() / 2)});

    TReportTable page;
    for (int l = 0; l < 3; ++l)
        page.AddLine()->CreateCells(77, 3, 600);
    page.CellAt(0, 0)->SetCellText(QStringLiteral("第 1/3 页"));
    // Merges the last column of the second and third lines; the owner's text then holds a CR LF.
    page.CellAt(1, 2)->AddSlave(page.CellAt(2, 2));
    page.CellAt(1, 2)->SetCellText(QStringLiteral("合计\r\n1,234.50"));
    page.LinesBeforeFooter = 2;
    page.Layout();
    out.append({QStringLiteral("valid_page.tmp"), SerializeReportFile(ContentOf(page), a4)});

    // Cell (1,0) is listed as the slave of (0,0) and names it as owner, yet lists (0,0) as its own
    // slave, so the two cells own each other in a loop.
    reporttest::CellSpec owner, slave;
    owner.slaves = {{1, 0}};
    slave.ownerLine = 0;
    slave.ownerCell = 0;
    slave.slaves = {{0, 0}};
    out.append({QStringLiteral("bad_merge_cycle.vlt"), reporttest::buildFile({}, {{owner}, {slave}})});
    return out;
}

}  // namespace

TEST(TemplateFileCorpusTest, SeedsAreCurrentAndValidOnesRead) {
    const QList<QPair<QString, QByteArray>> made = seeds();
    // When set, the seeds are also written to that folder, which is created if needed; the check
    // below runs either way.
    const QString writeTo = qEnvironmentVariable("VELTRANO_WRITE_FUZZ_CORPUS");
    if (!writeTo.isEmpty()) {
        QDir().mkpath(writeTo);
        for (const auto& [name, bytes] : made) {
            QFile f(QDir(writeTo).filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
    }
    for (const auto& [name, bytes] : made) {
        TReportTable t;
        // The name carries the expectation: parsing must succeed exactly for the valid_ seeds, and
        // the name is printed when it does not.
        EXPECT_EQ(ParseReportFile(bytes, t), name.startsWith(QLatin1String("valid_"))) << name.toStdString();
    }

    // The committed corpus, found from the source tree this test was built from.
    QString source = qEnvironmentVariable("VELTRANO_SOURCE_DIR");
    if (source.isEmpty())
        source = QFileInfo(QStringLiteral(__FILE__)).absoluteDir().filePath(QStringLiteral("../.."));
    const QDir corpus(source + QStringLiteral("/fuzz/corpus"));
    if (!corpus.exists())
        GTEST_SKIP() << "no source tree at " << source.toStdString();
    const QStringList valid = corpus.entryList({QStringLiteral("valid_*")}, QDir::Files);
    // The five valid_ seeds made above set the lowest count the committed corpus may hold.
    EXPECT_GE(valid.size(), 5);
    for (const QString& name : valid) {
        QFile f(corpus.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        TReportTable t;
        EXPECT_TRUE(ParseReportFile(f.readAll(), t)) << name.toStdString();
    }
}
