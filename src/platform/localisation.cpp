/*
 * Sets up a Chinese interface: the default locale becomes zh_CN, Qt's own catalogue is loaded once
 * per process, and Windows font faces are mapped to whichever CJK family is installed.
 */
#include "platform/localisation.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {

bool installChineseTranslations() {
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    // Set only after a successful load, so later calls return at once, while a failed load is
    // tried again next time; the locale is set on every call.
    static QTranslator* translator = nullptr;
    if (translator)
        return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Qt's own translation folder first, then a common system folder.
    if (!t->load(QStringLiteral("qtbase_zh_CN"), folder) &&
        !t->load(QStringLiteral("qtbase_zh_CN"), QStringLiteral("/usr/share/qt6/translations"))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    translator = t;
    return true;
}

QString cjkFontFamily() {
    const QStringList families = QFontDatabase::families();
    for (const char* preferred : {"Noto Sans CJK SC", "Noto Serif CJK SC", "WenQuanYi Zen Hei",
                                  "WenQuanYi Micro Hei", "Droid Sans Fallback"})
        if (families.contains(QString::fromUtf8(preferred)))
            return QString::fromUtf8(preferred);
    // Any family with CJK in its name when no preferred one is installed.
    for (const QString& f : families)
        if (f.contains(QStringLiteral("CJK")))
            return f;
    return {};
}

void installFontSubstitutions() {
    const QString cjk = cjkFontFamily();
    // Without a CJK family no substitutions are made.
    if (cjk.isEmpty())
        return;
    for (const char* face : {"宋体", "新宋体", "SimSun", "NSimSun", "黑体", "SimHei", "楷体_GB2312", "楷体",
                             "仿宋_GB2312", "仿宋", "微软雅黑", "Microsoft YaHei", "Tahoma", "MS Sans Serif",
                             "MS Shell Dlg", "MS Shell Dlg 2"})
        QFont::insertSubstitution(QString::fromUtf8(face), cjk);
}

}  // namespace platform
