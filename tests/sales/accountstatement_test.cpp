// Statements of account without their windows: the opening balance, the
// bills then the payments of the range with the running balance, the footer,
// by customer and by contract; the grid's row attributes; sheet names.
#include "sales/accountsfixture.h"
#include "sales/statements/accountstatement.h"

#include "core/listing/listingtext.h"
#include "platform/gridmodel.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace sales;

namespace {

const QDate kMarch1(2024, 3, 1);
const QDate kMarch31(2024, 3, 31);

StatementResult statement(StatementKind kind, const QString& key, QDate from = kMarch1, QDate to = kMarch31) {
    return buildStatement(StatementInputs{kind, key, from, to}, core::listing::Formats::fromSysParas());
}

QString text(const StatementResult& r) {
    return core::listing::listingText(r.listing);
}

const QString kCaptions = QStringLiteral("\t日期\t单号\t发票号\t出库(送货)金额\t收款金额\t余额(滚动)\n");

TEST(AccountStatement, CustomerWithOpeningBalanceBillsAndPayments) {
    testsupport::AccountsDatabase database;
    // Before March: 130 billed (dated the evening before the first day), 30
    // paid. In March: bills 50 (three lines, on the first day) and 30 (at the
    // end of the last day), then the payment of 70 dated between them; the
    // bill of 1 April and the customer "华东电力公司" stay out.
    const StatementResult r = statement(StatementKind::Customer, QStringLiteral(" 华东电力 "));
    EXPECT_EQ(text(r), kCaptions + QStringLiteral("1\t 期初(截至2024-03-01)\t\t\t100.00\t\t100.00\n"
                                                  "2\t2024-03-01\tXS0002\tFP-2\t50.00\t\t150.00\n"
                                                  "3\t2024-03-31\tXS0003\t\t30.00\t\t180.00\n"
                                                  "4\t2024-03-05\tSK0002\tFP-2\t\t70.00\t110.00\n"
                                                  "\t合计\t\t\t180.00\t70.00\t110.00\n"));
    EXPECT_EQ(r.openingBalance, "100.00");
    EXPECT_EQ(r.finalBalance, "110.00");
    EXPECT_EQ(r.paymentRows, (QList<int>{4}));
    // The hidden columns say what each row opens.
    EXPECT_EQ(r.listing.rows[0].cells.mid(StType, 2), (QStringList{"1", ""}));
    EXPECT_EQ(r.listing.rows[1].cells.mid(StType, 2), (QStringList{"1", "2"}));
    EXPECT_EQ(r.listing.rows[3].cells.mid(StType, 2), (QStringList{"2", "2"}));
}

TEST(AccountStatement, OverpaymentAndCustomerWithoutDocuments) {
    testsupport::AccountsDatabase database;
    EXPECT_EQ(text(statement(StatementKind::Customer, testsupport::kObrien)),
              kCaptions + QStringLiteral("1\t 期初(截至2024-03-01)\t\t\t0.00\t\t0.00\n"
                                         "2\t2024-03-02\tXS0006\t\t200.00\t\t200.00\n"
                                         "3\t2024-03-03\tSK0003\tFP-9\t\t500.00\t-300.00\n"
                                         "\t合计\t\t\t200.00\t500.00\t-300.00\n"));
    EXPECT_EQ(text(statement(StatementKind::Customer, QStringLiteral("无此客户"))),
              kCaptions + QStringLiteral("1\t 期初(截至2024-03-01)\t\t\t0.00\t\t0.00\n"
                                         "\t合计\t\t\t0.00\t0.00\t0.00\n"));
    // The whole of April: the opening balance carries everything before it.
    const StatementResult april =
        statement(StatementKind::Customer, QStringLiteral("华东电力"), QDate(2024, 4, 1), QDate(2024, 4, 30));
    EXPECT_EQ(april.openingBalance, "110.00");
    EXPECT_EQ(april.finalBalance, "1109.00");
}

TEST(AccountStatement, ContractAcrossCustomers) {
    testsupport::AccountsDatabase database;
    // HT-01: bills of three customers; the payment of 70 under HT-02 and
    // the bill of HT-02 stay out although their customer is on the contract.
    EXPECT_EQ(text(statement(StatementKind::Contract, QStringLiteral("HT-01"))),
              kCaptions + QStringLiteral("1\t 期初(截至2024-03-01)\t\t\t100.00\t\t100.00\n"
                                         "2\t2024-03-01\tXS0002\tFP-2\t50.00\t\t150.00\n"
                                         "3\t2024-03-02\tXS0006\t\t200.00\t\t350.00\n"
                                         "4\t2024-03-10\tXS0005\t\t40.00\t\t390.00\n"
                                         "5\t2024-03-03\tSK0003\tFP-9\t\t500.00\t-110.00\n"
                                         "\t合计\t\t\t390.00\t500.00\t-110.00\n"));
}

TEST(AccountStatement, BlankKeyIsRefused) {
    testsupport::AccountsDatabase database;
    EXPECT_EQ(StatementKeyRefusal(StatementKind::Customer, QStringLiteral("  ")), "必须选择【客户名称】！");
    EXPECT_EQ(StatementKeyRefusal(StatementKind::Contract, QString()), "必须选择【合同号】！");
    EXPECT_TRUE(StatementKeyRefusal(StatementKind::Contract, QStringLiteral("HT")).isEmpty());
    EXPECT_THROW(statement(StatementKind::Customer, QStringLiteral(" ")), std::invalid_argument);
    // The contract list holds every contract number of the bills.
    const QStringList contracts = StatementKeyItems(StatementKind::Contract);
    for (const char* c : {"HT-01", "HT-02", "HT-03"})
        EXPECT_TRUE(contracts.contains(QString::fromLatin1(c))) << c;
}

TEST(AccountStatement, GridRowsAreColouredMergedAndUnsortable) {
    testsupport::AccountsDatabase database;
    const StatementResult r = statement(StatementKind::Customer, QStringLiteral("华东电力"));
    platform::GridModel grid;
    grid.setSortingEnabled(true);
    fillStatementGrid(grid, r);
    EXPECT_FALSE(grid.sortingEnabled());
    EXPECT_EQ(grid.rowColor(1), platform::colorFromTColor(11205017));
    EXPECT_EQ(grid.rowColor(4), platform::colorFromTColor(14211288));
    EXPECT_FALSE(grid.rowColor(2).isValid());
    EXPECT_EQ(grid.spanAt(StDate, 1).cols, 3);
    EXPECT_EQ(grid.alignment(StDate, 1), platform::GridAlign::Center);
    ASSERT_EQ(grid.footerRow(), 5);
    EXPECT_EQ(grid.spanAt(StDate, 5).cols, 2);
    EXPECT_EQ(grid.cell(StBalance, 5), "110.00");
    EXPECT_TRUE(grid.isColHidden(StType));
    EXPECT_TRUE(grid.isColHidden(StId));
    EXPECT_EQ(grid.alignment(StBalance, 2), platform::GridAlign::Right);

    // Before a statement: captions, one empty row, the footer.
    fillStatementGrid(grid, emptyStatement());
    EXPECT_EQ(grid.gridRowCount(), 3);
    EXPECT_EQ(grid.caption(StBilled), "出库(送货)金额");
    EXPECT_TRUE(grid.cell(StDate, 1).isEmpty());
    EXPECT_EQ(grid.spanAt(StDate, 1).cols, 1);
}

TEST(AccountStatement, SheetNamesAreValidAndStillNameTheStatement) {
    const QDate from(2024, 3, 1);
    const QDate to(2024, 3, 31);
    struct Case {
        QString key;
        QString sheet;
    };
    const Case cases[] = {
        {QStringLiteral("华东电力"), QStringLiteral("华东电力(2024-03-01至2024-03-31)")},
        {QStringLiteral("A/B:C?D*E[F]G\\H"), QStringLiteral("A_B_C_D_E_F…(20240301至20240331)")},
        {QStringLiteral("上海某某电缆设备有限公司"), QStringLiteral("上海某某电缆设备有限公司(20240301至20240331)")},
        {QStringLiteral("江苏省南京市某某电力工程建设有限责任公司"), QStringLiteral("江苏省南京市某某电力工…(20240301至20240331)")},
        {QString(), QStringLiteral("(2024-03-01至2024-03-31)")},
    };
    for (const Case& c : cases) {
        const QString sheet = StatementSheetName(c.key, from, to);
        EXPECT_EQ(sheet, c.sheet) << c.key.toStdString();
        EXPECT_LE(sheet.size(), 31);
        for (QChar bad : QStringLiteral(":\\/?*[]"))
            EXPECT_FALSE(sheet.contains(bad)) << c.key.toStdString();
    }
    // A character outside the basic plane is never cut in half.
    const QString wide = QString(10, QLatin1Char('x')) + QString::fromUtf8("\xF0\xA0\x80\x80") + QStringLiteral("yy");
    const QString sheet = StatementSheetName(wide, from, to);
    EXPECT_LE(sheet.size(), 31);
    EXPECT_FALSE(sheet.at(sheet.indexOf(QStringLiteral("…")) - 1).isHighSurrogate());
}

}  // namespace
