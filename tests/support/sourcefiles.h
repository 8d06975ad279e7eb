#pragma once
// Files of the source tree that tests read (fixtures, corpora).
#include <QString>

namespace testsupport {

// The path of a file given relative to the source tree's root; the tree is
// the one in $VELTRANO_SOURCE_DIR (set by the test main to the tree the
// tests were built from).
QString sourceFile(const QString& relative);

}  // namespace testsupport
