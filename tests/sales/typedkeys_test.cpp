// A customer name or contract number typed with something after it: what the
// bill and payment saves store, what the document search, the statistics
// filter, the statements, the payment window's look-ups and the receipt find
// with the same typed text. Blanks, tabs and line breaks go from the ends;
// the full-width blank of the input methods and the no-break space stay,
// alike on every road.
#include "sales/billline.h"
#include "sales/billprint.h"
#include "sales/billstore.h"
#include "sales/paymentlookups.h"
#include "sales/paymentstore.h"
#include "sales/saleshoukuan.h"
#include "sales/search/searchwindow.h"
#include "sales/statements/accountstatement.h"
#include "sales/statistics/statisticsreports.h"

#include "core/datafunctions.h"
#include "platform/database.h"
#include "platform/gridmodel.h"
#include "support/keysuffixes.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

using namespace sales;

namespace {

platform::Database& db() {
    return platform::Database::instance();
}

const QDate kMarch1(2024, 3, 1);
const QDate kMarch31(2024, 3, 31);
const QString kName = QStringLiteral("张三");
const QString kContract = QStringLiteral("HT-9");
const QString kPlainBill = QStringLiteral("XS9001");
const QString kPlainPayment = QStringLiteral("SK9001");

// The candidates that appear as a whole cell of some row.
QStringList listed(const QList<QStringList>& rows, const QStringList& candidates) {
    QStringList out;
    for (const QString& c : candidates)
        for (const QStringList& row : rows)
            if (row.contains(c)) {
                out << c;
                break;
            }
    return out;
}

QList<QStringList> detailRows(const core::listing::ListingResult& r) {
    QList<QStringList> rows;
    for (const auto& row : r.rows)
        if (row.kind == core::listing::RowKind::Detail)
            rows << row.cells;
    return rows;
}

QList<QStringList> gridRows(const platform::GridModel& g) {
    QList<QStringList> rows;
    for (int r = 1; r <= g.lastDataRow(); ++r) {
        QStringList cells;
        for (int c = 0; c < g.gridColCount(); ++c)
            cells << g.cell(c, r);
        rows << cells;
    }
    return rows;
}

core::listing::ListingResult statistics(StatisticsPage page, const QString& filter) {
    const StatisticsReport* r = findStatisticsReport(page, 0);
    if (!r)
        throw std::runtime_error("no statistics report");
    return runStatisticsReport(*r, {kMarch1, kMarch31, filter}, core::listing::Formats::fromSysParas(), db());
}

QList<QStringList> statement(StatementKind kind, const QString& key) {
    return detailRows(buildStatement({kind, key, kMarch1, kMarch31}, core::listing::Formats::fromSysParas()).listing);
}

QString printed(const DocumentPrintData& p, const QString& name) {
    const qsizetype i = p.names.indexOf(name);
    return i < 0 ? QStringLiteral("(none)") : p.values.value(i);
}

QString stored(const QString& sql, const QString& key) {
    return core::VariantText(db().scalar(sql, {key.toLongLong()}));
}

}  // namespace

