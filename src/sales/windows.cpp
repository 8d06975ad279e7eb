#include "sales/windows.h"

#include "core/windowregistry.h"
#include "sales/salequote.h"

namespace sales {

void registerWindows() {
    registerQuoteWindow();
}

}  // namespace sales
