#include "sales/windows.h"

#include "core/windowregistry.h"
#include "sales/salequote.h"
#include "sales/saleshoukuan.h"

namespace sales {

void registerWindows() {
    registerQuoteWindow();
    registerPaymentWindow();
}

}  // namespace sales
