/*
 * Builds each of the three document kinds once, on its first call, as a function-local static, and
 * returns a reference to it; documentKind maps a type to its kind.
 */
#include "sales/documentkind.h"

namespace sales {

const DocumentKind& quoteKind() {
    static const DocumentKind kind = [] {
        // The braced list fills the first seven fields in the order they are declared; the
        // remaining fields are set by name below.
        DocumentKind k{QStringLiteral(" 销售(报价)单"), QStringLiteral("单据编号(报价)"),
                       QStringLiteral("表格设置-报价单"), QStringLiteral("cqsalequote"),
                       QStringLiteral("报价单"), true, QStringLiteral("报价单")};
        k.type = DocumentType::Quote;
        k.table = QStringLiteral("cqsalequote");
        k.templateName = QStringLiteral("报价单.vlt");
        k.successMessage = QStringLiteral("销售(报价)单保存成功。");
        k.windowKey = QStringLiteral("quote");
        LineColumns& c = k.columns;
        // The quote grid has columns 0 to 20. Columns 1 to 10 keep their LineColumns defaults, and
        // among these kinds only the quote has a profit column.
        c.count = 21;
        c.personalCost = 12;
        c.price = 14;
        c.amount = 16;
        c.profit = 17;
        c.company = 18;
        c.description = 19;
        c.numberColumns = {9, 11, 12, 13, 14, 15, 16, 17};
        // The bill's FQuoteInterID column holds quote keys, so any new quote key stays above the
        // values found there.
        k.keyReferences = {{QStringLiteral("cqsalebill"), QStringLiteral("FQuoteInterID")}};
        return k;
    }();
    return kind;
}

const DocumentKind& billKind() {
    static const DocumentKind kind = [] {
        DocumentKind k{QStringLiteral(" 销售(送货)单"), QStringLiteral("单据编号"),
                       QStringLiteral("表格设置-销售单"), QStringLiteral("cqsalebill"),
                       QStringLiteral("销售单"), true, QStringLiteral("销售单")};
        k.type = DocumentType::Bill;
        k.table = QStringLiteral("cqsalebill");
        k.templateName = QStringLiteral("销售单.vlt");
        k.successMessage = QStringLiteral("销售(送货)单保存成功。");
        k.windowKey = QStringLiteral("bill");
        LineColumns& c = k.columns;
        // The bill puts personal cost last, at 17. Columns 15 and 16 have no named field here and
        // are marked read-only.
        c.count = 18;
        c.price = 11;
        c.amount = 12;
        c.company = 13;
        c.description = 14;
        c.personalCost = 17;
        c.numberColumns = {9, 11, 12, 17};
        c.readOnlyColumns = {15, 16};
        return k;
    }();
    return kind;
}

const DocumentKind& paymentKind() {
    static const DocumentKind kind = [] {
        // The payment has no sheet name and no line editor, so its columns stay at count 0 with no
        // grid.
        DocumentKind k{QStringLiteral(" 销售回款单"), QStringLiteral("单据编号(收款)"),
                       QStringLiteral("表格设置-收款单"), QStringLiteral("cqsaleshoukuan"),
                       QString(), false, QStringLiteral("收款单")};
        k.type = DocumentType::Payment;
        k.table = QStringLiteral("cqsaleshoukuan");
        k.templateName = QStringLiteral("收款单.vlt");
        k.successMessage = QStringLiteral("销售回款单保存成功。");
        k.windowKey = QStringLiteral("payment");
        return k;
    }();
    return kind;
}

const DocumentKind& documentKind(DocumentType type) {
    switch (type) {
    case DocumentType::Bill: return billKind();
    case DocumentType::Payment: return paymentKind();
    // Quote shares the final return, so any type not listed above also gets the quote kind.
    case DocumentType::Quote: break;
    }
    return quoteKind();
}

}  // namespace sales
