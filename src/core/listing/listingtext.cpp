#include "core/listing/listingtext.h"

namespace core::listing {

namespace {

QString oneLine(QString t) {
    for (QChar& ch : t)
        if (ch == QLatin1Char('\t') || ch == QLatin1Char('\n') || ch == QLatin1Char('\r'))
            ch = QLatin1Char(' ');
    return t;
}

}  // namespace

QString listingText(const ListingResult& result) {
    const Listing& l = result.listing;
    QList<int> shown{0};
    for (int c = 1; c < l.gridColumnCount(); ++c)
        if (!l.columns.at(c - 1).hidden)
            shown << c;

    QString out;
    auto line = [&](const QStringList& cells, const ListingRow* row) {
        QStringList parts;
        for (int c : shown) {
            QString t = cells.value(c);
            if (row && row->kind == RowKind::Detail && c > 0) {
                const Column& col = l.columns.at(c - 1);
                if (col.kind == CellKind::Button)
                    t = col.buttonCaption;
                else if (col.kind == CellKind::CheckBox)
                    t = QStringLiteral("[ ]");
            }
            parts << oneLine(t);
        }
        out += parts.join(QLatin1Char('\t'));
        out += QLatin1Char('\n');
    };
    line(result.captions(), nullptr);
    for (const ListingRow& r : result.rows)
        line(r.cells, &r);
    return out;
}

}  // namespace core::listing
