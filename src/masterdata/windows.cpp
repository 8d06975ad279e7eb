#include "masterdata/windows.h"

#include "core/windowregistry.h"
#include "masterdata/productwindow.h"

namespace masterdata {

void registerWindows() {
    core::registerWindow(QStringLiteral("product"), [] { return new TfrmProduct; });
}

}  // namespace masterdata
