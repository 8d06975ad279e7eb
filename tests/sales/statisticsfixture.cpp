/*
 * Builds the hand-worked statistics database on top of the delivered test database held by the
 * fixture. It first sets quantity precision to whole numbers and price precision to three
 * decimals, and reloads the system parameters so later report formats use them. It then adds four
 * customers, seven bill lines in six bills, four quote lines in three quotes, and four payments.
 * Bills and quotes share one insert helper that writes the same columns to either table and adds
 * the invoicing column only for bills.
 */
#include "sales/statisticsfixture.h"

#include "core/sysparas.h"
#include "platform/database.h"

namespace testsupport {

namespace {

platform::Database& db() {
    return platform::Database::instance();
}

// One line of a bill or quote. The QVariant fields let the customer, contract, invoice number or
// personal cost be passed as a default QVariant as well as as text.
struct BillLine {
    int inter;
    int entry;
    const char* no;
    const char* date;
    QVariant customer;
    QVariant contract;
    QVariant invoiceNo;
    const char* name;
    const char* model;
    const char* spec;
    const char* color;
    const char* pack;
    double qty;
    const char* unit;
    double price;
    double amount;
    QVariant personalCost;
    const char* invoicing;
};

// %1 names the table; %2 and %3 add the finvoice column and its placeholder only for cqsalebill.
// The invoice number goes into fchepai. The three staff columns are fixed text, the address and
// memo are built from the inter id, and only entry 2 gets a description. The bound list must match
// the placeholders one for one: 20 values for a quote and 21 for a bill.
void addBillLine(const char* table, const BillLine& l) {
    const bool bill = QLatin1String(table) == QLatin1String("cqsalebill");
    db().execute(QStringLiteral("INSERT INTO %1(FInterID,FEntryID,fbillno,FDate,fcs,fcontractno,fchepai,fname,"
                                "fxinghao,fguige,fcolor,fpack,fqty,funit,fprice,famount,FGRCB,fzhidan,fjingshou,"
                                "fyewuyuan,faddress,fmemo,fdescription%2) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,"
                                "'张三','李四','王五',?,?,?%3)")
                     .arg(QLatin1String(table), bill ? QStringLiteral(",finvoice") : QString(),
                          bill ? QStringLiteral(",?") : QString()),
                 QVariantList{l.inter, l.entry, QString::fromUtf8(l.no), QString::fromUtf8(l.date), l.customer,
                              l.contract, l.invoiceNo, QString::fromUtf8(l.name), QString::fromUtf8(l.model),
                              QString::fromUtf8(l.spec), QString::fromUtf8(l.color), QString::fromUtf8(l.pack),
                              l.qty, QString::fromUtf8(l.unit), l.price, l.amount, l.personalCost,
                              QStringLiteral("地址%1").arg(l.inter), QStringLiteral("单据%1").arg(l.inter),
                              l.entry == 2 ? QStringLiteral("第二行") : QString()} +
                     (bill ? QVariantList{QString::fromUtf8(l.invoicing)} : QVariantList{}));
}

QString u(const char* s) {
    return QString::fromUtf8(s);
}

}  // namespace

StatisticsFixture::StatisticsFixture() {
    // Both precisions are written before LoadSysParas, so the reloaded parameters carry them.
    db().execute(QStringLiteral("UPDATE pisysparameter SET fparameter='0' WHERE fname=?"), {u("数量精度")});
    db().execute(QStringLiteral("UPDATE pisysparameter SET fparameter='0.000' WHERE fname=?"), {u("单价精度")});
    core::LoadSysParas();

    // Customers (class 1): one hidden, one without any document.
    int id = 10;
    // Customer ids run 10 to 13 in list order, and each id is also used as FIndex. The name 丁公司
    // gets FHide 1, and all the others 0.
    for (const char* name : {"甲公司", "乙公司", "丙公司", "丁公司"})
        db().execute(QStringLiteral("INSERT INTO picuslink(FItemID,FParentID,fname,FHide,FIndex) VALUES(?,1,?,?,?)"),
                     {id, u(name), QLatin1String(name) == QLatin1String("丁公司") ? 1 : 0, id}), ++id;

    // A default QVariant, passed wherever a key or a cost is to be missing rather than empty.
    const QVariant null;
    // XS0002 carries a time of day, XS0004 falls in April, XS0003 has empty keys, and XS0005 has
    // an empty customer with missing contract and invoice.
    for (const BillLine& l : {
             BillLine{1, 1, "XS0001", "2024-03-01", u("甲公司"), "HT-1", "FP1", "电缆A", "YJV", "3*10", "红", "木轴",
                      100, "米", 10.5, 1050, 8.0, "已开票"},
             BillLine{1, 2, "XS0001", "2024-03-01", u("甲公司"), "HT-1", "FP1", "电线B", "BV", "2.5", "蓝", "卷", 50,
                      "米", 2.25, 112.5, null, "已开票"},
             BillLine{2, 1, "XS0002", "2024-03-05 14:30:00", u("乙公司"), "HT-1", "FP2", "电缆A", "YJV", "3*10", "",
                      "", 20, "千米", 11, 220, 12.0, "未开票"},
             BillLine{3, 1, "XS0003", "2024-03-31", u("甲公司"), "", "", "电缆A", "YJV", "3*10", "", "", 10, "米",
                      10, 100, 9.0, "未开票"},
             BillLine{4, 1, "XS0004", "2024-04-01", u("乙公司"), "HT-2", "FP3", "电线B", "BV", "2.5", "", "", 30,
                      "米", 2, 60, 1.0, "已开票"},
             BillLine{5, 1, "XS0005", "2024-03-10", u(""), null, null, "电线B", "BV", "2.5", "", "", 1, "米", 5, 5,
                      0.0, ""},
             BillLine{6, 1, "XS0006", "2024-03-15", u("甲公司"), "HT-3", "FP1", "电缆", "AYJV", "3*10", "", "", 5,
                      "米", 20, 100, 10.0, "已开票"},
         })
        addBillLine("cqsalebill", l);

    // Quote BJ0001 has two lines, the second with a missing cost. BJ0002 has an empty contract,
    // and BJ0003 a missing one.
    for (const BillLine& l : {
             BillLine{1, 1, "BJ0001", "2024-03-03", u("甲公司"), "HT-9", "", "电缆A", "YJV", "3*10", "", "", 10,
                      "米", 3, 30, 2.0, ""},
             BillLine{1, 2, "BJ0001", "2024-03-03", u("甲公司"), "HT-9", "", "电线B", "BV", "2.5", "", "", 5, "米",
                      4, 20, null, ""},
             BillLine{2, 1, "BJ0002", "2024-03-04", u("乙公司"), "", "", "电缆A", "YJV", "3*10", "", "", 1, "米",
                      100, 100, 90.0, ""},
             BillLine{3, 1, "BJ0003", "2024-03-06", u("甲公司"), null, "", "电线B", "BV", "2.5", "", "", 2, "米", 7,
                      14, 7.0, ""},
         })
        addBillLine("cqsalequote", l);

    struct Payment {
        int id;
        const char* date;
        const char* no;
        const char* customer;
        QVariant contract;
        QVariant invoiceNo;
        double amount;
    };
    // SK0003 is stamped at the last second of March and names a customer found on no bill or
    // quote. SK0004 writes the contract in lower case and leaves the invoice number empty.
    for (const Payment& p : {Payment{1, "2024-03-02", "SK0001", "甲公司", "HT-1", "FP1", 500},
                             Payment{2, "2024-03-20", "SK0002", "乙公司", "HT-2", "FP3", 100},
                             Payment{3, "2024-03-31 23:59:59", "SK0003", "戊公司", "", null, 30},
                             Payment{4, "2024-03-05", "SK0004", "甲公司", "ht-1", "", 50}})
        db().execute(QStringLiteral("INSERT INTO cqsaleshoukuan(finterid,fdate,fbillno,fcs,fcontractno,FInvoiceNo,"
                                    "famount,fzhidan) VALUES(?,?,?,?,?,?,?,'张三')"),
                     {p.id, u(p.date), u(p.no), u(p.customer), p.contract, p.invoiceNo, p.amount});
}

}  // namespace testsupport
