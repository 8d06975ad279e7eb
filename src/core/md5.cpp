/*
 * Hashes text's code page 936 bytes with unsalted MD5 and renders digests as lower-case hex.
 */
#include "core/md5.h"

#include "platform/gbk.h"

#include <QCryptographicHash>

namespace core {

QByteArray Md5OfText(const QString& text) {
    return QCryptographicHash::hash(platform::ToGbk(text), QCryptographicHash::Md5);
}

QString Md5ToHex(const QByteArray& digest) {
    return QString::fromLatin1(digest.toHex());
}

}  // namespace core
