#include "masterdata/windows.h"

#include "core/windowregistry.h"

namespace masterdata {

void registerWindows() {}

}  // namespace masterdata
