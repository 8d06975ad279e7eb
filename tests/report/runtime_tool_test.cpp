// The command-line page builder, run on a saved template and a CSV file.
#include "report/templatefile.h"

#include "runtime_testkit.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

using namespace report;

namespace {

// The tool lies in bin/ of the build folder, beside tests/; REPORTPAGES_BIN overrides.
QString toolPath() {
    // A non-empty REPORTPAGES_BIN wins. Otherwise the path is taken relative to the folder of the
    // running test executable.
    const QString env = qEnvironmentVariable("REPORTPAGES_BIN");
    if (!env.isEmpty())
        return env;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/reportpages");
}

}  // namespace

// Skipped rather than failed when no executable tool exists at that path.
TEST(RuntimeTool, BuildsPagesFromCsvAndVariables) {
    const QString tool = toolPath();
    if (!QFileInfo(tool).isExecutable())
        GTEST_SKIP() << "reportpages not built: " << tool.toStdString();

    QTemporaryDir dir;
    TReportTable t;
    t.Header.PageHeightPx = 300;
    t.Header.TopMarginPx = 20;
    t.Header.BottomMarginPx = 20;
    runtimetest::addTemplateLine(t, {"`客户", "`PAGENUM/"});
    runtimetest::addTemplateLine(t, {"#qx.名称", "#qx.金额"}, 0, {"", "0.00"});
    runtimetest::addTemplateLine(t, {"小计", "`SUMPAGE(2)"}, 0, {"", "0.00"});
    runtimetest::addTemplateLine(t, {"合计", "`SUMALL(2)"}, 0, {"", "0,.00"});
    t.Layout();
    ASSERT_TRUE(SaveTemplateFile(dir.filePath("t.vlt"), t));

    QFile csv(dir.filePath("d.csv"));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write("名称,金额\n");
    for (int i = 1; i <= 12; ++i)
        csv.write(QStringLiteral("线%1,\"1,00%1.5\"\n").arg(i % 10).toUtf8());
    csv.close();

    QProcess p;
    // The arguments are the template, the CSV, the flags, the folder that --keep retains the page
    // files in, and one variable assignment.
    p.start(tool, {dir.filePath("t.vlt"), dir.filePath("d.csv"), "--add-space", "--keep", dir.filePath("out"),
                   "客户=甲公司"});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString output = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(output.startsWith("records: 12, pages: ")) << output.toStdString();
    EXPECT_TRUE(output.contains("合计 | 12,054.00")) << output.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("out/1.Tmp")));

    QProcess bad;
    // A template without a CSV file makes the tool exit with code 2.
    bad.start(tool, {dir.filePath("t.vlt")});
    ASSERT_TRUE(bad.waitForFinished(60000));
    EXPECT_EQ(bad.exitCode(), 2);
}
