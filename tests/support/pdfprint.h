#pragma once
// A document printed through the shipped templates into a PDF file in a
// private data folder, with the message boxes of the run recorded, for the
// life of the object; the output, the template folder, the runtime hooks and
// the data folder are put back afterwards.
#include "report/reportruntime.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

// The committed templates: from the source tree when the test runner names
// it, else the copies the build puts beside the program.
QString shippedTemplates();

class ScopedPdfPrint {
public:
    explicit ScopedPdfPrint(const QString& pdfName);
    ~ScopedPdfPrint();
    ScopedPdfPrint(const ScopedPdfPrint&) = delete;
    ScopedPdfPrint& operator=(const ScopedPdfPrint&) = delete;

    const QString& pdf() const { return m_pdf; }
    QString dataFolder() const { return m_dataDir.path(); }
    // The texts of the message boxes shown since the object was made.
    static QStringList& messages();

private:
    QTemporaryDir m_dataDir;
    report::RuntimeHooks m_savedHooks;
    QString m_pdf;
};

}  // namespace testsupport
