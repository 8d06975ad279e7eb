#pragma once
// What every printed document hands to the report besides its own values:
// the customer's phone, fax and address and the company rows of
// cqprintpara; and the query of a line document's lines.
#include "core/runreport.h"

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

// 总数量 and 总金额 of a quote's or bill's lines as stored (trimmed), and 大写
// of the amount.
void addLineTotals(DocumentPrintData& data, const QString& table, qlonglong interId);

// The lines of a quote or bill under the names the templates use (内码, 行号,
// 编码, 产品名称, ...), in line order.
core::PrintQuery documentLinesQuery(const QString& table, qlonglong interId);

}  // namespace sales
