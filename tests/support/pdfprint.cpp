/*
 * Prints into a PDF inside a temporary data folder for the life of the object. The constructor
 * points the data-folder variable, the shipped-template folder and the print output at that folder
 * and routes message-box texts into a static list. The destructor clears each of these again and
 * puts the saved runtime hooks back.
 */
#include "support/pdfprint.h"

#include "platform/messages.h"
#include "report/printing.h"
#include "report/workingtemplates.h"

#include <QCoreApplication>

namespace testsupport {

namespace {
bool recordMessage(const QString&, const QString& text) {
    ScopedPdfPrint::messages() << text;
    return true;
}
}  // namespace

QString shippedTemplates() {
    const QString source = qEnvironmentVariable("VELTRANO_SOURCE_DIR");
    if (!source.isEmpty())
        return source + QStringLiteral("/resources/templates/");
    // Without the source-tree variable, the templates are looked for relative to the running
    // program's folder.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/templates/");
}

QStringList& ScopedPdfPrint::messages() {
    static QStringList m;
    return m;
}

ScopedPdfPrint::ScopedPdfPrint(const QString& pdfName)
    : m_savedHooks(report::ReportRuntimeHooks()), m_pdf(m_dataDir.filePath(pdfName)) {
    qputenv("VELTRANO_DATA_DIR", m_dataDir.path().toUtf8());
    report::SetShippedTemplateFolder(shippedTemplates());
    report::PrintOutput() = {m_pdf, 0, 0};
    messages().clear();
    platform::setMessageHook(&recordMessage);
}

ScopedPdfPrint::~ScopedPdfPrint() {
    platform::setMessageHook(nullptr);
    report::PrintOutput() = {};
    report::SetShippedTemplateFolder({});
    report::ReportRuntimeHooks() = m_savedHooks;
    qunsetenv("VELTRANO_DATA_DIR");
}

}  // namespace testsupport
