#include "core/listing/listingcompute.h"

#include "core/datafunctions.h"
#include "core/sysparas.h"
#include "platform/database.h"
#include "platform/numfmt.h"
#include "platform/packedrows.h"

#include <QSqlRecord>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace core::listing {

namespace {

// Fixed-point pattern with this many decimals: 2 -> "0.00".
QString fixedPattern(int decimals) {
    return decimals > 0 ? QStringLiteral("0.") + QString(decimals, QLatin1Char('0')) : QStringLiteral("0");
}

// A displayed number read back for a sum: group separators dropped, a blank
// cell counts nothing. Anything else is a broken listing, not a zero.
double displayedValue(const QString& text, const QString& caption) {
    QString t = text;
    t.remove(QLatin1Char(','));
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
    for (QChar& ch : out)
        if (ch.unicode() >= 'A' && ch.unicode() <= 'Z')
            ch = QChar(ch.unicode() + ('a' - 'A'));
    return out;
}

// Where the values of the current result row come from.
class Records {
public:
    virtual ~Records() = default;
    virtual bool next() = 0;
    virtual bool isNull(int field) const = 0;
    virtual QString text(int field) const = 0;  // as core::VariantText shows it
    virtual double number(int field) const = 0;
};

// Values read one by one as QVariants.
class VariantRecords : public Records {
public:
    bool isNull(int field) const override { return value(field).isNull(); }
    QString text(int field) const override { return VariantText(value(field)); }
    double number(int field) const override { return value(field).toDouble(); }

protected:
    virtual QVariant value(int field) const = 0;
};

class QueryRecords : public VariantRecords {
public:
    explicit QueryRecords(QSqlQuery& q) : m_q(q) {}
    bool next() override { return m_q.next(); }

private:
    QVariant value(int field) const override { return m_q.value(field); }
    QSqlQuery& m_q;
};

class ListRecords : public VariantRecords {
public:
    explicit ListRecords(const QList<QVariantList>& rows) : m_rows(rows) {}
    bool next() override { return ++m_at < m_rows.size(); }

private:
    QVariant value(int field) const override { return m_rows.at(m_at).value(field); }
    const QList<QVariantList>& m_rows;
    qsizetype m_at = -1;
};

// Rows read in bulk: no QVariant per value.
class PackedRecords : public Records {
public:
    explicit PackedRecords(const platform::PackedRows& rows) : m_rows(rows) {}
    bool next() override { return ++m_at < m_rows.rowCount(); }
    bool isNull(int field) const override { return m_rows.isNull(m_at, field); }
    QString text(int field) const override { return m_rows.text(m_at, field); }
    double number(int field) const override { return m_rows.number(m_at, field); }

private:
    const platform::PackedRows& m_rows;
    int m_at = -1;
};

bool looksLikeIsoDay(const QString& t);

QString recordCellText(const Column& column, const Records& rec, int field, const Formats& formats) {
    switch (column.kind) {
    case CellKind::Key:
    case CellKind::Text:
        if (column.nullText && rec.isNull(field))
            return *column.nullText;
        return rec.text(field);
    case CellKind::Date: {
        QString t = rec.text(field);
        if (looksLikeIsoDay(t))
            t.truncate(10);
        return t;
    }
    case CellKind::Number:
        if (rec.isNull(field))
            return column.nullText ? *column.nullText : platform::FormatFloat(formats.pattern(column.format), 0.0);
        // A missing value counts 0, as the stored number of an empty field.
        return platform::FormatFloat(formats.pattern(column.format), rec.number(field));
    case CellKind::CheckBox:
    case CellKind::Button:
    case CellKind::Blank:
        return {};
    }
    return {};
}

class Computation {
public:
    Computation(const Listing& listing, const Formats& formats)
        : m_listing(listing), m_formats(formats), m_colCount(listing.gridColumnCount()),
          m_groupSums(m_colCount, 0.0), m_footerSums(m_colCount, 0.0),
          m_shown(size_t(m_colCount), std::numeric_limits<double>::quiet_NaN()) {
        m_result.listing = listing;
        for (int c = 1; c < m_colCount; ++c) {
            const Column& col = column(c);
            if (col.subtotal)
                m_summed << c;
            if (col.footer)
                m_totalled << c;
        }
    }

