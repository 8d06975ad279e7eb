/*
 * Builds the table of every statistics report once and looks its rows up by page and choice or by
 * name. Each row pairs a factory for the listing, which is built from the database, with a factory
 * for the statement, which is built from the inputs. Running a report calls both factories and
 * hands their results to the shared listing computation.
 */
#include "sales/statistics/statisticsreports.h"

#include "core/listing/listingcompute.h"
#include "platform/database.h"
#include "sales/statistics/reportparts.h"

namespace sales {

using namespace statparts;

const std::vector<StatisticsReport>& statisticsReports() {
    // The lambda-initialised local static is built on the first call only, and C++ makes that
    // start-up thread-safe; the vector is never changed afterwards, so the pointers the finders
    // return stay valid.
    static const std::vector<StatisticsReport> table = [] {
        std::vector<StatisticsReport> t;
        // Names go through Latin-1 and descriptions through UTF-8, because only the descriptions
        // hold Chinese text.
        auto add = [&](int page, int choice, const char* name, const char* description, bool usesDates,
                       std::function<Listing(platform::Database&)> listing,
                       std::function<Statement(const ReportInputs&)> statement) {
            t.push_back({page, choice, QString::fromLatin1(name), QString::fromUtf8(description), usesDates,
                         std::move(listing), std::move(statement)});
        };
        add(BillRecordsPage, 0, "bill-records", "送货-记录表: 送货单的每一行，按单据分组", true,
            [](platform::Database&) { return billRecordsListing(); }, billRecordsStatement);

        struct Summary {
            SummaryChoice choice;
            const char* name;
            const char* description;
            bool usesDates;
        };
        // Seven summary rows are added in SummaryChoice order; the last three have usesDates
        // false, so their statements ignore the date range.
        for (const Summary& s : {Summary{ByCustomer, "sum-customer", "送货-汇总表 按客户", true},
                                 Summary{ByProduct, "sum-product", "送货-汇总表 按产品", true},
                                 Summary{ByCustomerProduct, "sum-customer-product", "送货-汇总表 按客户-产品", true},
                                 Summary{ByProductCustomer, "sum-product-customer", "送货-汇总表 按产品-客户", true},
                                 Summary{ByCustomerContract, "sum-customer-contract", "送货-汇总表 按客户-合同 (所有日期)", false},
                                 Summary{ByCustomerInvoicing, "sum-customer-invoicing", "送货-汇总表 按客户-开票情况 (所有日期)", false},
                                 Summary{ByCustomerInvoiceNo, "sum-customer-invoiceno", "送货-汇总表 按客户-发票号 (所有日期)", false}}) {
            // The choice is copied out of the loop element so the lambdas capture a value rather
            // than referring to `s`, which no longer exists once the loop moves on.
            const SummaryChoice c = s.choice;
            add(SummaryPage, c, s.name, s.description, s.usesDates,
                [c](platform::Database&) { return summaryListing(c); },
                [c](const ReportInputs& in) { return summaryStatement(in, c); });
        }

        struct Quote {
            QuoteChoice choice;
            const char* name;
            const char* description;
        };
        for (const Quote& q : {Quote{ContractLines, "quote-contract", "报价-记录表 统计合同项"},
                               Quote{NonContractLines, "quote-noncontract", "报价-记录表 统计非合同项"},
                               Quote{AllLines, "quote-all", "报价-记录表 全部统计"}}) {
            const QuoteChoice c = q.choice;
            // All three quote choices share one listing layout; only the statement depends on the
            // choice.
            add(QuoteRecordsPage, c, q.name, q.description, true,
                [](platform::Database&) { return quoteRecordsListing(); },
                [c](const ReportInputs& in) { return quoteRecordsStatement(in, c); });
        }

        // These two functions are stored directly, so paymentRecordsListing must already accept
        // the database the way the listing slot expects.
        add(PaymentRecordsPage, 0, "payment-records", "回款-记录表: 每张收款单一行，列按表格设置", true,
            paymentRecordsListing, paymentRecordsStatement);

        add(ReceivablesPage, ReceivablesByCustomer, "receivables-customer", "客户应收款 (所有日期)", false,
            [](platform::Database&) { return receivablesListing(ReceivablesByCustomer); },
            [](const ReportInputs& in) { return receivablesStatement(in, ReceivablesByCustomer); });
        add(ReceivablesPage, ReceivablesByContract, "receivables-contract", "合同应收款 (所有日期)", false,
            [](platform::Database&) { return receivablesListing(ReceivablesByContract); },
            [](const ReportInputs& in) { return receivablesStatement(in, ReceivablesByContract); });
        return t;
    }();
    return table;
}

// Linear scan where the first match wins. For example, page 4 with choice 1 finds
// "receivables-contract", and page 1 with choice 9 returns nullptr.
const StatisticsReport* findStatisticsReport(int page, int choice) {
    for (const StatisticsReport& r : statisticsReports())
        if (r.page == page && r.choice == choice)
            return &r;
    return nullptr;
}

// The name comparison is exact and case-sensitive.
const StatisticsReport* findStatisticsReport(const QString& name) {
    for (const StatisticsReport& r : statisticsReports())
        if (r.name == name)
            return &r;
    return nullptr;
}

core::listing::ListingResult runStatisticsReport(const StatisticsReport& report, const ReportInputs& inputs,
                                                 const core::listing::Formats& formats, platform::Database& db,
                                                 const std::function<void(int)>& progress) {
    // Both factories run again on each call, so nothing from an earlier run is reused.
    return core::listing::computeListing(report.listing(db), report.statement(inputs), formats, db, progress);
}

bool personalCostBackFillDue(const QDate& today) {
    // The comparison is strict, so the cutoff day itself and every later day give false.
    return today < QDate(2009, 5, 1);
}

}  // namespace sales
