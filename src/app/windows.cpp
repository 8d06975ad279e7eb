#include "app/windows.h"

#include "masterdata/windows.h"
#include "sales/windows.h"

namespace app {

void registerWindows() {
    masterdata::registerWindows();
    sales::registerWindows();
}

}  // namespace app
