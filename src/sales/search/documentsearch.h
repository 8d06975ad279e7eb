#pragma once
// The document search as data: for one kind of document (quote, bill or
// payment), a range of whole days and a customer text, the listing the
// search window shows, one row per document. No widgets: the window, the
// command-line listing tool and the tests run these same functions.
//
//   sales::SearchInputs in{sales::DocumentType::Bill, from, to, QStringLiteral("电力")};
//   core::listing::ListingResult r = sales::runDocumentSearch(in, core::listing::Formats::fromSysParas());
//   core::listing::fillGrid(grid, r);       // or core::listing::listingText(r)
//
// Bills and quotes: the lines of each document summed into one row (13
// columns: number, hidden key, 单号, 日期, 客户名称, 数量, 金额, 合同号, 发票号,
// 制单人, 经手人, 业务员, 备注), quantity and amount totalled in the footer.
// Payments: the columns of the payment grid settings (key "cqsaleshoukuan"),
// the amount column totalled in the footer.
#include "core/boundsql.h"
#include "core/listing/listing.h"
#include "sales/documentkind.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace sales {

struct SearchInputs {
    DocumentType kind = DocumentType::Bill;
    QDate from;        // first day, included
    QDate to;          // last day, included
    QString customer;  // a text the customer name contains (core::TrimKey); blank: every document
};

// Grid columns of the bill and quote layout.
enum SearchColumn {
    ScKey = 1,
    ScBillNo = 2,
    ScDate = 3,
    ScCustomer = 4,
    ScQty = 5,
    ScAmount = 6,
};

// The message for a customer text the search does not take (too long), else empty.
QString SearchCustomerRefusal(const QString& customer);

// The bound statement of a search. A text the search refuses raises
// core::SearchTextTooLong.
core::BoundSql DocumentSearchStatement(const SearchInputs& inputs);

// The listing's description for the kind (payments: read from the grid settings).
core::listing::Listing DocumentSearchListing(DocumentType kind, const core::listing::Formats& formats);

// Runs the search: statement, listing, rows.
core::listing::ListingResult runDocumentSearch(const SearchInputs& inputs,
                                               const core::listing::Formats& formats);

// Decimals of the search's footer sums: the longer of the quantity and amount
// pattern texts less two, and 2 when that gives 0 or less.
int SearchFooterDecimals(const core::listing::Formats& formats);

// The fields the payment grid settings show, in grid order (grid column 1 on).
QStringList PaymentLayoutFields();
// Grid column (1..) of a field among them (letter case ignored), -1 when not shown.
int PaymentLayoutColumn(const QStringList& fields, const QString& field);

// The delete question naming the document: "确实要删除销售(送货)单【number-customer】吗？"
// and its quote and payment forms.
QString DeleteDocumentQuestion(DocumentType kind, const QString& names);

// Deletes every row of the stored document (kind, FInterID) in one
// transaction; a bill also gives the quote lines it delivered their
// quantities back in the same transaction. A failure raises and leaves the
// database as it was. A key that is not a whole number is refused the same way.
void DeleteStoredDocument(DocumentType kind, const QString& interId);

}  // namespace sales