    ListingResult run(Records& records, const Progress& progress = {}) {
        while (records.next()) {
            addRecord(records);
            if (progress && m_details % 4096 == 0)
                progress(m_details);
        }
        finish();
        return std::move(m_result);
    }

private:
    const Column& column(int gridCol) const { return m_listing.columns.at(gridCol - 1); }

    // A number as its cell shows it, and the value that text reads back as
    // (read once, for the subtotal and the footer alike).
    struct Shown {
        QString text;
        double value;
    };
    Shown shownNumber(int c, double v) const {
        QString text = platform::FormatFloat(m_formats.pattern(column(c).format), v);
        const bool summed = column(c).subtotal || column(c).footer;
        const double value = summed ? displayedValue(text, column(c).caption) : 0.0;
        return Shown{std::move(text), value};
    }
    double shownValue(const ListingRow& row, int c) const {
        const double v = m_shown[size_t(c)];
        return std::isnan(v) ? displayedValue(row.cells.at(c), column(c).caption) : v;
    }

    void addRecord(const Records& rec) {
        QString key;
        QString foldedKey;
        if (m_listing.grouped) {
            QStringList parts;
            parts.reserve(m_listing.keyFields.size());
            for (int f : m_listing.keyFields)
                parts << rec.text(f);
            key = groupKey(parts);
            foldedKey = asciiFolded(key);
            if (m_details > 0 && foldedKey != m_lastKey)
                closeGroup();
        }
        const bool firstOfGroup = !m_listing.grouped || m_groupRows == 0;

        ListingRow row;
        row.kind = RowKind::Detail;
        row.cells.reserve(m_colCount);
        // The grid row number: subtotal rows take their numbers too.
        row.cells << QString::number(int(m_result.rows.size()) + 1);
        for (int c = 1; c < m_colCount; ++c) {
            const Column& col = column(c);
            if (col.kind == CellKind::Key) {
                row.cells << key;
                continue;
            }
            if (col.groupText && !firstOfGroup) {
                row.cells << QString();
                continue;
            }
            if (col.kind == CellKind::Number && col.field >= 0 && !rec.isNull(col.field)) {
                Shown n = shownNumber(c, rec.number(col.field));
                row.cells << std::move(n.text);
                m_shown[size_t(c)] = n.value;
                continue;
            }
            row.cells << (col.field >= 0 ? recordCellText(col, rec, col.field, m_formats) : QString());
        }
        for (int c : m_summed)
            m_groupSums[c] += shownValue(row, c);
        for (int c : m_totalled)
            m_footerSums[c] += shownValue(row, c);
        std::fill(m_shown.begin(), m_shown.end(), std::numeric_limits<double>::quiet_NaN());
        m_result.rows.push_back(std::move(row));
        m_lastKey = foldedKey;
        ++m_details;
        ++m_groupRows;
    }

    void closeGroup() {
        ListingRow row;
        row.kind = RowKind::Subtotal;
        row.cells = QStringList(m_colCount, QString());
        if (m_listing.captionColumn > 0 && m_listing.captionColumn < m_colCount)
            row.cells[m_listing.captionColumn] = m_listing.subtotalCaption;
        for (int c : m_summed) {
            // A sum of exactly 0 leaves its cell empty.
            if (m_groupSums[c] != 0.0)
                row.cells[c] = platform::FormatFloat(m_formats.pattern(*column(c).subtotal), m_groupSums[c]);
            m_groupSums[c] = 0.0;
        }
        m_result.rows.push_back(std::move(row));
        m_groupRows = 0;
    }

