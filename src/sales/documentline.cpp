/*
 * Fills LineSettings from the system parameters; only the exact flag "1" turns on automatic
 * personal cost.
 */
#include "sales/documentline.h"

#include "core/sysparas.h"

namespace sales {

void LineSettings::readSysParas(const QString& autoPersonalCostFlag) {
    qtyFormat = SysParas.QtyFormat;
    priceFormat = SysParas.PriceFormat;
    defaultUnit = SysParas.DefaultUnitName;
    autoPersonalCost = autoPersonalCostFlag == QLatin1String("1");
}

}  // namespace sales
