#pragma once
// What tells the quote, the bill and the payment apart, as data: the table,
// the counter, the titles, the template, the success message and, for the
// two line documents, where each line field stands in the grid. The frame,
// the line editor and the store read it instead of naming a table.
#include <QList>
#include <QPair>
#include <QString>

namespace sales {

enum class DocumentType { Quote, Bill, Payment };

// Grid columns of a line document (column 0 holds the row number); -1 where
// the kind has no such field.
struct LineColumns {
    int count = 0;  // grid columns, column 0 included
    int interId = 1;
    int entryId = 2;
    int code = 3;
    int name = 4;
    int model = 5;
    int specification = 6;
    int color = 7;
    int pack = 8;
    int qty = 9;
    int unit = 10;
    int price = -1;
    int amount = -1;
    int profit = -1;
    int personalCost = -1;
    int company = -1;
    int description = -1;
    QList<int> numberColumns;    // number editor, right-aligned
    QList<int> readOnlyColumns;  // never edited by hand
};

struct DocumentKind {
    QString titleText;        // " 销售(报价)单"
    QString counterName;      // "单据编号(报价)"
    QString settingsCaption;  // "表格设置-报价单"
    QString settingsKey;      // "cqsalequote": the grid-settings key
    QString sheetName;        // "报价单" (line editors)
    bool lineEditor = true;   // quote and bill: line grid and function bar
    QString commandSubject;   // "报价单": the hints read "新增报价单", "保存报价单", ...
    DocumentType type = DocumentType::Quote;
    QString table;           // "cqsalequote"
    QString templateName;    // "报价单.vlt"
    QString successMessage;  // "销售(报价)单保存成功。"
    QString windowKey;       // "quote": the key the window is registered under
    LineColumns columns;
    // Columns of other tables that hold this kind's keys: a new key stays
    // above them, so a deleted document's key is never handed out again.
    QList<QPair<QString, QString>> keyReferences;
};

const DocumentKind& quoteKind();
const DocumentKind& billKind();
const DocumentKind& paymentKind();
const DocumentKind& documentKind(DocumentType type);

}  // namespace sales
