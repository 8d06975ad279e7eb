/*
 * Turns the statement's result rows into a ListingResult in one pass. All rows are first read into
 * PackedRows. RowsBuilder::start then sets up the shared row data with one CellFormat per column,
 * and Computation walks the records in order. A record opens a new group when its key fields
 * differ from the previous record's, so the statement must order its rows by key; equal keys that
 * are not adjacent form separate groups. Detail rows are stored as references to their record,
 * while subtotal, placeholder and footer rows are stored as texts. The sums are taken from the
 * values as their cells display them.
 */
#include "core/listing/listingcompute.h"

#include "core/datafunctions.h"
#include "core/listing/listingrowsdata.h"
#include "core/sysparas.h"
#include "platform/database.h"
#include "platform/numfmt.h"
#include "platform/packedrows.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace core::listing {

namespace {

// Fixed-point pattern with this many decimals: 2 -> "0.00".
QString fixedPattern(int decimals) {
    // 3 gives "0.000"; 0 or any negative count gives "0".
    return decimals > 0 ? QStringLiteral("0.") + QString(decimals, QLatin1Char('0')) : QStringLiteral("0");
}

// A displayed number read back for a sum: group separators dropped, a blank
// cell counts nothing. Anything else is a broken listing, not a zero.
double displayedValue(const QString& text, const QString& caption) {
    QString t = text;
    t.remove(QLatin1Char(','));
    // Commas are removed before the blank test: "1,234.50" reads 1234.5, "  " reads 0, and "abc"
    // throws, which ends the whole computation.
    if (t.trimmed().isEmpty())
        return 0.0;
    const std::optional<double> v = platform::ParseNumber(t);
    if (!v)
        throw std::runtime_error(
            QStringLiteral("“%1”列中的“%2”不是数字，无法合计").arg(caption, text).toStdString());
    return *v;
}

// Keys compare as the database compares its text columns: Latin letters
// without regard to case, so "ACME" and "Acme", which the statement groups and
// orders as one customer, stay one group of the listing.
QString asciiFolded(const QString& key) {
    QString out = key;
    // Only ASCII A to Z are folded; accented or other non-Latin letters keep their case.
    for (QChar& ch : out)
        if (ch.unicode() >= 'A' && ch.unicode() <= 'Z')
            ch = QChar(ch.unicode() + ('a' - 'A'));
    return out;
}

// Latin letters compare without regard to case, as in asciiFolded.
bool foldedEqual(QByteArrayView a, QByteArrayView b) {
    // Different byte lengths can never be equal, because only ASCII letters fold and each of them
    // is one byte in UTF-8.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x == y)
            continue;
        if (x >= 'A' && x <= 'Z')
            x = char(x + ('a' - 'A'));
        if (y >= 'A' && y <= 'Z')
            y = char(y + ('a' - 'A'));
        if (x != y)
            return false;
    }
    return true;
}

// A text cell read back for a sum, from its UTF-8 bytes.
double textValue(QByteArrayView utf8, const QString& caption) {
    QByteArray t = utf8.toByteArray();
    t.replace(',', QByteArray());
    const QByteArray trimmed = t.trimmed();
    if (trimmed.isEmpty())
        return 0.0;
    double v = 0;
    // Fast path over the bytes. Any text that is not entirely consumed, is not finite, or starts
    // with '+' goes to displayedValue, which parses it or throws.
    const auto [ptr, ec] = std::from_chars(trimmed.constData(), trimmed.constData() + trimmed.size(), v);
    if (ec == std::errc() && ptr == trimmed.constData() + trimmed.size() && std::isfinite(v) &&
        trimmed.at(0) != '+')
        return v;
    return displayedValue(QString::fromUtf8(utf8), caption);
}

class Computation {
public:
    // m_colCount includes grid column 0, so the sum vectors are indexed by grid column and their
    // slot 0 stays unused. m_counted joins the subtotal and footer columns, so each cell is read
    // back once per record.
    Computation(const Listing& listing, const Formats& formats)
        : m_listing(listing), m_formats(formats), m_colCount(listing.gridColumnCount()),
          m_groupSums(m_colCount, 0.0), m_footerSums(m_colCount, 0.0) {
        m_result.listing = listing;
        for (int c = 1; c < m_colCount; ++c) {
            const Column& col = column(c);
            if (col.subtotal)
                m_summed << c;
            if (col.footer)
                m_totalled << c;
            if (col.subtotal || col.footer)
                m_counted << c;
        }
    }

