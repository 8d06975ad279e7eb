#pragma once
// Reading, checking and writing one stored quote (the rows of one FInterID in
// cqsalequote), and the data a printed quote hands to the report.
#include "sales/documentstore.h"
#include "sales/quotearithmetic.h"
#include "sales/quoteline.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace sales {

inline const QString kQuoteCounter = QStringLiteral("单据编号(报价)");  // quoteKind().counterName

// The header as the window holds it (texts as typed; the save trims them).
struct QuoteHeader {
    QString customer;    // fcs
    QString contractNo;  // fcontractno
    QString billNo;      // fbillno
    QDate date;          // FDate
    QDate validDate;     // FValidDate
    QString challenge;   // FChallenge
    QString address;     // faddress
    QString chepai;      // fchepai, labelled 发票号
    QString memo;        // fmemo
    QString zhidan;      // fzhidan
    QString jingshou;    // fjingshou
    QString yewuyuan;    // fyewuyuan
};

using QuoteDocument = LineDocument<QuoteHeader, QuoteLine>;

// The number a new quote gets when saved now (not reserved).
QString NextQuoteNumber();

using QuoteRefusal = DocumentRefusal;

// The checks of a save, in their order: customer, number, number used by
// another quote, at least one product line by the name/model/specification rule, and
// every number cell of a product line a number.
QuoteRefusal CheckQuote(const QuoteDocument& doc, const QString& nameModelSpecRule);

using QuoteSaveResult = LineSaveResult<QuoteLine>;

// Checks and writes the quote in one transaction: the old rows of a stored
// quote are replaced under the same key and number; a new quote gets its
// number now (the counter advances by one) and a key above every quote key
// and every key bill lines still point to. The delivered quantities are
// brought up to date in the same transaction. A database error throws
// (platform::SqlError) and leaves the database as it was; the document passed
// in is never changed.
QuoteSaveResult SaveQuoteDocument(const QuoteDocument& doc, const QString& nameModelSpecRule);

// The stored quote with this key, cells formatted for the grid (QtyFormat,
// PriceFormat, "0.00"; a stored 0 shows empty). No rows: an empty document.
QuoteDocument LoadQuoteDocument(const QString& interId, const QuoteSettings& settings);

}  // namespace sales
