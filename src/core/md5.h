#pragma once
// MD5 digest of a text as the earlier releases stored the password: over the
// code page 936 (GBK) bytes of the text, no salt. Kept only to recognise and
// replace such stored digests (see password.h).
#include <QByteArray>
#include <QString>

namespace core {

// The 16-byte digest of the text's code page 936 bytes.
QByteArray Md5OfText(const QString& text);
// The digest as 32 lower-case hexadecimal digits, high half of each byte first.
QString Md5ToHex(const QByteArray& digest);

}  // namespace core
