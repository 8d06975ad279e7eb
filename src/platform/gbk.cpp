#include "platform/gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextCodec>

namespace platform {

// The converters are created per call: QStringEncoder/Decoder keep state and
// are not safe to share between threads.
QByteArray ToGbk(const QString& text) {
    QStringEncoder enc("GBK");
    if (enc.isValid())
        return enc.encode(text);
    if (QTextCodec* codec = QTextCodec::codecForName("GBK"))
        return codec->fromUnicode(text);
    return text.toLatin1();
}

QString FromGbk(const QByteArray& bytes) {
    QStringDecoder dec("GBK");
    if (dec.isValid())
        return dec.decode(bytes);
    if (QTextCodec* codec = QTextCodec::codecForName("GBK"))
        return codec->toUnicode(bytes);
    return QString::fromLatin1(bytes);
}

}  // namespace platform
