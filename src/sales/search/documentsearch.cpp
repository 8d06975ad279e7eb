/*
 * Builds the document search for bills, quotes and payments: a parameterised statement over a
 * range of whole days and an optional customer text, plus the column description the rows are
 * computed and shown with. Bills and quotes group their line rows into one row per document from a
 * fixed column list. Payments take their columns, captions, widths and alignment from the grid
 * settings rows, and each field is matched against the real columns of cqsaleshoukuan before it
 * enters SQL. runDocumentSearch pairs a listing with its statement and hands both to
 * computeListing; deleting parses the key as a whole number first, then dispatches by kind.
 */
#include "sales/search/documentsearch.h"

#include "core/datafunctions.h"
#include "core/gridfill.h"
#include "core/listing/listingcompute.h"
#include "core/searchcondition.h"
#include "platform/database.h"
#include "sales/billstore.h"
#include "sales/documentstore.h"
#include "sales/paymentstore.h"

#include <QSqlQuery>

#include <stdexcept>

namespace sales {

namespace {

using namespace core::listing;

platform::Database& db() {
    return platform::Database::instance();
}

const QString kPaymentGridKey = QStringLiteral("cqsaleshoukuan");

// One row of the payment grid settings.
struct PaymentSetting {
    QString field;  // the real column name, checked against the table
    QString caption;
    int width = 0;
    platform::GridAlign align = platform::GridAlign::Unset;
};

// Fields, captions and widths in one read, so they cannot fall out of step;
// a field the table does not have is refused rather than pasted into SQL.
QList<PaymentSetting> paymentSettings() {
    // The table's own column names, compared below without letter case; a matched setting keeps
    // the table's spelling, not the setting's.
    const QStringList real = db().columns(QStringLiteral("cqsaleshoukuan"));
    QSqlQuery q = db().query(QStringLiteral("SELECT ffieldname, fshowname, fwidth, falign FROM picxGridsetting "
                                            "WHERE ftablename = ? AND fhide = 0 ORDER BY findex, fitemid"),
                             {kPaymentGridKey});
    QList<PaymentSetting> out;
    while (q.next()) {
        PaymentSetting s;
        // A field that matches no column raises SqlError, so one bad settings row refuses the
        // whole layout rather than producing a statement that cannot run.
        const QString field = core::VariantText(q.value(0)).trimmed();
        for (const QString& c : real)
            if (c.compare(field, Qt::CaseInsensitive) == 0)
                s.field = c;
        if (s.field.isEmpty())
            throw platform::SqlError(
                QStringLiteral("表格设置中的列“%1”不在表“cqsaleshoukuan”中").arg(field));
        s.caption = core::VariantText(q.value(1));
        bool ok = false;
        // The width text is trimmed first, so " 80 " reads as 80; an empty or non-numeric width
        // raises instead of becoming 0, which would hide the column.
        s.width = core::VariantText(q.value(2)).trimmed().toInt(&ok);
        if (!ok)
            throw platform::SqlError(QStringLiteral("表格设置“cqsaleshoukuan”中的宽度“%1”不是有效的整数")
                                         .arg(core::VariantText(q.value(2))));
        s.align = core::GridAlignFromSetting(core::VariantText(q.value(3)));
        out << s;
    }
    return out;
}

// The date range (whole days, both ends included) and the customer text.
QString rangeAndCustomer(const SearchInputs& in, const QString& dateColumn, QVariantList& params) {
    // Half-open on the day after the last: with to on the 5th the bound is "< the 6th", so rows
    // stamped any time on the 5th are included. Parameters are appended to the caller's list in
    // placeholder order, which holds because no earlier part of either caller's statement has
    // placeholders.
    QString sql = QStringLiteral(" WHERE %1 >= ? AND %1 < ?").arg(dateColumn);
    params << in.from.toString(Qt::ISODate) << in.to.addDays(1).toString(Qt::ISODate);
    const QString customer = core::TrimKey(in.customer);
    if (!customer.isEmpty()) {
        // A text the shared search check refuses raises SearchTextTooLong before any SQL is built;
        // callers can test it first with SearchCustomerRefusal.
        if (!core::SearchTextRefusal(customer).isEmpty())
            throw core::SearchTextTooLong();
        // The whole text is one literal: "%", "_" and quotes match themselves.
        sql += QStringLiteral(" AND fcs LIKE ? ESCAPE '\\'");
        params << core::LikeContains(customer);
    }
    return sql;
}

// Each column's second argument is its index in the grouped result: FInterID 0, fbillno 1, FDate
// 2, fcs 3, fcontractno 4, fzhidan 5, fjingshou 6, fyewuyuan 7, fchepai 8, fmemo 9, then the sums
// fqty 10 and famount 11, so 发票号 shows fchepai. Reordering the header list in
// DocumentSearchStatement shifts all of these.
Listing lineDocumentListing(const Formats& formats) {
    Listing l;
    l.columns = {
        textColumn(QStringLiteral("ID"), 0).hide(),
        textColumn(QStringLiteral("单号"), 1).fixedWidth(64),
        dateColumn(QStringLiteral("日期"), 2).fixedWidth(70),
        textColumn(QStringLiteral("客户名称"), 3).fixedWidth(150),
        numberColumn(QStringLiteral("数量"), 10, NumberFormat::Qty).totalled().fixedWidth(85),
        numberColumn(QStringLiteral("金额"), 11, NumberFormat::Amount).totalled().fixedWidth(90),
        textColumn(QStringLiteral("合同号"), 4).fixedWidth(60),
        textColumn(QStringLiteral("发票号"), 8).fixedWidth(60),
        textColumn(QStringLiteral("制单人"), 5).fixedWidth(55),
        textColumn(QStringLiteral("经手人"), 6).fixedWidth(55),
        textColumn(QStringLiteral("业务员"), 7).fixedWidth(55),
        textColumn(QStringLiteral("备注"), 9).fixedWidth(150),
    };
    l.footerDecimals = SearchFooterDecimals(formats);
    return l;
}

// Column i reads result field i because paymentStatement selects the fields in the same settings
// order; a negative width is clamped to 0 and hidden like a zero width.
Listing paymentListing(const QList<PaymentSetting>& settings, const Formats& formats) {
    Listing l;
    for (int i = 0; i < settings.size(); ++i) {
        const PaymentSetting& s = settings.at(i);
        Column c = textColumn(s.caption, i).fixedWidth(std::max(s.width, 0));
        if (s.width <= 0)
            c.hide();  // a zero width hides the column, as the grid shows it
        if (s.align != platform::GridAlign::Unset)
            c.align = s.align;
        // Found by name: the amount's place depends on the settings rows.
        if (s.field.compare(QLatin1String("famount"), Qt::CaseInsensitive) == 0)
            c.totalled();
        l.columns << c;
    }
    l.footerDecimals = SearchFooterDecimals(formats);
    return l;
}

// Parses the trimmed key as a 64-bit whole number: " 42 " gives 42, while "4a" or an empty text
// raises invalid_argument.
qlonglong documentKey(const QString& interId) {
    bool ok = false;
    const qlonglong key = interId.trimmed().toLongLong(&ok);
    if (!ok)
        throw std::invalid_argument(QStringLiteral("“%1”不是有效的单据ID").arg(interId).toStdString());
    return key;
}

}  // namespace

QString SearchCustomerRefusal(const QString& customer) {
    return core::SearchTextRefusal(customer);
}

int SearchFooterDecimals(const Formats& formats) {
    // The longer pattern text less two: qty "0.000" (5 characters) and amount "0.00" (4) give 3;
    // empty or short patterns give 0 or less and fall back to 2.
    const int d = int(std::max(formats.qty.size(), formats.amount.size())) - 2;
    return d <= 0 ? 2 : d;
}

namespace {

// The payment statement over settings already read.
core::BoundSql paymentStatement(const QList<PaymentSetting>& settings, const SearchInputs& inputs) {
    // Each field was already matched to a real column; it is quoted as an identifier and selected
    // in settings order.
    core::BoundSql st;
    QStringList fields;
    for (const PaymentSetting& s : settings)
        fields << platform::quoteIdentifier(s.field);
    if (fields.isEmpty())
        fields << QStringLiteral("finterid");  // no shown column: an empty list, not broken SQL
    st.sql = QStringLiteral("SELECT %1 FROM cqsaleshoukuan").arg(fields.join(QLatin1Char(','))) +
             rangeAndCustomer(inputs, QStringLiteral("fdate"), st.params) +
             QStringLiteral(" ORDER BY fdate ASC, fcs ASC");
    return st;
}

}  // namespace

// Payments return a statement built from their own read of the grid settings; the other kinds take
// their table from documentKind.
core::BoundSql DocumentSearchStatement(const SearchInputs& inputs) {
    core::BoundSql st;
    if (inputs.kind == DocumentType::Payment)
        return paymentStatement(paymentSettings(), inputs);
    // Every line carries its document's header fields, so grouping by them
    // gives one row per document with its line totals.
    static const QString header = QStringLiteral(
        "FInterID, fbillno, FDate, fcs, fcontractno, fzhidan, fjingshou, fyewuyuan, fchepai, fmemo");
    st.sql = QStringLiteral("SELECT %1, SUM(fqty) AS fqty, SUM(famount) AS famount FROM %2")
                 .arg(header, documentKind(inputs.kind).table) +
             rangeAndCustomer(inputs, QStringLiteral("FDate"), st.params) +
             QStringLiteral(" GROUP BY %1 ORDER BY FDate ASC, FInterID ASC").arg(header);
    return st;
}

Listing DocumentSearchListing(DocumentType kind, const Formats& formats) {
    if (kind == DocumentType::Payment)
        return paymentListing(paymentSettings(), formats);
    return lineDocumentListing(formats);
}

// Reads the payment settings once and builds both the listing and the statement from that one
// list, so the shown columns and the selected fields come from the same rows.
ListingResult runDocumentSearch(const SearchInputs& inputs, const Formats& formats) {
    Listing listing;
    core::BoundSql st;
    if (inputs.kind == DocumentType::Payment) {
        // The settings are read once for the columns and the statement.
        const QList<PaymentSetting> settings = paymentSettings();
        listing = paymentListing(settings, formats);
        st = paymentStatement(settings, inputs);
    } else {
        listing = lineDocumentListing(formats);
        st = DocumentSearchStatement(inputs);
    }
    return computeListing(listing, Statement{st.sql, st.params}, formats, db());
}

QStringList PaymentLayoutFields() {
    QStringList out;
    for (const PaymentSetting& s : paymentSettings())
        out << s.field;
    return out;
}

// Returns the 1-based position, letter case ignored: fields {fbillno, FInterID} and "finterid"
// give 2; a field not in the list gives -1.
int PaymentLayoutColumn(const QStringList& fields, const QString& field) {
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i + 1;
    return -1;
}

QString DeleteDocumentQuestion(DocumentType kind, const QString& names) {
    QString what;
    switch (kind) {
    case DocumentType::Bill: what = QStringLiteral("销售(送货)单"); break;
    case DocumentType::Quote: what = QStringLiteral("销售(报价)单"); break;
    case DocumentType::Payment: what = QStringLiteral("销售(回款)单"); break;
    }
    return QStringLiteral("确实要删除%1【%2】吗？").arg(what, names);
}

void DeleteStoredDocument(DocumentType kind, const QString& interId) {
    // The key is passed on as the parsed number's text, so " 007 " becomes "7", and a key that is
    // not a whole number raises before anything is deleted.
    const QString key = QString::number(documentKey(interId));
    switch (kind) {
    case DocumentType::Bill:
        DeleteBillDocument(key);  // with the re-sync of the quotes it delivered
        return;
    case DocumentType::Payment:
        DeletePaymentDocument(key);
        return;
    case DocumentType::Quote: {
        // Bill lines keep their links to a deleted quote's lines.
        platform::Transaction t(db());
        // The commit runs only if deleteRows returns; an exception leaves the transaction
        // uncommitted.
        DocumentStore(quoteKind()).deleteRows(key);
        t.commit();
        return;
    }
    }
}

}  // namespace sales
