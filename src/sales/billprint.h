#pragma once
// What a printed bill hands to the report: the named values and the query of
// its lines.
#include "sales/billstore.h"
#include "sales/documentprint.h"

namespace sales {

// Names and values in the order the template reads them (客户 ... 业务员,
// the customer's phone, fax and address, the company rows, 总数量, 总金额 as
// the database sums them, 大写), and the lines under the dataset name "qx".
DocumentPrintData BuildBillPrint(const QString& interId, const BillHeader& header);

}  // namespace sales
