#pragma once
// Reading back the PDF files that print jobs write, through the poppler tools.
#include <QChar>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

// The text of every page, laid out as printed.
inline QString pdfText(const QString& file) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return {};
    // The CJK font maps some characters to their radical forms; fold them back.
    QString text = QString::fromUtf8(p.readAllStandardOutput())
                       .normalized(QString::NormalizationForm_KC);
    return text.replace(QChar(0x2EDA), QChar(0x9875))   // 页
        .replace(QChar(0x2EA0), QChar(0x6C11))          // 民
        .replace(QChar(0x2EC4), QChar(0x897F));         // 西
}

// The page count pdfinfo reports; -1 when it reports none.
inline int pdfPageCount(const QString& file) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    p.waitForFinished(30000);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

}  // namespace testsupport
