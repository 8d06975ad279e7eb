#include "core/gridfill.h"

namespace core {

void FillGridFromQuery(platform::GridModel& grid, QSqlQuery& query, const QString& gridKey) {}

QString SumGridColumn(const platform::GridModel& grid, int column) {
    return QStringLiteral("0.00");
}

}  // namespace core