    ListingResult run(std::shared_ptr<const platform::PackedRows> records, const Progress& progress = {}) {
        m_records = records.get();
        // The records move into the row data, which keeps them alive; m_records stays a plain
        // pointer into them.
        m_data = &RowsBuilder::start(m_result.rows, m_listing, m_formats, std::move(records));
        const int count = m_records->rowCount();
        // Reserves room for every detail row, one subtotal per four records when grouped, and two
        // more rows.
        m_data->entries.reserve(size_t(count) + (m_listing.grouped ? size_t(count) / 4 : 0) + 2);
        for (int r = 0; r < count; ++r) {
            addRecord(r);
            // m_details has already been incremented, so progress is reported after records 4096,
            // 8192, and so on.
            if (progress && m_details % 4096 == 0)
                progress(m_details);
        }
        finish();
        // m_result is moved out, so a Computation is run only once.
        return std::move(m_result);
    }

private:
    using Entry = ListingRows::Data::Entry;
    const Column& column(int gridCol) const { return m_listing.columns.at(gridCol - 1); }

    // Key fields compare text against text by their folded bytes and integer against integer by
    // value. Every other pairing, such as a real, a null or mixed kinds, compares the folded texts
    // of the two cells.
    bool sameGroup(int a, int b) const {
        for (int f : m_listing.keyFields) {
            const platform::PackedRows::Cell x = m_records->cell(a, f);
            const platform::PackedRows::Cell y = m_records->cell(b, f);
            using K = platform::PackedRows::Kind;
            if (x.kind == K::Text && y.kind == K::Text) {
                if (!foldedEqual(x.utf8, y.utf8))
                    return false;
            } else if (x.kind == K::Integer && y.kind == K::Integer) {
                if (x.integer != y.integer)
                    return false;
            } else if (asciiFolded(m_records->text(a, f)) != asciiFolded(m_records->text(b, f))) {
                return false;
            }
        }
        return true;
    }

    // The value the row's cell in grid column c shows, read back as a number.
    double shownValue(int record, int c, bool firstOfGroup) const {
        const Column& col = column(c);
        const CellFormat& f = m_data->cols[size_t(c - 1)];
        if (col.kind == CellKind::Key)
            return displayedValue(m_data->keyText(record), col.caption);
        // Returns 0 for cells that show nothing: repeated columns after a group's first row, and
        // columns without a field.
        if ((col.groupText && !firstOfGroup) || col.field < 0)
            return 0.0;
        const platform::PackedRows::Cell cell = m_records->cell(record, col.field);
        using K = platform::PackedRows::Kind;
        // Date columns ignore nullText here, so their NULLs count 0 through the switch below.
        const bool nullShown = cell.kind == K::Null && col.nullText && col.kind != CellKind::Date;
        if (nullShown)
            return displayedValue(*col.nullText, col.caption);
        switch (col.kind) {
        case CellKind::Number: {
            if (cell.kind == K::Null)
                return 0.0;
            const double v = m_records->number(record, col.field);
            // A number is summed as its rounded, displayed value, so the subtotals match the
            // visible cells.
            if (const std::optional<double> shown = f.pattern.shownValue(v))
                return *shown;
            return displayedValue(f.pattern.text(v), col.caption);  // raises the error
        }
        case CellKind::Text:
        case CellKind::Date:
            switch (cell.kind) {
            case K::Null:
                return 0.0;
            case K::Integer:
                return double(cell.integer);
            case K::Real:
                // As its text of 15 significant digits reads back.
                return displayedValue(m_records->text(record, col.field), col.caption);
            case K::Text:
                if (col.kind == CellKind::Date) {
                    QString t = m_records->text(record, col.field);
                    // An ISO day with a time part is cut to its first ten characters before it is
                    // read back.
                    if (looksLikeIsoDay(QStringView(t)))
                        t.truncate(10);
                    return displayedValue(t, col.caption);
                }
                return textValue(cell.utf8, col.caption);
            }
            return 0.0;
        default:
            return 0.0;
        }
    }

    void addRecord(int record) {
        // The previous group is closed before firstOfGroup is decided, because closeGroup resets
        // m_groupRows. In a flat listing every row counts as first, so repeated columns are summed
        // on every row.
        if (m_listing.grouped && m_details > 0 && !sameGroup(m_lastRecord, record))
            closeGroup();
        const bool firstOfGroup = !m_listing.grouped || m_groupRows == 0;
        for (int c : m_counted) {
            const double v = shownValue(record, c, firstOfGroup);
            if (column(c).subtotal)
                m_groupSums[c] += v;
            if (column(c).footer)
                m_footerSums[c] += v;
        }
        // The last flag marks a row that refers to a record; text rows pass false, and their first
        // field indexes `texts` instead.
        m_data->entries.push_back(Entry{quint32(record), RowKind::Detail, firstOfGroup, true});
        m_lastRecord = record;
        ++m_details;
        ++m_groupRows;
    }

    void addTextRow(RowKind kind, QStringList cells) {
        // The index is taken before the push, so it names the element added on the next line.
        m_data->entries.push_back(Entry{quint32(m_data->texts.size()), kind, true, false});
        m_data->texts.push_back(std::move(cells));
    }

