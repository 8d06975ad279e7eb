/*
 * Holds the rows of a computed listing as one shared Data block, which the grid reads through
 * GridRowSource and ListingRows copies before its first write. Each entry is either packed or a
 * text row. A packed entry points at a record of the shared PackedRows and is formatted on demand
 * through its column's CellFormat; a text row keeps its cells in texts. cellText builds one
 * QString per cell, while appendUtf8 writes the same text straight into a byte buffer and uses the
 * record's typed cell to avoid a QString where it can. push_back and setCell both go through
 * mutableData.
 */
#include "core/listing/listingrowsdata.h"
#include "core/listing/listingcompute.h"

#include <charconv>

namespace core::listing {

namespace {

// Empty source for gridRows before any row exists; the static lives for the whole run, so an
// aliasing pointer to it that owns nothing never dangles.
const ListingRows::Data& emptyData() {
    static const ListingRows::Data d;
    return d;
}

// 24 chars hold any qint64, whose longest text, the minimum, has 20 chars, so to_chars cannot run
// out of room.
void appendNumber(qint64 v, QByteArray& out) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr - buf);
}

}  // namespace

// Checks only the shape: four digits, '-', two digits, '-', two digits, then the end, ' ' or 'T';
// a month or day of 99 passes. Texts shorter than 10 are rejected before any at() call.
bool looksLikeIsoDay(QStringView t) {
    if (t.size() < 10 || t.at(4) != u'-' || t.at(7) != u'-')
        return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!t.at(i).isDigit())
            return false;
    return t.size() == 10 || t.at(10) == u' ' || t.at(10) == u'T';
}

// Byte form of the same test for UTF-8 read straight from the records; it must accept exactly what
// the QStringView form accepts, so cellText and appendUtf8 cut the same cells.
bool looksLikeIsoDay(QByteArrayView t) {
    if (t.size() < 10 || t.at(4) != '-' || t.at(7) != '-')
        return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (t.at(i) < '0' || t.at(i) > '9')
            return false;
    return t.size() == 10 || t.at(10) == ' ' || t.at(10) == 'T';
}

// Joins the record's texts of the key fields through groupKey, in keyFields order.
QString ListingRows::Data::keyText(int record) const {
    QStringList parts;
    parts.reserve(keyFields.size());
    for (int f : keyFields)
        parts << records->text(record, f);
    return groupKey(parts);
}

// Out-of-range row or column gives an empty text, and a text row past its own length gives empty
// through value(). For packed rows, column 0 is the 1-based grid row and column c reads cols[c -
// 1]; row 4, column 2 formats field cols[1].field of record e.index.
QString ListingRows::Data::cellText(int row, int col) const {
    if (row < 0 || size_t(row) >= entries.size() || col < 0 || col >= colCount)
        return {};
    const Entry& e = entries[size_t(row)];
    if (!e.packed)
        return texts[e.index].value(col);
    if (col == 0)
        return QString::number(row + 1);  // the grid row number: subtotal rows take theirs too
    const CellFormat& f = cols[size_t(col - 1)];
    const int r = int(e.index);
    if (f.kind == CellKind::Key)
        return keyText(r);
    // Group-text columns show only on the first row of a group and are blank below it; a column
    // with no field is always blank.
    if ((f.groupText && !e.firstOfGroup) || f.field < 0)
        return {};
    switch (f.kind) {
    case CellKind::Key:
    case CellKind::Text:
        if (f.nullText && records->isNull(r, f.field))
            return *f.nullText;
        return records->text(r, f.field);
    // Only the leading yyyy-MM-dd of an ISO text stays, so a time after ' ' or 'T' is cut; other
    // texts show unchanged.
    case CellKind::Date: {
        QString t = records->text(r, f.field);
        if (looksLikeIsoDay(QStringView(t)))
            t.truncate(10);
        return t;
    }
    case CellKind::Number:
        // A null number shows nullText when the column has one, else the pattern's text for 0.
        if (records->isNull(r, f.field))
            return f.nullText ? *f.nullText : f.pattern.text(0.0);
        // A missing value counts 0, as the stored number of an empty field.
        return f.pattern.text(records->number(r, f.field));
    case CellKind::CheckBox:
    case CellKind::Button:
    case CellKind::Blank:
        return {};
    }
    return {};
}

ListingRows::ListingRows() = default;

size_t ListingRows::size() const {
    return d ? d->entries.size() : 0;
}

// Out-of-range rows and empty rows report Detail instead of failing.
RowKind ListingRows::kind(size_t row) const {
    return d && row < d->entries.size() ? d->entries[row].kind : RowKind::Detail;
}

QString ListingRows::cell(size_t row, int col) const {
    return d ? d->cellText(int(row), col) : QString();
}

// Text rows return their stored list as is, which may be shorter than colCount; packed rows get
// colCount cells from cellText.
QStringList ListingRows::cells(size_t row) const {
    QStringList out;
    if (!d || row >= d->entries.size())
        return out;
    const ListingRows::Data::Entry& e = d->entries[row];
    if (!e.packed)
        return d->texts[e.index];
    out.reserve(d->colCount);
    for (int c = 0; c < d->colCount; ++c)
        out << d->cellText(int(row), c);
    return out;
}

