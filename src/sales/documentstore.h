#pragma once
// What the quote, bill and payment stores share: the number a new document
// gets, the key it gets, the counter, and "replace this document's rows".
// Every write here runs inside the transaction the caller holds, so a save
// that fails anywhere leaves rows, counter and keys as they were. Reads
// return stored values; turning them into grid text is documentgridtext's.
#include "core/datafunctions.h"
#include "sales/documentgridtext.h"
#include "sales/documentkind.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <algorithm>
#include <vector>

namespace sales {

// Why a save was refused, and where the window puts the focus.
struct DocumentRefusal {
    enum class Field { None, Customer, BillNo, Grid, Other } field = Field::None;
    QString message;
    int line = -1;    // for Field::Grid: the data line (0 = grid row 1), or -1
    int column = -1;  // and the column
    explicit operator bool() const { return !message.isEmpty(); }
};

DocumentRefusal refuseSave(DocumentRefusal::Field field, const QString& message, int line = -1,
                           int column = -1);

// What a save gives back: the refusal (nothing written then), or the stored
// key and number.
struct DocumentSaveResult {
    DocumentRefusal refusal;
    QString interId;
    QString billNo;
    bool saved() const { return !refusal; }
};

// A quote or bill as the window holds it, and what its save gives back: the
// stored lines as the grid shows them after the save.
template <class Header, class Line>
struct LineDocument {
    QString currentId = QStringLiteral("0");  // "0": not stored yet
    Header header;
    std::vector<Line> lines;  // the grid's data rows, grid row 1 first
};

template <class Line>
struct LineSaveResult : DocumentSaveResult {
    std::vector<Line> lines;
};

inline const QString kCustomerRequired = QStringLiteral("必须输入【客户名称】！");
inline const QString kNumberRequired = QStringLiteral("必须输入【单号】！");
inline const QString kNumberUsed = QStringLiteral("单号已被使用。单号不允许重复，请更改！");
inline const QString kProductRequired = QStringLiteral("必须在表格至少录入一个产品！");

class DocumentStore {
public:
    explicit DocumentStore(const DocumentKind& kind) : m_kind(kind) {}
    const DocumentKind& kind() const { return m_kind; }

    // The number a new document gets when saved now (not reserved).
    QString nextNumber() const;
    // Whether another document of the table carries this number ("0": any).
    bool numberUsed(const QString& billNo, const QString& currentId) const;
    // The header checks of a save, in their order: customer, number, number
    // used by another document of the table.
    DocumentRefusal checkHeader(const QString& currentId, const QString& customer,
                                const QString& billNo) const;

    // Where a save writes: the key and the number, or the number refused.
    struct Place {
        QString interId;
        QString billNo;
        bool isNew = false;
        bool numberTaken = false;  // the number computed now is another's
    };
    // Inside the caller's transaction. A stored document loses its rows and
    // keeps key and number. A new one takes the number computed now (with
    // checkNumber, refused when another document holds it), a key above
    // every stored key and every key other tables still name, and the
    // counter advances by one.
    Place claim(const QString& currentId, const QString& shownBillNo, bool checkNumber) const;
    // claim with the number checked, into a save's result: the key and
    // number, or (false) the refusal of a number another document holds.
    bool claimInto(DocumentSaveResult& out, const QString& currentId,
                   const QString& shownBillNo) const;

    // One row of the document; every text is bound as text, an absent one as
    // the empty text, never NULL. The columns are the store's own names.
    void insertRow(const QStringList& columns, const QVariantList& values) const;
    // All rows of a document.
    void deleteRows(const QString& interId) const;

    // The stored rows of a document in line order, the columns asked for.
    QList<QVariantList> readRows(const QString& interId, const QStringList& columns) const;

private:
    QString nextKey() const;
    void advanceCounter() const;

