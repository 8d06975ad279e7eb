#pragma once

namespace masterdata {
// Registers this subsystem's windows under their keys (core/windowregistry.h).
void registerWindows();
}
