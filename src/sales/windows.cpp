#include "sales/windows.h"

#include "core/windowregistry.h"

namespace sales {

void registerWindows() {}

}  // namespace sales