TEST(TypedKeys, OneTrimForSaveSearchStatisticsStatementsLookupsAndPrint) {
    for (const testsupport::KeySuffix& c : testsupport::kKeySuffixes) {
        SCOPED_TRACE(c.label);
        testsupport::ScopedDeliveredDatabase database;
        const QString customer = kName + c.suffix;
        const QString contract = kContract + c.suffix;
        const QString key = c.kept ? customer : kName;
        const QString contractKey = c.kept ? contract : kContract;

        // The same customer and contract without the suffix, stored before;
        // the customer is known with one phone under each stored name.
        db().execute(QStringLiteral("INSERT INTO cqsalebill(FInterID,FEntryID,fbillno,FDate,fcs,fcontractno,fqty,"
                                    "fprice,famount) VALUES(1,1,?,'2024-03-05',?,?,1,7,7)"),
                     {kPlainBill, kName, kContract});
        db().execute(QStringLiteral("INSERT INTO cqsaleshoukuan(finterid,fbillno,fdate,fcs,fcontractno,famount) "
                                    "VALUES(1,?,'2024-03-06',?,?,3)"),
                     {kPlainPayment, kName, kContract});
        const QString phone = QStringLiteral("phone of ") + key + QStringLiteral(".");
        db().execute(QStringLiteral("INSERT INTO picuslink(FParentID,fname,fphone,FHide,FIndex) VALUES(1,?,?,0,1)"),
                     {key, phone});

        BillDocument bill;
        bill.header.customer = customer;
        bill.header.contractNo = contract;
        bill.header.billNo = NextBillNumber();
        bill.header.date = QDate(2024, 3, 10);
        bill.header.memo = QStringLiteral("备注") + c.suffix;
        BillLine line;
        line[BcName] = QStringLiteral("电缆");
        line[BcModel] = QStringLiteral("YJV");
        line[BcQty] = QStringLiteral("2");
        line[BcPrice] = QStringLiteral("50");
        line[BcAmount] = QStringLiteral("100");
        bill.lines.push_back(line);
        const BillSaveResult savedBill = SaveBillDocument(bill, QStringLiteral("1"), false);
        ASSERT_TRUE(savedBill.saved()) << savedBill.refusal.message.toStdString();

        PaymentDocument payment;
        payment.customer = customer;
        payment.contractNo = contract;
        payment.invoiceNo = QStringLiteral("FP-1") + c.suffix;
        payment.billNo = QStringLiteral("SK0001");
        payment.date = QDate(2024, 3, 12);
        payment.amount = QStringLiteral("40");
        const PaymentSaveResult savedPayment = SavePaymentDocument(payment);
        ASSERT_TRUE(savedPayment.saved()) << savedPayment.refusal.message.toStdString();

        // What is stored.
        EXPECT_EQ(stored(QStringLiteral("SELECT fcs||'|'||fcontractno||'|'||fmemo FROM cqsalebill WHERE FInterID=?"),
                         savedBill.interId),
                  key + QLatin1Char('|') + contractKey + QStringLiteral("|备注") + (c.kept ? c.suffix : QString()));
        EXPECT_EQ(stored(QStringLiteral("SELECT fcs||'|'||fcontractno||'|'||FInvoiceNo FROM cqsaleshoukuan "
                                        "WHERE finterid=?"),
                         savedPayment.interId),
                  key + QLatin1Char('|') + contractKey + QStringLiteral("|FP-1") + (c.kept ? c.suffix : QString()));

        // What each road finds with the typed text: both documents of the
        // customer when the suffix goes, only the saved one when it stays.
        const QStringList bills{kPlainBill, savedBill.billNo};
        const QStringList payments{kPlainPayment, savedPayment.billNo};
        const QStringList billsFound = c.kept ? QStringList{savedBill.billNo} : bills;
        const QStringList paymentsFound = c.kept ? QStringList{savedPayment.billNo} : payments;

        Tfrmsalebillmanagement search;
        search.show();
        search.dtpfrom->setDate(kMarch1);
        search.dtpto->setDate(kMarch31);
        search.edcs->setEditText(customer);
        search.rboutstock->click();
        search.sbsearch->click();
        EXPECT_EQ(listed(gridRows(*search.grid()), bills), billsFound) << "document search";
        search.rbshoukuan->click();
        EXPECT_EQ(listed(gridRows(*search.grid()), payments), paymentsFound) << "document search";

        EXPECT_EQ(listed(detailRows(statistics(BillRecordsPage, customer)), bills), billsFound) << "statistics";
        EXPECT_EQ(listed(detailRows(statistics(PaymentRecordsPage, customer)), payments), paymentsFound)
            << "statistics";

        const QStringList both = bills + payments;
        EXPECT_EQ(listed(statement(StatementKind::Customer, customer), both), billsFound + paymentsFound)
            << "customer statement";
        EXPECT_EQ(listed(statement(StatementKind::Contract, contract), both), billsFound + paymentsFound)
            << "contract statement";

        // The payment window's look-ups on leaving the customer and the
        // contract: what that customer and contract still owe.
        TfrmSaleShoukuan window;
        window.show();
        window.edcs->setEditText(customer);
        window.edcsExit();
        EXPECT_EQ(window.pcs->text(), c.kept ? QStringLiteral("60.00") : QStringLiteral("64.00")) << "customer";
        window.edcontractno->setEditText(contract);
        window.edcontractnoExit();
        EXPECT_EQ(window.pht->text(), c.kept ? QStringLiteral("60.00") : QStringLiteral("64.00")) << "contract";

        // The printed bill and receipt name the customer as stored and find
        // the customer's phone under that name.
        const DocumentPrintData billPrint = BuildBillPrint(savedBill.interId, bill.header);
        EXPECT_EQ(printed(billPrint, QStringLiteral("客户")), key);
        EXPECT_EQ(printed(billPrint, QStringLiteral("客户电话")), phone);
        const PaymentPrintData receipt = BuildPaymentPrint(savedPayment.interId, payment);
        EXPECT_EQ(printed(receipt, QStringLiteral("客户名称")), key);
        EXPECT_EQ(printed(receipt, QStringLiteral("客户电话")), phone);
    }
}
