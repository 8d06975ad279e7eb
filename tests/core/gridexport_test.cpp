// Export of a grid to a workbook: the file name asked for, the suffix, the
// overwrite question and what is left on disk.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/gridexport.h"
#include "platform/gridmodel.h"
#include "platform/messages.h"

namespace {

struct Shown {
    QString kind;
    QString text;
};
QList<Shown> g_shown;
bool g_answer = false;
bool answerMessage(const QString& kind, const QString& text) {
    g_shown << Shown{kind, text};
    return g_answer;
}

class GridExportTest : public ::testing::Test {
protected:
    QTemporaryDir m_dir;
    platform::GridModel m_grid;
    QString m_chosen;  // what the save dialog "returns"
    int m_asked = 0;
    QStringList m_opened;

    void SetUp() override {
        g_shown.clear();
        g_answer = false;
        platform::setMessageHook(&answerMessage);
        core::setExportSaveFileAsker([this](QWidget*) {
            ++m_asked;
            return m_chosen;
        });
        core::setExportWorkbookOpener([this](const QString& path) { m_opened << path; });
        m_grid.setColCount(3);
        m_grid.setRowCount(3);
        m_grid.setCaptions({"名称", "金额"});
        m_grid.setRowTexts(1, {"1", "O'Brien 50%_", "12.50"});
        m_grid.setRowTexts(2, {"2", "=1+1", "3"});
    }
    void TearDown() override {
        platform::setMessageHook(nullptr);
        core::setExportSaveFileAsker({});
        core::setExportWorkbookOpener({});
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    static QByteArray bytes(const QString& p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(GridExportTest, CancelledDialogWritesNothing) {
    m_chosen.clear();
    EXPECT_FALSE(core::ExportGridToExcel(m_grid, {"  ", "客户清单"}, nullptr));
    EXPECT_EQ(m_asked, 1);
    EXPECT_TRUE(m_opened.isEmpty());
    EXPECT_TRUE(g_shown.isEmpty());
}

// The file's name always says what it holds: an .xlsx workbook. A name
// typed with the old ".xls" gets the ".xlsx" suffix in its place.
TEST_F(GridExportTest, SuffixIsAddedUnlessTheNameIsAWorkbook) {
    const struct {
        const char* chosen;
        const char* written;
    } cases[] = {
        {"list", "list.xlsx"},
        {"b.xlsx", "b.xlsx"},
        {"c.XLSX", "c.XLSX"},
        {"d.xls", "d.xlsx"},
        {"F.XLS", "F.xlsx"},
        {"g.xls.xls", "g.xls.xlsx"},
        {"清单 v1.2", "清单 v1.2.xlsx"},
        {"e.txt", "e.txt.xlsx"},
    };
    for (const auto& c : cases) {
        m_chosen = path(QString::fromUtf8(c.chosen));
        EXPECT_TRUE(core::ExportGridToExcel(m_grid, {"", "送货单列表"}, nullptr)) << c.chosen;
        EXPECT_TRUE(bytes(path(QString::fromUtf8(c.written))).startsWith("PK")) << c.written;
        ASSERT_FALSE(m_opened.isEmpty());
        EXPECT_EQ(m_opened.last(), path(QString::fromUtf8(c.written)));
    }
    for (const char* unwritten : {"list", "d.xls", "F.XLS", "g.xls.xls"})
        EXPECT_FALSE(QFile::exists(path(QString::fromUtf8(unwritten)))) << unwritten;
    EXPECT_TRUE(g_shown.isEmpty());
}

TEST_F(GridExportTest, GivenFileNameSkipsTheDialog) {
    // Written, but only a name chosen in the dialog counts as true.
    EXPECT_FALSE(core::ExportGridToExcel(m_grid, {path("given"), "sheet"}, nullptr));
    EXPECT_EQ(m_asked, 0);
    EXPECT_TRUE(bytes(path("given.xlsx")).startsWith("PK"));
    EXPECT_FALSE(core::ExportGridToExcel(m_grid, {path("given.xls"), "sheet"}, nullptr));
    EXPECT_FALSE(QFile::exists(path("given.xls")));
    // The workbook of that name is there already: the question names it.
    ASSERT_EQ(g_shown.size(), 1);
    EXPECT_TRUE(g_shown[0].text.contains(path("given.xlsx"))) << g_shown[0].text.toStdString();
}

TEST_F(GridExportTest, ExistingFileIsReplacedOnlyAfterYes) {
    const QString target = path("old.xlsx");
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    m_chosen = target;
    g_answer = false;
    EXPECT_FALSE(core::ExportGridToExcel(m_grid, {"", "s"}, nullptr));
    ASSERT_EQ(g_shown.size(), 1);
    EXPECT_EQ(g_shown[0].kind, "question");
    EXPECT_EQ(g_shown[0].text, QStringLiteral("File %1 文件已经存在，是否覆盖文件 ?").arg(target));
    EXPECT_EQ(bytes(target), "keep me");
    EXPECT_TRUE(m_opened.isEmpty());

    g_answer = true;
    EXPECT_TRUE(core::ExportGridToExcel(m_grid, {"", "s"}, nullptr));
    EXPECT_TRUE(bytes(target).startsWith("PK"));
}

TEST_F(GridExportTest, WriteFailureIsShownAndReturnsFalse) {
    m_chosen = path("no/such/folder/list.xlsx");
    EXPECT_FALSE(core::ExportGridToExcel(m_grid, {"", "s"}, nullptr));
    ASSERT_EQ(g_shown.size(), 1);
    EXPECT_EQ(g_shown[0].kind, "error");
    EXPECT_TRUE(m_opened.isEmpty());
}

}  // namespace

// The save dialog starts in the folder last exported to, else in the
// user's documents folder, never in the program's own folder.
TEST_F(GridExportTest, DialogStartsInTheLastFolderUsedElseTheDocuments) {
    QStandardPaths::setTestModeEnabled(true);
    QSettings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
              QCoreApplication::applicationName())
        .remove("export/lastFolder");
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString start = core::ExportStartFolder();
    EXPECT_TRUE(start == documents || start == QDir::homePath()) << start.toStdString();
    EXPECT_NE(QDir(start), QDir(QCoreApplication::applicationDirPath()));

    QTemporaryDir other;
    m_chosen = QDir(other.path()).filePath("清单");
    ASSERT_TRUE(core::ExportGridToExcel(m_grid, {"", "s"}, nullptr));
    EXPECT_EQ(QDir(core::ExportStartFolder()), QDir(other.path()));
    // A given file name is not a choice: the remembered folder stays.
    ASSERT_FALSE(core::ExportGridToExcel(m_grid, {path("given"), "s"}, nullptr));
    EXPECT_EQ(QDir(core::ExportStartFolder()), QDir(other.path()));

    other.remove();  // a folder that is gone is not offered
    EXPECT_EQ(core::ExportStartFolder(), start);
    QStandardPaths::setTestModeEnabled(false);
}
