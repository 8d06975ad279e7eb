/*
 * Builds the parts of a listing description: the three number patterns taken from the system
 * parameters, column factories that preset each kind's alignment and visibility, and the caption
 * row of a result.
 */
#include "core/listing/listing.h"

#include "core/sysparas.h"

namespace core::listing {

Formats Formats::fromSysParas() {
    Formats f;
    f.qty = SysParas.QtyFormat;
    f.price = SysParas.PriceFormat;
    // Only the amount pattern falls back to "0.00" when empty; quantity and price are taken as
    // they stand.
    f.amount = SysParas.AmountFormat.isEmpty() ? QStringLiteral("0.00") : SysParas.AmountFormat;
    return f;
}

QString Formats::pattern(NumberFormat f) const {
    switch (f) {
    case NumberFormat::Qty:
        return qty;
    case NumberFormat::Price:
        return price;
    case NumberFormat::Amount:
        return amount;
    }
    // Reached only by a value outside the three enumerators.
    return amount;
}

int Formats::footerDecimals() const {
    const int q = int(qty.size());
    const int p = int(price.size());
    // qty "0.000" (5 characters) and price "0.0000" (6) give 6 - 2 = 4; "0.0" and "0.00" give 2. A
    // pattern of "0" gives -1, which is raised to 2.
    const int d = (q >= p ? q : p) - 2;
    return d <= 2 ? 2 : d;
}

Column keyColumn(const QString& caption) {
    Column c;
    c.caption = caption;
    c.kind = CellKind::Key;
    c.hidden = true;  // it tells the groups apart; users see the subtotal rows
    return c;
}

Column textColumn(const QString& caption, int field) {
    Column c;
    c.caption = caption;
    c.field = field;
    return c;
}

Column dateColumn(const QString& caption, int field) {
    Column c = textColumn(caption, field);
    c.kind = CellKind::Date;
    return c;
}

Column numberColumn(const QString& caption, int field, NumberFormat format) {
    Column c = textColumn(caption, field);
    c.kind = CellKind::Number;
    c.format = format;
    // Number columns are right-aligned by default; other kinds stay left-aligned unless a builder
    // changes them.
    c.align = platform::GridAlign::Right;
    return c;
}

Column checkBoxColumn(const QString& caption) {
    Column c;
    c.caption = caption;
    c.kind = CellKind::CheckBox;
    c.align = platform::GridAlign::Center;
    return c;
}

Column buttonColumn(const QString& caption, const QString& buttonCaption) {
    Column c;
    c.caption = caption;
    c.kind = CellKind::Button;
    c.buttonCaption = buttonCaption;
    return c;
}

QStringList ListingResult::captions() const {
    QStringList out{QString()};
    for (const Column& c : listing.columns)
        out << c.caption;
    return out;
}

QColor subtotalColor() {
    return platform::colorFromTColor(13883868);
}

}  // namespace core::listing
