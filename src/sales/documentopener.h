#pragma once
// Opening a stored document from another window.
#include "sales/documentkind.h"

#include <QString>

namespace sales {

class DocumentFrame;

// Opens the stored document (kind, FInterID) in a new editor window of its
// kind, even when one of that kind is open already, and shows it in the main
// window. The document search, the statements and the statistics window open
// documents through this one function. The editor comes from the window
// registry under the kind's key ("quote", "bill", "payment"); a kind whose
// window is not registered raises an error.
DocumentFrame* OpenStoredDocument(DocumentType type, const QString& interId);

}  // namespace sales
