/*
 * Keeps the recent-template list as the keys Oldies/1 to Oldies/10 in an ini file. Reads open a
 * plain QSettings. Every write goes through PrivateIni, whose destructor syncs to disk and
 * restricts the file to its owner, so each write is on disk when the method returns.
 */
#include "report/designer/recentfiles.h"

#include "platform/privatefile.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace report::designer {

namespace {

constexpr int kEntries = 10;
constexpr int kShown = 9;
const QString kPlaceholder = QStringLiteral("filepath");

QString& iniOverride() {
    static QString path;
    return path;
}

QString key(int n) { return QStringLiteral("Oldies/%1").arg(n); }

// The list names the user's files: the ini file is its owner's alone, in a
// folder made owner-only when the program makes it.
class PrivateIni {
public:
    // The folder is made private when the object is built, before QSettings writes anything.
    explicit PrivateIni(const QString& file) : m_file(file), m_ini(file, QSettings::IniFormat) {
        platform::makePrivateFolder(QFileInfo(file).absolutePath());
    }
    ~PrivateIni() {
        m_ini.sync();
        if (QFileInfo::exists(m_file))
            platform::restrictToOwner(m_file);
    }
    QSettings* operator->() { return &m_ini; }

private:
    QString m_file;
    QSettings m_ini;
};

}  // namespace

QString DesignerIniFile() {
    if (!iniOverride().isEmpty())
        return iniOverride();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("Vellora.ini"));
}

void SetDesignerIniFile(const QString& path) { iniOverride() = path; }

RecentFiles::RecentFiles(const QString& iniFile) : m_file(iniFile) {}

QString RecentFiles::Entry(int n) const {
    QSettings ini(m_file, QSettings::IniFormat);
    return ini.value(key(n)).toString();
}

void RecentFiles::setEntry(int n, const QString& value) {
    PrivateIni ini(m_file);
    ini->setValue(key(n), value);
}

// Shifts every entry one place down and drops entry 10. For the list A, B, C, Update(B) gives 1 =
// B, 2 = A, 3 = filepath (the old B), 4 = C, and the rest empty.
void RecentFiles::Update(const QString& path) {
    // Paths keep their case: file names are case-sensitive here.
    QString carry = QFileInfo(path).absoluteFilePath();
    const QString p = carry;
    PrivateIni ini(m_file);
    for (int n = 1; n <= kEntries; ++n) {
        QString old = ini->value(key(n)).toString();
        if (old == p)
            old = kPlaceholder;
        ini->setValue(key(n), carry);
        carry = old;
    }
}

// Removing entry i moves every later entry up and clears entry 10 without advancing i, so the new
// entry i is checked next. Each removal leaves one fewer entry, so the loop ends. The list
// filepath, A (missing), B yields just B.
QStringList RecentFiles::MenuEntries() {
    PrivateIni ini(m_file);
    QStringList out;
    int i = 1;
    while (i <= kShown) {
        const QString entry = ini->value(key(i)).toString();
        if (entry.isEmpty())
            break;
        if (entry == kPlaceholder || !QFileInfo(entry).isFile()) {
            for (int n = i; n < kEntries; ++n)
                ini->setValue(key(n), ini->value(key(n + 1)).toString());
            ini->setValue(key(kEntries), QString());
            continue;
        }
        out << entry;
        ++i;
    }
    return out;
}

}  // namespace report::designer
