/*
 * Gathers the sales module's window registrations into one call, running the quote, bill, payment,
 * search, statement and statistics registrations in that order.
 */
#include "sales/windows.h"

#include "core/windowregistry.h"
#include "sales/salebill.h"
#include "sales/salequote.h"
#include "sales/saleshoukuan.h"
#include "sales/search/searchwindow.h"
#include "sales/statements/statementwindow.h"
#include "sales/statistics/salereport.h"

namespace sales {

void registerWindows() {
    registerQuoteWindow();
    registerBillWindow();
    registerPaymentWindow();
    registerSearchWindow();
    registerStatementWindows();
    registerStatisticsWindow();
}

}  // namespace sales
