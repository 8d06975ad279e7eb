// The record reports: delivery records and quote records (one group per
// document with a subtotal row), payment records in the grid settings' layout.
#include "core/datafunctions.h"
#include "core/gridfill.h"
#include "platform/database.h"
#include "sales/statistics/reportparts.h"

#include <QSqlQuery>

namespace sales::statparts {

using namespace core::listing;

namespace {

// Result columns of the record statements, in select order.
enum RecordField {
    RfInterId, RfBillNo, RfDate, RfContractNo, RfInvoiceNo, RfCustomer, RfName, RfModel, RfSpecification,
    RfColor, RfPack, RfQty, RfPrice, RfUnit, RfAmount, RfProfit, RfDescription, RfMaker, RfHandler,
    RfSalesman, RfAddress, RfInvoicing, RfMemo
};

QString recordSelect(const char* table, bool withInvoicing) {
    // A missing price, personal cost or quantity counts 0 in the profit.
    return QStringLiteral(
               "SELECT FInterID, fbillno, FDate, fcontractno, fchepai, fcs, fname, fxinghao, fguige, fcolor, "
               "fpack, fqty, fprice, funit, famount, "
               "(COALESCE(fprice, 0) - COALESCE(FGRCB, 0)) * COALESCE(fqty, 0) AS flirun, "
               "fdescription, fzhidan, fjingshou, fyewuyuan, faddress, %1, fmemo FROM %2 WHERE 1=1")
        .arg(withInvoicing ? QStringLiteral("finvoice") : QStringLiteral("NULL"), QLatin1String(table));
}

Listing recordListing(bool withInvoicing) {
    Listing l;
    l.grouped = true;
    l.keyFields = {RfInterId};
    l.columns = {
        keyColumn(QStringLiteral("ID")),
        textColumn(QStringLiteral("单号"), RfBillNo).repeated(),
        dateColumn(QStringLiteral("日期"), RfDate).repeated(),
        textColumn(QStringLiteral("合同号"), RfContractNo).repeated(),
        textColumn(QStringLiteral("发票号"), RfInvoiceNo).repeated(),
        textColumn(QStringLiteral("客户名称"), RfCustomer).repeated(),
        textColumn(QStringLiteral("产品名称"), RfName),
        textColumn(QStringLiteral("型号"), RfModel),
        textColumn(QStringLiteral("规格"), RfSpecification),
        textColumn(QStringLiteral("颜色"), RfColor),
        textColumn(QStringLiteral("包装"), RfPack),
        numberColumn(QStringLiteral("数量"), RfQty, NumberFormat::Qty).summed(NumberFormat::Qty).totalled(),
        numberColumn(QStringLiteral("单价"), RfPrice, NumberFormat::Price),
        textColumn(QStringLiteral("单位"), RfUnit).centred(),
        // Amount and profit subtotals take the price pattern, not the amount one.
        numberColumn(QStringLiteral("金额"), RfAmount, NumberFormat::Amount).summed(NumberFormat::Price).totalled(),
        numberColumn(QStringLiteral("利润"), RfProfit, NumberFormat::Amount).summed(NumberFormat::Price).totalled(),
        textColumn(QStringLiteral("备注"), RfDescription),
        textColumn(QStringLiteral("制单人"), RfMaker).repeated(),
        textColumn(QStringLiteral("经手人"), RfHandler).repeated(),
        textColumn(QStringLiteral("业务员"), RfSalesman).repeated(),
        textColumn(QStringLiteral("送货地址"), RfAddress).repeated(),
    };
    if (withInvoicing)
        l.columns << textColumn(QStringLiteral("开票情况"), RfInvoicing).repeated();
    l.columns << textColumn(QStringLiteral("单据备注"), RfMemo).repeated();
    l.captionColumn = 5;
    l.subtotalCaption = QStringLiteral("本单小计");
    l.footerCaption = QStringLiteral("所有合计");
    return l;
}

Statement recordStatement(const char* table, bool withInvoicing, const QString& choiceCondition,
                          const ReportInputs& in) {
    Statement st;
    st.sql = recordSelect(table, withInvoicing);
    st.sql += dateRange(in, st.params);
    st.sql += choiceCondition;
    st.sql += filterClause(QStringLiteral("fcs"), in.filter, st.params);
    st.sql += QStringLiteral(" ORDER BY FInterID, FEntryID");
    return st;
}

}  // namespace

Listing billRecordsListing() {
    return recordListing(true);
}

Statement billRecordsStatement(const ReportInputs& in) {
    return recordStatement("cqsalebill", true, {}, in);
}

Listing quoteRecordsListing() {
    return recordListing(false);
}

Statement quoteRecordsStatement(const ReportInputs& in, QuoteChoice choice) {
    // A missing contract number (NULL) is neither a contract line nor a
    // non-contract line; only "all" lists it.
    QString condition;
    if (choice == ContractLines)
        condition = QStringLiteral(" AND fcontractno <> ''");
    else if (choice == NonContractLines)
        condition = QStringLiteral(" AND fcontractno = ''");
    return recordStatement("cqsalequote", false, condition, in);
}

Listing paymentRecordsListing(platform::Database& db) {
    // The layout is the grid settings of the payments: captions, widths and
    // alignments of the shown rows in their order.
    Listing l;
    l.sortable = true;
    l.captionColumn = 0;  // the footer has no caption
    l.footerDecimals = 2;
    QSqlQuery s = db.query(QStringLiteral("SELECT ffieldname, fshowname, fwidth, falign FROM picxGridsetting "
                                          "WHERE ftablename = ? AND fhide = 0 ORDER BY findex"),
                           {QStringLiteral("cqsaleshoukuan")});
    int field = 0;
    while (s.next()) {
        Column c = textColumn(core::VariantText(s.value(1)), field++);
        bool ok = false;
        const int width = core::VariantText(s.value(2)).trimmed().toInt(&ok);
        c.width = ok ? width : -1;
        c.hidden = ok && width <= 0;
        c.align = core::GridAlignFromSetting(core::VariantText(s.value(3)));
        // The total goes under the amount wherever the settings put it.
        if (core::VariantText(s.value(0)).trimmed().compare(QLatin1String("famount"), Qt::CaseInsensitive) == 0)
            c.footer = true;
        l.columns << c;
    }
    return l;
}

Statement paymentRecordsStatement(const ReportInputs& in) {
    Statement st;
    st.sql = core::GridSelectSql(QStringLiteral("cqsaleshoukuan"), QStringLiteral("cqsaleshoukuan")) +
             QStringLiteral(" WHERE 1=1");
    st.sql += dateRange(in, st.params);
    st.sql += filterClause(QStringLiteral("fcs"), in.filter, st.params);
    st.sql += QStringLiteral(" ORDER BY FInterID");
    return st;
}

}  // namespace sales::statparts
