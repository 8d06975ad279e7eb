#include "sales/windows.h"

#include "core/windowregistry.h"
#include "sales/salebill.h"
#include "sales/salequote.h"
#include "sales/saleshoukuan.h"

namespace sales {

void registerWindows() {
    registerQuoteWindow();
    registerBillWindow();
    registerPaymentWindow();
}

}  // namespace sales
