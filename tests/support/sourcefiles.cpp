/*
 * Joins the path onto $VELTRANO_SOURCE_DIR; when the variable is unset, the empty QDir means the
 * current folder.
 */
#include "support/sourcefiles.h"

#include <QDir>

namespace testsupport {

QString sourceFile(const QString& relative) {
    return QDir(qEnvironmentVariable("VELTRANO_SOURCE_DIR")).filePath(relative);
}

}  // namespace testsupport
