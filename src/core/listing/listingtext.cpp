/*
 * Writes the caption row and then each row as tab-separated UTF-8 lines into a buffer. The buffer
 * goes to the sink when a finished line brings it to 64 KB or more, and once more at the end.
 * Column 0 is always written, other columns only when not hidden. listingText gathers the pieces
 * into one QString.
 */
#include "core/listing/listingtext.h"

namespace core::listing {

namespace {

// Tabs and line breaks become blanks from byte `from` on: in UTF-8 these
// bytes are never part of a longer character.
void oneLine(QByteArray& out, qsizetype from) {
    char* p = out.data();
    for (qsizetype i = from; i < out.size(); ++i)
        if (p[i] == '\t' || p[i] == '\n' || p[i] == '\r')
            p[i] = ' ';
}

}  // namespace

void writeListingText(const ListingResult& result, const std::function<void(QByteArrayView)>& sink) {
    // Flushing only after a whole line keeps lines whole within a piece; the extra 4096 bytes of
    // reserve cover the line that crosses the limit.
    constexpr qsizetype kChunk = 1 << 16;
    const Listing& l = result.listing;
    QList<int> shown{0};
    for (int c = 1; c < l.gridColumnCount(); ++c)
        if (!l.columns.at(c - 1).hidden)
            shown << c;

    QByteArray out;
    out.reserve(kChunk + 4096);
    auto flushIfFull = [&] {
        if (out.size() >= kChunk) {
            sink(out);
            out.clear();
        }
    };
    const QStringList captions = result.captions();
    for (int i = 0; i < shown.size(); ++i) {
        if (i > 0)
            out += '\t';
        const qsizetype at = out.size();
        out += captions.value(shown[i]).toUtf8();
        oneLine(out, at);
    }
    out += '\n';
    const ListingRows& rows = result.rows;
    for (size_t r = 0; r < rows.size(); ++r) {
        const bool detail = rows.kind(r) == RowKind::Detail;
        for (int i = 0; i < shown.size(); ++i) {
            const int c = shown[i];
            if (i > 0)
                out += '\t';
            // Buttons and check boxes take their text from the column definition only on detail
            // rows; other rows use their own cell text.
            if (detail && c > 0) {
                const Column& col = l.columns.at(c - 1);
                if (col.kind == CellKind::Button) {
                    out += col.buttonCaption.toUtf8();
                    continue;
                }
                if (col.kind == CellKind::CheckBox) {
                    out += "[ ]";
                    continue;
                }
            }
            // Only this cell's bytes are flattened, leaving the tab written before it.
            const qsizetype at = out.size();
            rows.appendUtf8(r, c, out);
            oneLine(out, at);
        }
        out += '\n';
        flushIfFull();
    }
    if (!out.isEmpty())
        sink(out);
}

QString listingText(const ListingResult& result) {
    QByteArray all;
    writeListingText(result, [&](QByteArrayView piece) { all.append(piece); });
    return QString::fromUtf8(all);
}

}  // namespace core::listing
