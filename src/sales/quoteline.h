#pragma once
// One line of the quote grid as texts, addressed by the grid's fixed column
// numbers. Column 0 is the row number; the windows copy a grid row into a
// QuoteLine, let the rules work on it and copy it back.
#include "sales/documentline.h"

#include <QString>

#include <vector>

namespace sales {

enum QuoteColumn : int {
    QcRowNo = 0,
    QcInterID = 1,
    QcEntryID = 2,
    QcCode = 3,           // fbianma
    QcName = 4,           // Fname
    QcModel = 5,          // fxinghao
    QcSpec = 6,           // fguige
    QcColor = 7,          // fcolor
    QcPack = 8,           // fpack
    QcQty = 9,            // fqty
    QcUnit = 10,          // funit
    QcStructCost = 11,    // FJGCB
    QcPersonalCost = 12,  // FGRCB
    QcCostMargin = 13,    // FCBMLL
    QcPrice = 14,         // fprice
    QcQuoteMargin = 15,   // FBJMLL
    QcAmount = 16,        // famount
    QcProfit = 17,        // FRL
    QcCompany = 18,       // fcompany
    QcDescription = 19,   // fdescription
    QcMaterialPrice = 20, // FMaterialPrice
    QuoteColumnCount = 21
};

// The number columns (typed through the number editor, stored as numbers).
bool isQuoteNumberColumn(int col);

struct QuoteLine : DocumentLine<QuoteColumnCount> {};

using QuoteLines = std::vector<QuoteLine>;

// Which of name, model and specification make a row a product line, by the
// parameter "名称型号规格" ("1": model or specification; "2": model and
// specification; "3": name, model or specification; anything else: no row counts).
bool isProductLine(const QuoteLine& line, const QString& nameModelSpecRule);
// The same rule over the three texts of any line document.
bool isProductText(const QString& name, const QString& model, const QString& specification,
                   const QString& nameModelSpecRule);

}  // namespace sales
