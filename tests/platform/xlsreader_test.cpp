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

// The fields of /proc/<pid>/stat after the name: state, ppid, pgrp, ...;
// none once the process is gone. The name may hold blanks, so they are read
// after its ")".
QList<QByteArray> statFields(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2).split(' ');
}

// Processes whose parent is `parent`.
QList<pid_t> childrenOf(pid_t parent) {
    QList<pid_t> out;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (number && statFields(pid).value(1).toInt() == parent)
            out << pid;
    }
    return out;
}

char stateOf(pid_t pid) {
    const QByteArray state = statFields(pid).value(0);
    return state.isEmpty() ? 0 : state.at(0);
}

pid_t groupOf(pid_t pid) {
    return statFields(pid).value(2).toInt();
}

// Whether pid still runs (a zombie waiting for its new parent does not).
bool running(pid_t pid) {
    const char state = stateOf(pid);
    return state != 0 && state != 'Z';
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

// The caller is killed while its reading process runs or while that is
// stopped, and the reader goes all the same. Stopped before it has set
// anything up, the reader is still in its caller's group; that group is
// orphaned, and so its stopped members woken, only when the caller leads a
// group of its own, as a program started from a shell does. Otherwise the
// reader is stopped once it has its own group. Either way it must be stopped
// before the caller dies: the group is checked for stopped members then.
TEST_F(SlowReads, TheReadingProcessEndsWithItsCaller) {
    const struct {
        const char* what;
        bool callerLeadsItsGroup;
        bool stop;
    } cases[] = {
        {"running", false, false},
        {"stopped once it has its own group", false, true},
        {"stopped at once, the caller leading its own group", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const pid_t caller = ::fork();
        ASSERT_GE(caller, 0);
        if (caller == 0) {
            if (c.callerLeadsItsGroup)
                ::setpgid(0, 0);
            setXlsReadStartDelayForTesting(60000);
            ReadXlsSheetNames(fixture("products.xls"));
            ::_exit(0);
        }
        pid_t reader = 0;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                reader = childrenOf(caller).value(0);
                return reader > 0 && (c.callerLeadsItsGroup || groupOf(reader) == reader);
            },
            10000));
        if (c.stop && reader > 0) {
            ::kill(reader, SIGSTOP);
            EXPECT_TRUE(QTest::qWaitFor([&] { return stateOf(reader) == 'T'; }, 10000));
        }
        ::kill(caller, SIGKILL);
        ::waitpid(caller, nullptr, 0);
        ASSERT_GT(reader, 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !running(reader); }, 10000));
        if (running(reader))
            ::kill(reader, SIGKILL);
    }
}
