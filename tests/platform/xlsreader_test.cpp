#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/xlsreader.h"
#include "support/sourcefiles.h"

using namespace platform;

namespace {

QString fixture(const char* name) {
    return testsupport::sourceFile(QStringLiteral("tests/data/xls/") + QLatin1String(name));
}

}  // namespace

TEST(XlsReader, SheetNamesInWorkbookOrder) {
    const auto names = ReadXlsSheetNames(fixture("products.xls"));
    ASSERT_TRUE(names);
    EXPECT_EQ(*names, (QStringList{QStringLiteral("产品"), QStringLiteral("其他")}));
}

TEST(XlsReader, UsedRangeStartsAtTheFirstValueWithTextsNumbersAndDates) {
    const auto range = ReadXlsUsedRange(fixture("products.xls"), QStringLiteral("产品"));
    ASSERT_TRUE(range);
    // B3:E11: nine rows of four cells.
    ASSERT_EQ(range->size(), 9);
    for (const QStringList& row : *range)
        EXPECT_EQ(row.size(), 4);
    EXPECT_EQ(range->at(0), (QStringList{"产品名称", "型号", "规格", "计量单位"}));
    EXPECT_EQ(range->at(3), (QStringList{"", "", "", ""}));
    EXPECT_EQ(range->at(6), (QStringList{"O'Brien \"特\"线", "BV'R", "2.5", "卷"}));
    EXPECT_EQ(range->at(7), (QStringList{"", "", "", ""}));
    EXPECT_EQ(range->at(8), (QStringList{"数字与日期", "1.5", "2024-03-05", "米"}));
}

TEST(XlsReader, SheetFoundWithoutRegardToLetterCase) {
    const auto range = ReadXlsUsedRange(fixture("clean.xls"), QStringLiteral("SHEET1"));
    ASSERT_TRUE(range);
    EXPECT_EQ(range->size(), 4);
    EXPECT_EQ(range->at(0).at(0), QStringLiteral("电缆甲"));
}

TEST(XlsReader, EmptySheetIsOneEmptyCell) {
    QString why;
    const auto range = ReadXlsUsedRange(fixture("empty.xls"), QStringLiteral("第二"), &why);
    ASSERT_TRUE(range) << why.toStdString();
    EXPECT_EQ(*range, QList<QStringList>{QStringList{QString()}});
}

TEST(XlsReader, BadFilesAndMissingSheetsAreRefusedWithAReason) {
    QTemporaryDir dir;
    const QString emptyFile = dir.filePath(QStringLiteral("zero.xls"));
    QFile(emptyFile).open(QIODevice::WriteOnly);
    const struct {
        QString file;
        QString sheet;
        bool namesReadable;
    } cases[] = {
        {fixture("truncated.xls"), QStringLiteral("产品"), false},
        {fixture("text.xls"), QStringLiteral("产品"), false},
        // FreeXL reads past a buffer on this one; the child that reads it dies.
        {testsupport::sourceFile(QStringLiteral("fuzz/corpus-xls/crash_freexl_string_overread.xls")),
         QStringLiteral("产品"), false},
        {emptyFile, QStringLiteral("产品"), false},
        {dir.filePath(QStringLiteral("gone.xls")), QStringLiteral("产品"), false},
        {dir.path(), QStringLiteral("产品"), false},
        {fixture("products.xls"), QStringLiteral("没有"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        QString why;
        EXPECT_EQ(ReadXlsSheetNames(c.file, &why).has_value(), c.namesReadable);
        EXPECT_EQ(why.isEmpty(), c.namesReadable);
        why.clear();
        EXPECT_FALSE(ReadXlsUsedRange(c.file, c.sheet, &why));
        EXPECT_FALSE(why.isEmpty());
    }
}
