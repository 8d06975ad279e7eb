#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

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
    XlsReadError why;
    const auto range = ReadXlsUsedRange(fixture("empty.xls"), QStringLiteral("第二"), &why);
    ASSERT_TRUE(range) << why.text.toStdString();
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
        // FreeXL frees one of its blocks twice on this one.
        {testsupport::sourceFile(QStringLiteral("fuzz/corpus-xls/crash_freexl_double_free.xls")),
         QStringLiteral("Sheet1"), false},
        // FreeXL copies from far outside its buffers on this one.
        {testsupport::sourceFile(QStringLiteral("fuzz/corpus-xls/crash_freexl_wild_read.xls")),
         QStringLiteral("Sheet1"), false},
        {emptyFile, QStringLiteral("产品"), false},
        {dir.filePath(QStringLiteral("gone.xls")), QStringLiteral("产品"), false},
        {dir.path(), QStringLiteral("产品"), false},
        {fixture("products.xls"), QStringLiteral("没有"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        XlsReadError why;
        EXPECT_EQ(ReadXlsSheetNames(c.file, &why).has_value(), c.namesReadable);
        EXPECT_EQ(why.text.isEmpty(), c.namesReadable);
        why.text.clear();
        EXPECT_FALSE(ReadXlsUsedRange(c.file, c.sheet, &why));
        EXPECT_FALSE(why.text.isEmpty());
    }
}

TEST(XlsReader, AWorkbookWhoseCellsCannotBeReadIsRefusedWhenListed) {
    // Its sheet names alone can be read; listing reads the whole workbook.
    XlsReadError why;
    EXPECT_FALSE(ReadXlsSheetNames(fixture("charcount.xls"), &why));
    EXPECT_EQ(why.kind, XlsRefusal::Unreadable);
    EXPECT_TRUE(why.text.contains(QStringLiteral("charcount.xls"))) << why.text.toStdString();
}

TEST(XlsReader, ReadsBeyondTheBoundsAreRefusedAsTooLarge) {
    const struct {
        const char* file;
        const char* sheet;  // nullptr: the listing is refused
        QString says;
    } cases[] = {
        {"toolarge.xls", "大表", QStringLiteral("工作表“大表”过大：4100行×256列")},
        {"longtext.xls", "长文字", QStringLiteral("工作表“长文字”的文字过多")},
        // Three sheets of 65,536 x 256 declared cells: FreeXL's own cell
        // tables alone pass the reading process's memory bound.
        {"hugesheets.xls", nullptr, QStringLiteral("内存")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        XlsReadError why;
        if (c.sheet) {
            ASSERT_TRUE(ReadXlsSheetNames(fixture(c.file)));
            EXPECT_FALSE(ReadXlsUsedRange(fixture(c.file), QString::fromUtf8(c.sheet), &why));
        } else {
            EXPECT_FALSE(ReadXlsSheetNames(fixture(c.file), &why));
        }
        EXPECT_EQ(why.kind, XlsRefusal::TooLarge);
        EXPECT_TRUE(why.text.contains(c.says)) << why.text.toStdString();
    }
}

namespace {

// Processes whose parent is `parent`, from /proc.
QList<pid_t> childrenOf(pid_t parent) {
    QList<pid_t> out;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks, so read after its ")".
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1).toInt() == parent)
            out << pid;
    }
    return out;
}

// Whether pid still runs (a zombie waiting for its new parent does not).
bool running(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1) != "Z";
}

class SlowReads : public ::testing::Test {
protected:
    void TearDown() override { setXlsReadStartDelayForTesting(0); }
};

}  // namespace

TEST_F(SlowReads, TheCallerWaitsInItsOwnLoopAndMayStopTheRead) {
    setXlsReadStartDelayForTesting(300);
    int polls = 0;
    const auto names = ReadXlsSheetNames(fixture("clean.xls"), nullptr, [&] {
        ++polls;
        return true;
    });
    ASSERT_TRUE(names);
    EXPECT_EQ(*names, QStringList{QStringLiteral("Sheet1")});
    EXPECT_GT(polls, 2);

    // Stopped: the reading process is ended and reaped at once.
    setXlsReadStartDelayForTesting(60000);
    polls = 0;
    XlsReadError why;
    EXPECT_FALSE(ReadXlsUsedRange(fixture("clean.xls"), QStringLiteral("Sheet1"), &why, [&] { return ++polls < 3; }));
    EXPECT_EQ(why.kind, XlsRefusal::Canceled);
    EXPECT_EQ(polls, 3);
    EXPECT_TRUE(childrenOf(::getpid()).isEmpty());
}

TEST_F(SlowReads, TheReadingProcessEndsWithItsCaller) {
    const pid_t caller = ::fork();
    ASSERT_GE(caller, 0);
    if (caller == 0) {
        setXlsReadStartDelayForTesting(60000);
        ReadXlsSheetNames(fixture("products.xls"));
        ::_exit(0);
    }
    QList<pid_t> reader;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !(reader = childrenOf(caller)).isEmpty(); }, 10000));
    // Stopped at once, maybe before it has set anything up: it still goes.
    for (pid_t pid : reader)
        ::kill(pid, SIGSTOP);
    ::kill(caller, SIGKILL);
    ::waitpid(caller, nullptr, 0);
    ASSERT_EQ(reader.size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !running(reader.first()); }, 10000));
    if (running(reader.first()))
        ::kill(reader.first(), SIGKILL);
}
