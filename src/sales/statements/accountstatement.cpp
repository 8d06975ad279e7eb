/*
 * Builds the receivables statement for one customer or one contract: an opening balance row, then
 * every bill and every payment in the day range with a running balance, and a footer with totals.
 * Each amount is formatted once with the amount pattern, and the balance is summed from the shown
 * texts, so every balance agrees to the last digit with the rows above it. The records are built
 * in memory and passed to computeListing. fillStatementGrid then merges, aligns and colours the
 * grid using paymentRows, and StatementSheetName names the exported sheet.
 */
#include "sales/statements/accountstatement.h"

#include "core/datafunctions.h"
#include "core/listing/listingcompute.h"
#include "core/salesroutines.h"
#include "platform/database.h"
#include "platform/gridmodel.h"
#include "core/listing/listingfill.h"
#include "platform/numfmt.h"
#include "platform/packedrows.h"
#include "platform/xlsxwriter_export.h"
#include "sales/documentlists.h"

#include <QSqlQuery>

#include <stdexcept>

namespace sales {

namespace {

using namespace core::listing;

platform::Database& db() {
    return platform::Database::instance();
}

// Row colours: the opening row and the payments.
constexpr int kOpeningColor = 11205017;  // light green
constexpr int kPaymentColor = 14211288;  // light grey

// Values of the hidden TYPE column; the opening row uses the bill type.
const QString kBillType = QStringLiteral("1");
const QString kPaymentType = QStringLiteral("2");

// Result columns of the in-memory records the listing is computed from.
enum Field { FType, FId, FDate, FBillNo, FInvoiceNo, FBilled, FReceived, FBalance };

// An amount as the grid shows it, read back: the running balance adds and
// subtracts the shown amounts, so it always agrees with the rows above it.
double shownValue(QString shown) {
    // Thousands separators are removed before parsing, so "1,234.50" reads as 1234.5; a text
    // ParseNumber rejects counts as 0.
    shown.remove(QLatin1Char(','));
    return platform::ParseNumber(shown).value_or(0.0);
}

// Amounts come formatted: each is formatted once and read back for the balance.
Column amountColumn(const QString& caption, int field) {
    // A text column rather than a number column, because the amounts arrive already formatted;
    // right alignment is set by hand.
    Column c = textColumn(caption, field);
    c.align = platform::GridAlign::Right;
    return c;
}

Listing statementListing() {
    Listing l;
    // The balance column is not totalled; buildStatement writes the final balance into the last
    // row instead.
    l.columns = {
        textColumn(QStringLiteral("TYPE"), FType).hide(),
        textColumn(QStringLiteral("ID"), FId).hide(),
        dateColumn(QStringLiteral("日期"), FDate),
        textColumn(QStringLiteral("单号"), FBillNo),
        textColumn(QStringLiteral("发票号"), FInvoiceNo),
        amountColumn(QStringLiteral("出库(送货)金额"), FBilled).totalled(),
        amountColumn(QStringLiteral("收款金额"), FReceived).totalled(),
        amountColumn(QStringLiteral("余额(滚动)"), FBalance),
    };
    l.captionColumn = StDate;
    l.footerCaption = QStringLiteral("合计");
    return l;
}

}  // namespace

// Result columns in order: FInterID 0, fbillno 1, the invoice column 2 (FInvoiceNo for payments,
// fchepai for bills), FDate 3, summed amount 4, one row per document. The key is trimmed, and the
// range ends before the day after the last day.
core::BoundSql StatementDocumentsStatement(const StatementInputs& in, bool payments) {
    const QString table = payments ? QStringLiteral("cqsaleshoukuan") : QStringLiteral("cqsalebill");
    const QString invoice = payments ? QStringLiteral("FInvoiceNo") : QStringLiteral("fchepai");
    const QString key = in.kind == StatementKind::Customer ? QStringLiteral("fcs") : QStringLiteral("fcontractno");
    core::BoundSql st;
    st.sql = QStringLiteral("SELECT FInterID, fbillno, %2, FDate, SUM(famount) AS amount FROM %1 "
                            "WHERE %3 = ? AND FDate >= ? AND FDate < ? "
                            "GROUP BY FInterID, fbillno, %2, FDate ORDER BY FDate ASC, FInterID ASC")
                 .arg(table, invoice, key);
    st.params = {core::TrimKey(in.key), in.from.toString(Qt::ISODate), in.to.addDays(1).toString(Qt::ISODate)};
    return st;
}

QString StatementCaption(StatementKind kind) {
    return kind == StatementKind::Customer ? QStringLiteral("应收款收款明细表(按客户)")
                                           : QStringLiteral("应收款收款明细表(按合同)");
}

QString StatementKeyLabel(StatementKind kind) {
    return kind == StatementKind::Customer ? QStringLiteral("客户名称:") : QStringLiteral("合  同  号:");
}

QString StatementKeyRefusal(StatementKind kind, const QString& key) {
    // A key made only of blanks counts as empty and is refused with the message for its kind.
    if (!core::TrimKey(key).isEmpty())
        return {};
    return kind == StatementKind::Customer ? QStringLiteral("必须选择【客户名称】！")
                                           : QStringLiteral("必须选择【合同号】！");
}

QStringList StatementKeyItems(StatementKind kind) {
    if (kind == StatementKind::Customer)
        return CustomerNames();
    // The contract choices are the distinct contract numbers found on bills.
    return DocumentDistinctValues(QStringLiteral("cqsalebill"), QStringLiteral("fcontractno"), false);
}

StatementResult buildStatement(const StatementInputs& in, const Formats& formats) {
    // The refusal message is raised as invalid_argument, so no query runs without a key.
    if (const QString refusal = StatementKeyRefusal(in.kind, in.key); !refusal.isEmpty())
        throw std::invalid_argument(refusal.toStdString());
    const QString key = core::TrimKey(in.key);
    const QString firstDay = in.from.toString(Qt::ISODate);
    const bool byCustomer = in.kind == StatementKind::Customer;
    const QString pattern = formats.amount;

    // Bills less payments before the first day, summed by the database.
    const QString opening = byCustomer ? core::GetCustomerBalanceBefore(key, firstDay)
                                       : core::GetContractBalanceBefore(key, firstDay);
    // An opening text that ParseNumber cannot read counts as 0.
    const QString openingText = platform::FormatFloat(pattern, platform::ParseNumber(opening).value_or(0.0));

    // Each amount is formatted once; the balance adds the shown amounts.
    QList<QVariantList> records;
    // Starts from the formatted opening text read back, so the first balance matches the opening
    // row exactly.
    double balance = shownValue(openingText);
    // The opening caption goes in the date column, which fillStatementGrid merges across three
    // cells; the opening amount fills both the billed column and the balance column.
    records << QVariantList{kBillType, QString(), QStringLiteral(" 期初(截至%1)").arg(firstDay), QString(),
                            QString(), openingText, QString(), openingText};

    // All bills of the range, then all payments: the balance follows that order.
    StatementResult result;
    // All bills first, then all payments, each ordered by day and key: a shown opening of 100.00,
    // a bill of 20.50 and a payment of 30.00 give balances of 120.50, then 90.50.
    for (const bool payments : {false, true}) {
        const core::BoundSql st = StatementDocumentsStatement(in, payments);
        const auto rows = db().readRows(st.sql, st.params);
        records.reserve(records.size() + rows->rowCount());
        for (int r = 0; r < rows->rowCount(); ++r) {
            const QString shown = platform::FormatFloat(pattern, platform::ParseNumber(rows->text(r, 4)).value_or(0.0));
            balance += payments ? -shownValue(shown) : shownValue(shown);
            const QString balanceText = platform::FormatFloat(pattern, balance);
            records << (payments ? QVariantList{kPaymentType, rows->text(r, 0), rows->text(r, 3), rows->text(r, 1),
                                               rows->text(r, 2), QString(), shown, balanceText}
                                 : QVariantList{kBillType, rows->text(r, 0), rows->text(r, 3), rows->text(r, 1),
                                                rows->text(r, 2), shown, QString(), balanceText});
            // records.size() after the append equals the record's grid row, because the opening
            // record sits in grid row 1 under the caption row.
            if (payments)
                result.paymentRows << int(records.size());
        }
    }

    result.listing = computeListing(statementListing(), records, formats);
    result.openingBalance = openingText;
    result.finalBalance = platform::FormatFloat(pattern, balance);
    // The last row of the computed listing gets the final balance in the balance column.
    result.listing.rows.setCell(result.listing.rows.size() - 1, StBalance, result.finalBalance);
    return result;
}

// The statement layout with one empty placeholder row and an empty footer, built without any
// query.
StatementResult emptyStatement() {
    StatementResult r;
    r.listing.listing = statementListing();
    const int cols = r.listing.listing.gridColumnCount();
    r.listing.rows.push_back(ListingRow{RowKind::Placeholder, QStringList(cols, QString())});
    r.listing.rows.push_back(ListingRow{RowKind::Footer, QStringList(cols, QString())});
    return r;
}

void fillStatementGrid(platform::GridModel& grid, const StatementResult& result) {
    using platform::GridAlign;
    grid.beginUpdate();
    fillGrid(grid, result.listing);
    const int colCount = grid.gridColCount();
    // Only a listing that starts with a detail row has an opening row to merge, centre and colour;
    // the empty statement starts with a placeholder.
    if (!result.listing.rows.empty() && result.listing.rows.kind(0) == RowKind::Detail) {
        grid.mergeCells(StDate, 1, 3, 1);
        grid.setCellAlignment(StDate, 1, GridAlign::Center);
        grid.setRowColor(1, platform::colorFromTColor(kOpeningColor));
    }
    for (int row : result.paymentRows)
        grid.setRowColor(row, platform::colorFromTColor(kPaymentColor));
    const int footer = grid.footerRow();
    if (footer > 0) {
        // The footer caption spans two cells from the date column, and the final balance is right
        // aligned.
        grid.mergeCells(StDate, footer, 2, 1);
        grid.setCellAlignment(StBalance, footer, GridAlign::Right);
    }
    // Row 0, the caption row, is centred across every column.
    for (int c = 0; c < colCount; ++c)
        grid.setCellAlignment(c, 0, GridAlign::Center);
    grid.setSortingEnabled(false);  // the running balance depends on the row order
    grid.endUpdate();
}

QString StatementSheetName(const QString& keyText, const QDate& from, const QDate& to) {
    // Characters a sheet name cannot hold are replaced with underscores.
    auto clean = [](QString t) {
        for (QChar& ch : t)
            if (QStringLiteral(":\\/?*[]").contains(ch))
                ch = QLatin1Char('_');
        return t;
    };
    // 31 characters is the sheet name limit of the workbook format.
    constexpr int kMax = 31;
    const QString key = clean(keyText);
    const QString range = QStringLiteral("(%1至%2)").arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate));
    // The full range text is 23 characters, so keys of up to 8 characters keep it; the short range
    // is 19, so keys of up to 12 fit with that.
    if (key.size() + range.size() <= kMax)
        return platform::ValidSheetName(key + range);
    // Too long: the days without dashes, and as much of the key as fits,
    // marked as shortened; a character pair is never split.
    const QString shortRange =
        QStringLiteral("(%1至%2)").arg(from.toString(QStringLiteral("yyyyMMdd")), to.toString(QStringLiteral("yyyyMMdd")));
    const QString mark = QStringLiteral("…");
    if (key.size() + shortRange.size() <= kMax)
        return platform::ValidSheetName(key + shortRange);
    // Example: a 20-character key keeps 31 - 19 - 1 = 11 characters plus the mark; if the 11th is
    // the first half of a surrogate pair, only 10 are kept.
    int keep = kMax - int(shortRange.size()) - int(mark.size());
    if (keep > 0 && key.at(keep - 1).isHighSurrogate())
        --keep;
    return platform::ValidSheetName(key.left(std::max(keep, 0)) + mark + shortRange);
}

}  // namespace sales
