#include "platform/xlsxwriter_export.h"

#include <QRegularExpression>

namespace platform {

// Apart from the writer: the statements name their sheets in the listing
// tool too, which writes no workbook and so does not load the writer's library.
QString ValidSheetName(const QString& name) {
    QString out = name;
    static const QRegularExpression bad(QStringLiteral("[\\[\\]:*?/\\\\]"));
    out.replace(bad, QStringLiteral("_"));
    while (out.startsWith(u'\''))
        out.remove(0, 1);
    // 31 UTF-16 units at most (Excel's count), never half of a character
    // outside the basic plane.
    if (out.size() > 31)
        out.truncate(out.at(30).isHighSurrogate() ? 30 : 31);
    while (out.endsWith(u'\''))
        out.chop(1);
    if (out.trimmed().isEmpty())
        out = QStringLiteral("Sheet1");
    return out;
}

}  // namespace platform
