#pragma once
// Grouped and flat listings: a description (this file), one computation from
// a bound statement into rows of explicit kinds (listingcompute.h), and a
// fill of those rows into a grid model (listingfill.h) or into tab-separated
// text (listingtext.h). No widgets, so tests and the command-line listing tool
// run exactly what the windows show.
//
// Usage (a window or a tool):
//
//   using namespace core::listing;
//   Listing l;
//   l.grouped = true;
//   l.keyFields = {0};                                  // FInterID makes the key, shown in column 1
//   l.columns = {keyColumn("ID"),                       // grid column 1
//                textColumn("单号", 1).repeated(),      // grid column 2, on a group's first row only
//                numberColumn("数量", 2, NumberFormat::Qty).summed(NumberFormat::Qty).totalled()};
//   l.captionColumn = 2;                                // subtotal and footer captions go here
//   l.subtotalCaption = "本单小计";
//   l.footerCaption = "所有合计";
//   Statement st{"SELECT FInterID, fbillno, fqty FROM cqsalebill WHERE fdate >= ? ORDER BY FInterID",
//                {from}};
//   ListingResult r = computeListing(l, st, Formats::fromSysParas());
//   fillGrid(*gridView->model(), r);                    // then gridView->autoSizeColumns()
//
// Row kinds are decided while the rows are computed, never read back from cell
// texts, so an empty key, or a key that equals a caption, stays a detail row.
// Keys made of several fields are joined so that ("AB","C") and ("A","BC")
// differ (see groupKey); keys compare without regard to the case of Latin
// letters, as the database's text columns do. Subtotals and the footer sum
// the numbers as displayed (rounded as their cells show them), so they agree
// with the rows above them, without making the texts.
#include "core/boundsql.h"
#include "platform/gridmodel.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

namespace platform {
class GridRowSource;
}

namespace core::listing {

// Which number pattern of the system parameters a number is written with.
enum class NumberFormat {
    Qty,     // QtyFormat (数量精度)
    Price,   // PriceFormat (单价精度)
    Amount,  // AmountFormat ("0.00")
};

// The three patterns, taken once per listing.
struct Formats {
    QString qty = QStringLiteral("0.00");
    QString price = QStringLiteral("0.00");
    QString amount = QStringLiteral("0.00");

    static Formats fromSysParas();
    QString pattern(NumberFormat f) const;
    // Decimals of footer totals: the longer of the quantity and price pattern
    // texts less two ("0.000" -> 3), at least 2.
    int footerDecimals() const;
};

enum class CellKind {
    Key,       // the group key (grouped listings: grid column 1)
    Text,      // the stored value as text; empty for NULL
    Date,      // the day part ("yyyy-MM-dd") of a stored date, other texts as they are
    Number,    // the stored value as a number (NULL counts 0), written with `format`
    CheckBox,  // an unticked check box on every detail row
    Button,    // a push button on every detail row
    Blank,     // nothing from the row
};

struct Column {
    QString caption;
    CellKind kind = CellKind::Text;
    int field = -1;  // index of the statement's result column
    NumberFormat format = NumberFormat::Amount;
    platform::GridAlign align = platform::GridAlign::Left;
    // Emptied on every detail row of a group but its first.
    bool groupText = false;
    // Summed into each subtotal row, written with this pattern.
    std::optional<NumberFormat> subtotal;
    // Totalled into the footer row.
    bool footer = false;
    // Text of a NULL value instead of its formatted 0 (also the text of the
    // placeholder row of an empty flat listing).
    std::optional<QString> nullText;
    QString buttonCaption;
    // Fixed width in pixels; -1 leaves the width to the window's sizing.
    int width = -1;
    bool hidden = false;

