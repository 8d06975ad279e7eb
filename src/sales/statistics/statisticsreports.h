#pragma once
// The reports of the statistics window as one table: page, choice, the
// listing's description, the statement built from the inputs, a description.
// The window maps its controls to a row of the table; the command-line
// listing tool (tools/listing.cpp) and the tests run the same rows.
#include "core/listing/listing.h"

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

namespace platform {
class Database;
}

namespace sales {

// Pages of the statistics window, in page-index order.
enum StatisticsPage {
    BillRecordsPage = 0,   // 送货-记录表
    SummaryPage = 1,       // 送货-汇总表
    QuoteRecordsPage = 2,  // 报价-记录表
    PaymentRecordsPage = 3,  // 回款-记录表
    ReceivablesPage = 4,   // 客户(合同)应收款统计
};

// Choices of the pages that have them, in the order of their radio buttons.
enum SummaryChoice { ByCustomer, ByProduct, ByCustomerProduct, ByProductCustomer, ByCustomerContract,
                     ByCustomerInvoicing, ByCustomerInvoiceNo };
enum QuoteChoice { ContractLines, NonContractLines, AllLines };
enum ReceivablesChoice { ReceivablesByCustomer, ReceivablesByContract };

// What the user chose: a range of whole days (both ends included) and the
// filter text (trimmed; empty = everything).
struct ReportInputs {
    QDate from;
    QDate to;
    QString filter;
};

struct StatisticsReport {
    int page = 0;
    int choice = 0;       // 0 on pages without choices
    QString name;         // the listing tool's name of the report
    QString description;  // what it lists
    bool usesDates = true;
    std::function<core::listing::Listing(platform::Database&)> listing;
    std::function<core::listing::Statement(const ReportInputs&)> statement;
};

// Every report, page by page, choices in radio-button order.
const std::vector<StatisticsReport>& statisticsReports();
// The report of a page and choice, or nullptr.
const StatisticsReport* findStatisticsReport(int page, int choice);
const StatisticsReport* findStatisticsReport(const QString& name);

// Runs a report: its statement on `db`, the rows computed with the formats.
// `progress`, when given, hears the number of result rows read so far.
core::listing::ListingResult runStatisticsReport(const StatisticsReport& report, const ReportInputs& inputs,
                                                 const core::listing::Formats& formats, platform::Database& db,
                                                 const std::function<void(int)>& progress = {});

// The personal-cost back-fill that generating ran before each report while
// the system date was before 2009-05-01; from then on never.
bool personalCostBackFillDue(const QDate& today);

}  // namespace sales