    void finish() {
        if (m_listing.grouped) {
            // The last group's subtotal; with no rows at all, a lone subtotal row.
            closeGroup();
        } else if (m_details == 0) {
            ListingRow row;
            row.kind = RowKind::Placeholder;
            row.cells = QStringList(m_colCount, QString());
            for (int c = 1; c < m_colCount; ++c)
                if (column(c).nullText)
                    row.cells[c] = *column(c).nullText;
            // Its texts count towards the totals as the grid shows them.
            for (int c : m_totalled)
                m_footerSums[c] += displayedValue(row.cells.at(c), column(c).caption);
            m_result.rows.push_back(std::move(row));
        }
        if (!m_listing.showFooter)
            return;
        ListingRow footer;
        footer.kind = RowKind::Footer;
        footer.cells = QStringList(m_colCount, QString());
        if (m_listing.captionColumn > 0 && m_listing.captionColumn < m_colCount)
            footer.cells[m_listing.captionColumn] = m_listing.footerCaption;
        const QString pattern = fixedPattern(m_listing.footerDecimals.value_or(m_formats.footerDecimals()));
        for (int c : m_totalled)
            footer.cells[c] = platform::FormatFloat(pattern, m_footerSums[c]);
        m_result.rows.push_back(std::move(footer));
    }

    const Listing& m_listing;
    const Formats& m_formats;
    const int m_colCount;
    QList<int> m_summed;
    QList<int> m_totalled;
    std::vector<double> m_groupSums;
    std::vector<double> m_footerSums;
    std::vector<double> m_shown;  // the current row's numbers as shown, NaN where none
    ListingResult m_result;
    QString m_lastKey;
    int m_details = 0;
    int m_groupRows = 0;
};

bool looksLikeIsoDay(const QString& t) {
    if (t.size() < 10 || t.at(4) != QLatin1Char('-') || t.at(7) != QLatin1Char('-'))
        return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!t.at(i).isDigit())
            return false;
    return t.size() == 10 || t.at(10) == QLatin1Char(' ') || t.at(10) == QLatin1Char('T');
}

}  // namespace

QString groupKey(const QStringList& parts) {
    if (parts.size() == 1)
        return parts.first();
    QString key;
    for (const QString& p : parts)
        key += QString::number(p.size()) + QLatin1Char(':') + p;
    return key;
}

QString cellText(const Column& column, const QVariant& value, const Formats& formats) {
    switch (column.kind) {
    case CellKind::Key:
    case CellKind::Text:
        if (value.isNull() && column.nullText)
            return *column.nullText;
        return VariantText(value);
    case CellKind::Date: {
        const QString t = VariantText(value);
        return looksLikeIsoDay(t) ? t.left(10) : t;
    }
    case CellKind::Number:
        if (value.isNull() && column.nullText)
            return *column.nullText;
        // A missing value counts 0, as the stored number of an empty field.
        return platform::FormatFloat(formats.pattern(column.format), value.isNull() ? 0.0 : value.toDouble());
    case CellKind::CheckBox:
    case CellKind::Button:
    case CellKind::Blank:
        return {};
    }
    return {};
}

ListingResult computeListing(const Listing& listing, QSqlQuery& query, const Formats& formats,
                             const Progress& progress) {
    QueryRecords records(query);
    return Computation(listing, formats).run(records, progress);
}

ListingResult computeListing(const Listing& listing, const Statement& statement, const Formats& formats,
                             platform::Database& db, const Progress& progress) {
    // Read in bulk first, then computed: no value passes through a QVariant.
    const std::shared_ptr<platform::PackedRows> rows = db.readRows(statement.sql, statement.params);
    PackedRecords records(*rows);
    return Computation(listing, formats).run(records, progress);
}

ListingResult computeListing(const Listing& listing, const Statement& statement, const Formats& formats) {
    return computeListing(listing, statement, formats, platform::Database::instance());
}

ListingResult computeListing(const Listing& listing, const QList<QVariantList>& records, const Formats& formats) {
    ListRecords r(records);
    return Computation(listing, formats).run(r);
}

}  // namespace core::listing
