/*
 * Turns stored values into grid text. Texts go through core::VariantText, and numbers go through a
 * format pattern, with NULL, and zero when asked, left blank.
 */
#include "sales/documentgridtext.h"

#include "core/datafunctions.h"
#include "platform/numfmt.h"

#include <cmath>

namespace sales {

QString gridText(const QVariant& value) {
    return core::VariantText(value);
}

QString gridNumber(const QVariant& value, const QString& pattern, bool zeroBlank) {
    if (value.isNull())
        return {};
    bool ok = false;
    const double d = value.toDouble(&ok);
    // A value that is not numeric, or that is NaN or infinite, shows as its stored text.
    if (!ok || !std::isfinite(d))
        return core::VariantText(value);
    if (zeroBlank && d == 0.0)
        return {};
    return platform::FormatFloat(pattern, d);
}

}  // namespace sales
