#pragma once
// What every printed document hands to the report besides its own values:
// the customer's phone, fax and address and the company rows of
// cqprintpara; and the query of a line document's lines.
#include "core/datafunctions.h"
#include "core/runreport.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace sales {

struct DocumentPrintData {
    QStringList names;
    QStringList values;
    core::PrintQuery query;

    void add(const QString& name, const QString& value) {
        names << name;
        values << value;
    }
};

// 客户电话, 客户传真, 客户地址 of the customer (trimmed; empty when no customer
// has that name), then every shown row of cqprintpara in the order read.
void addCustomerAndCompanyValues(DocumentPrintData& data, const QString& customer);

// The header values of a quote or bill: 客户 to 日期, what `between` adds,
// 制单, 经手 and 业务员; then the customer's and the company's values.
template <class Header, class Between>
void addDocumentHeadValues(DocumentPrintData& p, const Header& h, Between between) {
    const QString customer = core::TrimKey(h.customer);
    p.add(QStringLiteral("客户"), customer);
    p.add(QStringLiteral("合同号"), core::TrimKey(h.contractNo));
    p.add(QStringLiteral("送货地址"), core::TrimKey(h.address));
    p.add(QStringLiteral("车牌"), core::TrimKey(h.chepai));
    p.add(QStringLiteral("备注"), core::TrimKey(h.memo));
    p.add(QStringLiteral("单号"), core::TrimKey(h.billNo));
    p.add(QStringLiteral("日期"), h.date.toString(QStringLiteral("yyyy-MM-dd")));
    between();
    p.add(QStringLiteral("制单"), core::TrimKey(h.zhidan));
    p.add(QStringLiteral("经手"), core::TrimKey(h.jingshou));
    p.add(QStringLiteral("业务员"), core::TrimKey(h.yewuyuan));
    addCustomerAndCompanyValues(p, customer);
}

// 总数量 and 总金额 of a quote's or bill's lines as stored (trimmed), and 大写
// of the amount.
void addLineTotals(DocumentPrintData& data, const QString& table, qlonglong interId);

// The lines of a quote or bill under the names the templates use (内码, 行号,
// 编码, 产品名称, ...), in line order.
core::PrintQuery documentLinesQuery(const QString& table, qlonglong interId);

}  // namespace sales
