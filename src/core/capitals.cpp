#include "core/capitals.h"

#include "platform/numfmt.h"

#include <cmath>

namespace core {
namespace {

const QString kDigits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
// Place of a digit counted from the right, the fen digit being place 0.
const QString kUnits = QStringLiteral("分角元拾佰仟万拾佰仟亿拾佰仟万");
const QChar kZero = kDigits.at(0);
const QChar kYuan = QChar(u'元');
const QChar kWan = QChar(u'万');
const QChar kYi = QChar(u'亿');
const QChar kFen = QChar(u'分');
const QChar kWhole = QChar(u'整');

// `fen` is the amount in fen as decimal digits without leading zeros.
QString capitalsOfFen(const QString& fen) {
    const int len = int(fen.size());
    QString r;
    for (int i = 0; i < len; ++i) {
        const QChar c = fen.at(i);
        const QChar d = kDigits.at(c.digitValue());
        const QChar u = kUnits.at(len - 1 - i);
        if (c == u'0' && (u == kYi || u == kWan || u == kYuan)) {
            // A section unit is written even when its own digits are zero.
            if (r.endsWith(kZero))
                r.chop(1);
            if (r.endsWith(kYi) && u != kYuan) {
                r += kZero;
            } else {
                r += u;
                r += kZero;
            }
        } else if (c == u'0') {
            QString digit = r.endsWith(kZero) ? QString() : QString(kZero);
            if (u == kFen) {
                if (r.endsWith(kZero))
                    r[r.size() - 1] = kWhole;
                else
                    r += kWhole;
                digit.clear();
            }
            r += digit;
        } else {
            r += d;
            r += u;
        }
    }
    return r;
}

}  // namespace

QString AmountToChineseCapitals(double amount) {
    if (!std::isfinite(amount))
        return {};
    // Whole fen from the amount's decimal text, never from amount * 100,
    // which turns 0.29 into 28.999999999999996.
    QString fen = platform::FormatFloat(QStringLiteral("0.00"), std::fabs(amount));
    fen.remove(u'.');
    while (fen.size() > 1 && fen.startsWith(u'0'))
        fen.remove(0, 1);
    if (fen.size() > kUnits.size())
        return {};
    if (fen == u"0")
        return QStringLiteral("零元");
    const QString text = capitalsOfFen(fen);
    return amount < 0 ? QStringLiteral("负") + text : text;
}

}  // namespace core