    void closeGroup() {
        QStringList cells(m_colCount, QString());
        // A caption column outside 1..n-1 drops the caption silently.
        if (m_listing.captionColumn > 0 && m_listing.captionColumn < m_colCount)
            cells[m_listing.captionColumn] = m_listing.subtotalCaption;
        for (int c : m_summed) {
            // A sum of exactly 0 leaves its cell empty.
            if (m_groupSums[c] != 0.0)
                cells[c] = platform::FormatFloat(m_formats.pattern(*column(c).subtotal), m_groupSums[c]);
            m_groupSums[c] = 0.0;
        }
        addTextRow(RowKind::Subtotal, std::move(cells));
        m_groupRows = 0;
    }

    void finish() {
        // With no records, a grouped listing gets a subtotal row that holds only its caption.
        if (m_listing.grouped) {
            // The last group's subtotal; with no rows at all, a lone subtotal row.
            closeGroup();
        } else if (m_details == 0) {
            QStringList cells(m_colCount, QString());
            for (int c = 1; c < m_colCount; ++c)
                if (column(c).nullText)
                    cells[c] = *column(c).nullText;
            // Its texts count towards the totals as the grid shows them.
            for (int c : m_totalled)
                m_footerSums[c] += displayedValue(cells.at(c), column(c).caption);
            addTextRow(RowKind::Placeholder, std::move(cells));
        }
        if (!m_listing.showFooter)
            return;
        QStringList footer(m_colCount, QString());
        if (m_listing.captionColumn > 0 && m_listing.captionColumn < m_colCount)
            footer[m_listing.captionColumn] = m_listing.footerCaption;
        // With no override and qty "0.000", the footer pattern is "0.000".
        const QString pattern = fixedPattern(m_listing.footerDecimals.value_or(m_formats.footerDecimals()));
        for (int c : m_totalled)
            footer[c] = platform::FormatFloat(pattern, m_footerSums[c]);
        addTextRow(RowKind::Footer, std::move(footer));
    }

    const Listing& m_listing;
    const Formats& m_formats;
    const int m_colCount;
    QList<int> m_summed;
    QList<int> m_totalled;
    QList<int> m_counted;
    std::vector<double> m_groupSums;
    std::vector<double> m_footerSums;
    ListingResult m_result;
    const platform::PackedRows* m_records = nullptr;
    ListingRows::Data* m_data = nullptr;
    int m_lastRecord = -1;
    int m_details = 0;
    int m_groupRows = 0;
};

}  // namespace

QString groupKey(const QStringList& parts) {
    if (parts.size() == 1)
        return parts.first();
    QString key;
    for (const QString& p : parts)
        key += QString::number(p.size()) + QLatin1Char(':') + p;
    return key;
}

ListingResult computeListing(const Listing& listing, const Statement& statement, const Formats& formats,
                             platform::Database& db, const Progress& progress) {
    // Read in bulk first, then computed: no value passes through a QVariant,
    // and the statement is done (its read lock let go) before any row is made.
    std::shared_ptr<const platform::PackedRows> rows = db.readRows(statement.sql, statement.params);
    return Computation(listing, formats).run(std::move(rows), progress);
}

ListingResult computeListing(const Listing& listing, const Statement& statement, const Formats& formats) {
    return computeListing(listing, statement, formats, platform::Database::instance());
}

ListingResult computeListing(const Listing& listing, const QList<QVariantList>& records, const Formats& formats) {
    int fields = 0;
    for (const QVariantList& r : records)
        fields = std::max(fields, int(r.size()));
    // The widest record sets the field count. Shorter records are padded with default QVariants,
    // because QList::value returns one past the end.
    auto rows = std::make_shared<platform::PackedRows>(fields);
    for (const QVariantList& r : records)
        for (int i = 0; i < fields; ++i)
            rows->addValue(r.value(i));
    // No progress callback here, since the rows are already in memory.
    return Computation(listing, formats).run(std::move(rows));
}

// With no records, the placeholder row and, when shown, the footer row are all blank.
ListingResult setUpListing(const Listing& listing) {
    ListingResult r;
    r.listing = listing;
    const QStringList blank(listing.gridColumnCount(), QString());
    r.rows.push_back({RowKind::Placeholder, blank});
    if (listing.showFooter)
        r.rows.push_back({RowKind::Footer, blank});
    return r;
}

ListingRows::Data& RowsBuilder::start(ListingRows& rows, const Listing& listing, const Formats& formats,
                                      std::shared_ptr<const platform::PackedRows> records) {
    // Replaces any earlier data, so rows copied out before this keep their own shared data.
    rows.d = std::make_shared<ListingRows::Data>();
    ListingRows::Data& d = *rows.d;
    d.colCount = listing.gridColumnCount();
    if (listing.grouped)
        d.keyFields = listing.keyFields;  // a flat listing's key cells stay empty
    d.records = std::move(records);
    d.cols.reserve(size_t(listing.columns.size()));
    for (const Column& c : listing.columns)
        d.cols.push_back(CellFormat{c.kind, c.field, c.groupText && listing.grouped, c.nullText,
                                    platform::NumberPattern(formats.pattern(c.format))});
    return d;
}

}  // namespace core::listing
