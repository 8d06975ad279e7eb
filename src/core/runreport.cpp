#include "core/runreport.h"

namespace core {

void RunReport(const QStringList&, const QStringList&, const PrintQuery&, const QString&, bool,
               bool) {
    // Filled in when the report engine's preview and printing land.
}

}  // namespace core
