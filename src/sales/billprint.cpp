/*
 * Assembles a bill's print data: the head values from the header, the line totals the database
 * sums for this key in cqsalebill, and the query of the bill's lines.
 */
#include "sales/billprint.h"

namespace sales {

DocumentPrintData BuildBillPrint(const QString& interId, const BillHeader& h) {
    DocumentPrintData p;
    addDocumentHeadValues(p, h, [] {});
    const qlonglong key = interId.toLongLong();
    addLineTotals(p, QStringLiteral("cqsalebill"), key);
    p.query = documentLinesQuery(QStringLiteral("cqsalebill"), key);
    return p;
}

}  // namespace sales
