/*
 * Builds the kind's editor through the window registry, gives it the trimmed key, switches it to
 * document mode and adds it as a main-window child. A missing factory, or a widget that is not a
 * DocumentFrame, is deleted and reported by exception.
 */
#include "sales/documentopener.h"

#include "core/mainwindow.h"
#include "core/windowregistry.h"
#include "sales/documentframe.h"

#include <stdexcept>

namespace sales {

DocumentFrame* OpenStoredDocument(DocumentType type, const QString& interId) {
    const DocumentKind& kind = documentKind(type);
    const core::WindowFactory factory = core::windowFactory(kind.windowKey);
    QWidget* window = factory ? factory() : nullptr;
    auto* editor = qobject_cast<DocumentFrame*>(window);
    if (!editor) {
        delete window;
        throw std::runtime_error(
            QStringLiteral("无法打开%1").arg(kind.titleText.trimmed()).toStdString());
    }
    editor->FCurrentID = interId.trimmed();
    editor->ApplyDocumentMode();
    core::AddMDIChild(editor, kind.windowKey);
    return editor;
}

}  // namespace sales
