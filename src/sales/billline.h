#pragma once
// One line of the bill grid as texts, addressed by the grid's fixed column
// numbers (column 0 the row number), and the bill's cell rules.
#include "sales/documentline.h"

#include <QString>

#include <vector>

namespace sales {

enum BillColumn : int {
    BcRowNo = 0,
    BcInterID = 1,
    BcEntryID = 2,
    BcCode = 3,          // fbianma
    BcName = 4,          // Fname
    BcModel = 5,         // fxinghao
    BcSpec = 6,          // fguige
    BcColor = 7,         // fcolor
    BcPack = 8,          // fpack
    BcQty = 9,           // fqty
    BcUnit = 10,         // funit
    BcPrice = 11,        // fprice
    BcAmount = 12,       // famount
    BcCompany = 13,      // fcompany
    BcDescription = 14,  // fdescription
    BcQuoteInterID = 15, // FQuoteInterID: the quote line the line came from
    BcQuoteEntryID = 16, // FQuoteEntryID
    BcPersonalCost = 17, // FGRCB
    BillColumnCount = 18
};

struct BillLine : DocumentLine<BillColumnCount> {};

using BillLines = std::vector<BillLine>;

// A product line by the name/model/specification rule (as on the quote).
bool isProductLine(const BillLine& line, const QString& nameModelSpecRule);

struct BillSettings : LineSettings {  // autoPersonalCost: BillAutoPersonalCost
    static BillSettings fromSysParas();
};

// The rule of column `col` after the user changed that cell; line[col] holds
// the text as typed and may be rewritten. Quantity and price: the amount
// becomes quantity x price ("0.00"; an empty one counts 0) and the typed
// number takes its format; a text that is no number leaves the amount empty
// and stays as typed, for the save to refuse. Model and specification: an
// empty unit takes the default unit.
void applyBillCellRule(BillLine& line, int col, const BillSettings& settings);

}  // namespace sales
