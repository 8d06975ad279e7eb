#include "platform/gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextCodec>

namespace platform {

// Creating a converter looks the code page up by name, which costs more than
// converting a cell text; each thread keeps its own (they carry state) and
// starts it afresh for every text.
QByteArray ToGbk(const QString& text) {
    thread_local QStringEncoder enc("GBK");
    enc.resetState();
    if (enc.isValid())
        return enc.encode(text);
    if (QTextCodec* codec = QTextCodec::codecForName("GBK"))
        return codec->fromUnicode(text);
    return text.toLatin1();
}

namespace {

// True when the bytes end in the first half of a two-byte character, which
// the converters drop silently.
bool endsInLeadByte(const QByteArray& bytes) {
    qsizetype i = 0;
    const qsizetype n = bytes.size();
    while (i < n) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x81 && b <= 0xFE) {
            if (i + 1 >= n)
                return true;
            i += 2;
        } else {
            ++i;
        }
    }
    return false;
}

}  // namespace

QString FromGbk(const QByteArray& bytes) {
    QString text;
    thread_local QStringDecoder dec("GBK");
    dec.resetState();
    if (dec.isValid())
        text = dec.decode(bytes);
    else if (QTextCodec* codec = QTextCodec::codecForName("GBK"))
        text = codec->toUnicode(bytes);
    else
        return QString::fromLatin1(bytes);
    if (endsInLeadByte(bytes))
        text += QChar::ReplacementCharacter;
    return text;
}

}  // namespace platform
