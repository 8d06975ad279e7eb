#pragma once
// The cost calculation of a quote line: what happens when a cell of the line
// grid is validated, the recalculation command "重算", what a picked product
// fills in, and the totals below the grid. No widgets and no database here:
// the lookups come in as functions so that tests can drive every rule.
#include "sales/quoteline.h"

#include <QString>

#include <functional>

namespace sales {

struct QuoteSettings : LineSettings {  // autoPersonalCost: "报价单自动取个人成本价"
    static QuoteSettings fromSysParas();
};

// The lookups the rules need; each returns the empty text when there is
// nothing to say (no product of that model and specification, no earlier quote).
struct QuoteLookups {
    std::function<QString(const QString& model, const QString& specification)> materialCost;
    std::function<QString(const QString& model, const QString& specification)> materialList;
    std::function<QString(const QString& model, const QString& specification,
                          const QString& customer)>
        lastPersonalCost;
};

struct QuoteContext {
    QuoteSettings settings;
    QuoteLookups lookups;
    QString customer;  // the customer box, trimmed by the rules
};

// The amount pattern of every money cell and margin.
inline const QString kAmountFormat = QStringLiteral("0.00");

// Runs the rule of column `col` after the user changed that cell. line[col]
// holds the text as typed and is rewritten by the rule. Returns false when a
// margin of 100 or more was refused (the cell is emptied and nothing else
// changed, so the totals and the recent prices are not refreshed either);
// true when the caller refreshes totals and recent prices.
bool applyQuoteCellRule(QuoteLine& line, int col, const QuoteContext& ctx);

// "重算" for one line: structure cost and material list from today's material
// prices, the customer's last personal cost when the option is on, then the
// margins and the profit. Lines without model or specification are left alone.
void recalcQuoteLine(QuoteLine& line, const QuoteContext& ctx);

// The product row a pick reads from cqproduct.
struct PickedProduct {
    QString code, name, model, specification, unit, factoryPrice;
};

// The index (into the data lines, 0 = grid row 1) a picked product goes to:
// the line after the last one with a model or specification. Equal to lines.size() when
// a line has to be appended first.
int pickTargetIndex(const QuoteLines& lines);
// A pick appends a line when the last product line is the grid's last line.
bool pickNeedsNewLine(const QuoteLines& lines);

// Fills a line from a picked product: code, name, model, specification, unit and the
// factory price as structure cost, replaced by the material cost (and with the
// material list and the last personal cost) when model and specification are both set.
void fillPickedProduct(QuoteLine& line, const PickedProduct& product, const QuoteContext& ctx);

}  // namespace sales
