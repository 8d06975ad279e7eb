#pragma once
// The designer's list of recently opened or saved templates, kept in the
// section "Oldies" of its ini file ("1" the newest, up to "10").
#include <QString>
#include <QStringList>

namespace report::designer {

// The ini file: "Vellora.ini" in the user's configuration folder unless set
// (tests); empty restores the default.
QString DesignerIniFile();
void SetDesignerIniFile(const QString& path);

class RecentFiles {
public:
    explicit RecentFiles(const QString& iniFile = DesignerIniFile());

    // The path becomes entry 1 and the others move down; an older entry for
    // the same path turns into the placeholder "filepath", which names no
    // file and drops out when the menu is built.
    void Update(const QString& path);
    // The entries for the menu, at most nine: entries naming no existing
    // file are removed from the ini file and the later ones move up.
    QStringList MenuEntries();
    // Entry n (1 to 10), empty when missing.
    QString Entry(int n) const;

private:
    void setEntry(int n, const QString& value);
    QString m_file;
};

}  // namespace report::designer