    const DocumentKind& m_kind;
};

// What every row of a line document stores first: key, line number,
// number, date and the header texts (trimmed), in this order.
inline const QStringList kDocumentHeadColumns = {
    QStringLiteral("FInterID"),  QStringLiteral("FEntryID"),  QStringLiteral("fbillno"),
    QStringLiteral("FDate"),     QStringLiteral("fcs"),       QStringLiteral("fcontractno"),
    QStringLiteral("faddress"),  QStringLiteral("fchepai"),   QStringLiteral("fzhidan"),
    QStringLiteral("fjingshou"), QStringLiteral("fyewuyuan"), QStringLiteral("fmemo")};

template <class Header>
QVariantList documentHeadValues(const Header& h, const QString& interId, int entry,
                                const QString& billNo) {
    return {interId.toLongLong(),
            entry,
            billNo,
            h.date.toString(QStringLiteral("yyyy-MM-dd")),
            core::TrimKey(h.customer),
            core::TrimKey(h.contractNo),
            core::TrimKey(h.address),
            core::TrimKey(h.chepai),
            core::TrimKey(h.zhidan),
            core::TrimKey(h.jingshou),
            core::TrimKey(h.yewuyuan),
            core::TrimKey(h.memo)};
}

// The header texts a load reads after the grid columns, in this order, and
// where they go; each kind reads its own fields after these.
inline const QStringList kDocumentHeadReadColumns = {
    QStringLiteral("fcs"),     QStringLiteral("fcontractno"), QStringLiteral("fbillno"),
    QStringLiteral("faddress"), QStringLiteral("fchepai"),    QStringLiteral("fmemo"),
    QStringLiteral("fdate"),   QStringLiteral("fzhidan"),     QStringLiteral("fjingshou"),
    QStringLiteral("fyewuyuan")};

// A stored date as the header holds it (a stored time of day is no part of it).
inline QDate storedDate(const QVariant& value) {
    return QDate::fromString(gridText(value).left(10), QStringLiteral("yyyy-MM-dd"));
}

template <class Header>
void readDocumentHead(Header& h, const QVariantList& row, int first) {
    auto text = [&](int i) { return gridText(row[first + i]); };
    h.customer = text(0);
    h.contractNo = text(1);
    h.billNo = text(2);
    h.address = text(3);
    h.chepai = text(4);
    h.memo = text(5);
    h.date = storedDate(row[first + 6]);
    h.zhidan = text(7);
    h.jingshou = text(8);
    h.yewuyuan = text(9);
}

// The line checks of a save, in their order: at least one product line by
// the name/model/specification rule, and every filled number cell of a
// product line (numberColumns, in the order checked) a number by
// cellIsNumber(line, col); caption(col) names the column in the message.
template <class Line, class Columns, class CellIsNumber, class Caption>
DocumentRefusal checkProductLines(const std::vector<Line>& lines, const QString& rule,
                                  const Columns& numberColumns, CellIsNumber cellIsNumber,
                                  Caption caption) {
    using F = DocumentRefusal::Field;
    const bool anyProduct = std::any_of(lines.begin(), lines.end(),
                                        [&](const Line& l) { return isProductLine(l, rule); });
    if (!anyProduct)
        return refuseSave(F::Grid, kProductRequired);
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        if (!isProductLine(l, rule))
            continue;
        for (int col : numberColumns)
            if (!l.isEmpty(col) && !cellIsNumber(l, col))
                return refuseSave(F::Grid,
                                  QStringLiteral("第%1行【%2】不是有效的数字：%3")
                                      .arg(i + 1)
                                      .arg(caption(col), l[col].trimmed()),
                                  static_cast<int>(i), col);
    }
    return {};
}

// The product lines of a document, the ones a save stores.
template <class Line>
std::vector<Line> productLines(const std::vector<Line>& lines, const QString& rule) {
    std::vector<Line> out;
    for (const Line& l : lines)
        if (isProductLine(l, rule))
            out.push_back(l);
    return out;
}

// A stored row read with the line's columns 1.. first: those cells as grid
// text, and `number` in column 0. Number cells are the caller's to format.
template <class Line>
Line lineFromStoredRow(const QVariantList& row, int number) {
    Line l;
    l[0] = QString::number(number);
    for (int col = 1; col < Line::columnCount; ++col)
        l[col] = gridText(row[col - 1]);
    return l;
}

}  // namespace sales