ListingRow ListingRows::operator[](size_t row) const {
    return ListingRow{kind(row), cells(row)};
}

// Copy-on-write: creates Data on first use and clones it while a grid from gridRows or a copied
// ListingRows still holds it. Take references only after this call, since it can replace d.
ListingRows::Data& ListingRows::mutableData() {
    if (!d)
        d = std::make_shared<Data>();
    else if (d.use_count() > 1)
        d = std::make_shared<Data>(*d);  // the grid or another copy keeps the old rows
    return *d;
}

// colCount grows to the widest row pushed. The entry is a text row (firstOfGroup true, packed
// false) indexing the next slot of texts.
void ListingRows::push_back(const ListingRow& row) {
    Data& data = mutableData();
    data.colCount = std::max(data.colCount, int(row.cells.size()));
    data.entries.push_back(Data::Entry{quint32(data.texts.size()), row.kind, true, false});
    data.texts.push_back(row.cells);
}

// The current cells are read first, because a packed row's texts come from its record and formats.
// A packed row turns into a text row with its formatted values frozen. Writing past the end pads
// with empty texts, so setting column 3 of a 2-cell row gives 4 cells.
void ListingRows::setCell(size_t row, int col, const QString& text) {
    if (!d || row >= d->entries.size() || col < 0)
        return;
    QStringList cells = this->cells(row);
    Data& data = mutableData();
    Data::Entry& e = data.entries[row];
    if (e.packed) {
        // The row's kind stays; its texts are its own from now on.
        e.index = quint32(data.texts.size());
        e.packed = false;
        data.texts.push_back(QStringList());
    }
    if (cells.size() <= col)
        cells.resize(col + 1);
    cells[col] = text;
    data.texts[e.index] = std::move(cells);
}

// Appends the same text as cellText in UTF-8 and silently ignores bad bounds. Text rows and kinds
// with no direct byte form go through cellText.
void ListingRows::appendUtf8(size_t row, int col, QByteArray& out) const {
    if (!d || row >= d->entries.size() || col < 0 || col >= d->colCount)
        return;
    const Data& data = *d;
    const Data::Entry& e = data.entries[row];
    if (!e.packed) {
        out.append(data.cellText(int(row), col).toUtf8());
        return;
    }
    if (col == 0) {
        appendNumber(qint64(row) + 1, out);
        return;
    }
    const CellFormat& f = data.cols[size_t(col - 1)];
    const int r = int(e.index);
    if (f.kind == CellKind::Key) {
        out.append(data.keyText(r).toUtf8());
        return;
    }
    if ((f.groupText && !e.firstOfGroup) || f.field < 0)
        return;
    // The record's cell is read once; the switches below choose the byte path by its stored kind.
    const platform::PackedRows::Cell c = data.records->cell(r, f.field);
    using platform::PackedRows;
    switch (f.kind) {
    // Stored text is appended as is, integers as plain digits and null as nullText; anything else,
    // such as a real, falls back to cellText.
    case CellKind::Text:
        if (c.kind == PackedRows::Kind::Text)
            out.append(c.utf8);
        else if (c.kind == PackedRows::Kind::Integer)
            appendNumber(c.integer, out);
        else if (c.kind == PackedRows::Kind::Null && f.nullText)
            out.append(f.nullText->toUtf8());
        else
            out.append(data.cellText(int(row), col).toUtf8());
        return;
    case CellKind::Date:
        if (c.kind == PackedRows::Kind::Text)
            out.append(looksLikeIsoDay(c.utf8) ? c.utf8.first(10) : c.utf8);
        else
            out.append(data.cellText(int(row), col).toUtf8());
        return;
    // Null follows cellText (nullText, else the pattern for 0); a stored text is turned into a
    // number through records->number.
    case CellKind::Number:
        switch (c.kind) {
        case PackedRows::Kind::Null:
            if (f.nullText)
                out.append(f.nullText->toUtf8());
            else
                f.pattern.appendUtf8(0.0, out);
            return;
        case PackedRows::Kind::Integer:
            f.pattern.appendUtf8(double(c.integer), out);
            return;
        case PackedRows::Kind::Real:
            f.pattern.appendUtf8(c.real, out);
            return;
        case PackedRows::Kind::Text:
            f.pattern.appendUtf8(data.records->number(r, f.field), out);
            return;
        }
        return;
    default:
        return;
    }
}

// Hands the grid the shared Data itself, so later writes copy away from it; with no Data it
// returns a pointer to the static empty source that owns nothing.
std::shared_ptr<const platform::GridRowSource> ListingRows::gridRows() const {
    if (!d)
        return std::shared_ptr<const platform::GridRowSource>(std::shared_ptr<void>(), &emptyData());
    return d;
}

// Counts entry capacity and the records; texts are not counted.
size_t ListingRows::bytesUsed() const {
    if (!d)
        return 0;
    size_t n = d->entries.capacity() * sizeof(Data::Entry);
    if (d->records)
        n += d->records->bytesUsed();
    return n;
}

}  // namespace core::listing