    Column& repeated() { groupText = true; return *this; }
    Column& summed(NumberFormat f) { subtotal = f; return *this; }
    Column& totalled() { footer = true; return *this; }
    Column& centred() { align = platform::GridAlign::Center; return *this; }
    Column& hide() { hidden = true; return *this; }
    Column& whenNull(const QString& text) { nullText = text; return *this; }
    Column& fixedWidth(int pixels) { width = pixels; return *this; }
};

Column keyColumn(const QString& caption);  // hidden
Column textColumn(const QString& caption, int field);
Column dateColumn(const QString& caption, int field);
Column numberColumn(const QString& caption, int field, NumberFormat format);
Column checkBoxColumn(const QString& caption);
Column buttonColumn(const QString& caption, const QString& buttonCaption);

struct Listing {
    QList<Column> columns;  // grid columns 1..n; column 0 holds the row numbers
    bool grouped = false;
    QList<int> keyFields;  // result columns whose texts make a row's group key
    int captionColumn = 1; // grid column of the subtotal and footer captions
    QString subtotalCaption;
    QString footerCaption;
    bool showFooter = true;
    // Footer totals: this many decimals instead of Formats::footerDecimals().
    std::optional<int> footerDecimals;
    // Clicking a caption sorts the rows (flat listings only).
    bool sortable = false;

    int gridColumnCount() const { return int(columns.size()) + 1; }
};

// A statement with its bound values.
using Statement = core::BoundSql;

enum class RowKind {
    Detail,       // one result row of the statement
    Subtotal,     // after the last detail row of each group
    Footer,       // the totals, always last
    Placeholder,  // the one empty row of a flat listing without result rows
};

struct ListingRow {
    RowKind kind = RowKind::Detail;
    QStringList cells;  // grid columns 0..n
};

// The rows of a computed listing, grid rows 1... Detail rows stay the
// statement's values as read (PackedRows) and make a cell's text only when it
// is asked for: shown, written out, exported, sorted. Subtotal, footer and
// placeholder rows hold their texts. Copies share the rows until one of them
// is changed.
class ListingRows {
public:
    ListingRows();

    size_t size() const;
    bool empty() const { return size() == 0; }
    RowKind kind(size_t row) const;
    QString cell(size_t row, int col) const;  // grid column col; "" out of range
    QStringList cells(size_t row) const;
    ListingRow operator[](size_t row) const;  // its kind and texts
    ListingRow front() const { return (*this)[0]; }
    ListingRow back() const { return (*this)[size() - 1]; }

    // A row of texts at the end.
    void push_back(const ListingRow& row);
    // A detail row written to keeps texts of its own from then on.
    void setCell(size_t row, int col, const QString& text);

    // The cell's text as UTF-8, appended: numbers and stored texts go there
    // without a QString on the way (the listing tool's output).
    void appendUtf8(size_t row, int col, QByteArray& out) const;

    // The rows as a grid shows them: row i of the source is row i here.
    std::shared_ptr<const platform::GridRowSource> gridRows() const;
    // Bytes held by the rows (values and row index), for memory figures.
    size_t bytesUsed() const;

    class const_iterator {
    public:
        using value_type = ListingRow;
        using difference_type = std::ptrdiff_t;
        const_iterator(const ListingRows* rows, size_t at) : m_rows(rows), m_at(at) {}
        ListingRow operator*() const { return (*m_rows)[m_at]; }
        const_iterator& operator++() { ++m_at; return *this; }
        bool operator==(const const_iterator& o) const { return m_at == o.m_at; }
        bool operator!=(const const_iterator& o) const { return m_at != o.m_at; }

    private:
        const ListingRows* m_rows;
        size_t m_at;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    struct Data;

private:
    friend class RowsBuilder;
    Data& mutableData();
    std::shared_ptr<Data> d;
};

struct ListingResult {
    Listing listing;
    ListingRows rows;              // grid rows 1..; the caption row is listing.columns
    QStringList captions() const;  // grid row 0, column 0 empty
};

// The subtotal rows' colour, TColor 13883868.
QColor subtotalColor();

}  // namespace core::listing
