// Files that carry the user's data are their owner's alone, like the
// database: the working templates, templates the designer saves, and the
// designer's list of recent files. Whatever the umask, and also where an
// existing file was readable by others.
#include "report/designer/recentfiles.h"
#include "report/reporttable.h"
#include "report/templatefile.h"
#include "report/workingtemplates.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <sys/stat.h>

namespace {

struct Umask {
    mode_t old;
    explicit Umask(mode_t m) : old(::umask(m)) {}
    ~Umask() { ::umask(old); }
};

constexpr QFileDevice::Permissions kGroupOrOthers(0x0077);

QFileDevice::Permissions others(const QString& path) {
    return QFileInfo(path).permissions() & kGroupOrOthers;
}

void writeReadableByAll(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther));
}

TEST(PrivateFiles, WorkingTemplatesDesignerFilesAndTheRecentListAreOwnerOnly) {
    const Umask open(022);
    QTemporaryDir dir;
    const QDir d(dir.path());
    ASSERT_TRUE(d.mkpath("shipped") && d.mkpath("data"));
    writeReadableByAll(d.filePath("shipped/报价单.vlt"));

    report::TReportTable table;
    const struct {
        const char* name;
        QString file;
        bool existing;  // written over a file others could read
        std::function<bool(const QString&)> write;
    } cases[] = {
        {"working template", d.filePath("data/报价单.vlt"), false,
         [&](const QString&) {
             return report::EnsureWorkingTemplates(d.filePath("data"), d.filePath("shipped")).isEmpty();
         }},
        {"designer save, new", d.filePath("new.vlt"), false,
         [&](const QString& f) { return report::SaveTemplateFile(f, table); }},
        {"designer save over a readable file", d.filePath("old.vlt"), true,
         [&](const QString& f) { return report::SaveTemplateFile(f, table); }},
        {"recent-file list, new", d.filePath("config/Torvik/Vellora.ini"), false,
         [&](const QString& f) {
             report::designer::RecentFiles(f).Update(d.filePath("new.vlt"));
             return true;
         }},
        {"recent-file list over a readable file", d.filePath("Vellora.ini"), true,
         [&](const QString& f) {
             report::designer::RecentFiles(f).Update(d.filePath("new.vlt"));
             return true;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.existing)
            writeReadableByAll(c.file);
        ASSERT_TRUE(c.write(c.file));
        ASSERT_TRUE(QFileInfo::exists(c.file));
        EXPECT_EQ(others(c.file), QFileDevice::Permissions());
    }
    // The folder made for the list is its owner's too.
    EXPECT_EQ(others(d.filePath("config/Torvik")), QFileDevice::Permissions());
}

}  // namespace
