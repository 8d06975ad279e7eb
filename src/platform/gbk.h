#pragma once
// Code page 936 text: the report templates and the stored password digest are
// built over these bytes.
#include <QByteArray>
#include <QString>

namespace platform {

// Characters outside the code page become '?'.
QByteArray ToGbk(const QString& text);
// Bytes that are not valid code page 936 become U+FFFD.
QString FromGbk(const QByteArray& bytes);

}  // namespace platform
