/*
 * Runs the line editors' database reads: a customer's newest personal cost for a product, up to
 * five recent prices with a ratio to the current price, and a product row by FModelID. It also
 * puts those readers into QuoteLookups as function pointers and builds a QuoteContext from
 * SysParas, the lookups and the trimmed customer.
 */
#include "sales/quotelookups.h"

#include "core/datafunctions.h"
#include "core/salesroutines.h"
#include "platform/database.h"
#include "platform/numfmt.h"

#include <cmath>

namespace sales {

QString LastPersonalCost(const QString& model, const QString& specification,
                         const QString& customer) {
    // The cost is looked up per customer, so an empty customer key returns an empty text without a
    // query.
    if (core::TrimKey(customer).isEmpty())
        return {};
    QSqlQuery q = platform::Database::instance().query(
        QStringLiteral("SELECT DISTINCT fdate AS fdate, FGRCB FROM cqsalequote "
                       "WHERE fxinghao=? AND fguige=? AND fcs=? ORDER BY fdate DESC LIMIT 1"),
        {platform::textValue(model), platform::textValue(specification),
         platform::textValue(customer)});
    // Ordering by date descending with LIMIT 1 keeps only the newest row. No matching row gives an
    // empty text.
    if (!q.next())
        return {};
    return core::VariantText(q.value(1));
}

QuoteLookups databaseQuoteLookups() {
    // Each member is set to the address of a free function, so a QuoteLookups built here reads the
    // open database whenever it is called.
    QuoteLookups l;
    l.materialCost = &core::GetProductMaterialCost;
    l.materialList = &core::GetProductMaterialList;
    l.lastPersonalCost = &LastPersonalCost;
    return l;
}

QuoteContext databaseQuoteContext(const QString& customer) {
    QuoteContext ctx;
    ctx.settings = QuoteSettings::fromSysParas();
    ctx.lookups = databaseQuoteLookups();
    ctx.customer = core::TrimKey(customer);
    return ctx;
}

RecentPrices LoadRecentPrices(const QString& model, const QString& specification,
                              const QString& price) {
    return LoadRecentPrices(QStringLiteral("cqsalequote"), model, specification, price);
}

RecentPrices LoadRecentPrices(const QString& table, const QString& model,
                              const QString& specification, const QString& price) {
    RecentPrices out;
    // Only the quote and bill tables hold prices of earlier sales.
    if (table != QLatin1String("cqsalequote") && table != QLatin1String("cqsalebill"))
        return out;
    // The table name is pasted into the SQL with arg; the check above limits it to the two tables.
    // Model and specification go in as bound values.
    QSqlQuery q = platform::Database::instance().query(
        QStringLiteral("SELECT DISTINCT fdate AS fdate, fprice FROM %1 "
                       "WHERE fxinghao=? AND fguige=? ORDER BY fdate DESC LIMIT 5").arg(table),
        {platform::textValue(model), platform::textValue(specification)});
    while (q.next())
        out.entries.push_back({core::VariantText(q.value(0)), core::VariantText(q.value(1))});

    // A ratio is shown only when the typed price and the newest stored price are both non-empty
    // and not "0". Example: price "110" against a newest price of "100" gives (110 - 100) / 100 *
    // 100 = 10, shown as "价格比率: 10.00%".
    const QString now = price.trimmed();
    const QString newest = out.entries.isEmpty() ? QString() : out.entries.first().price.trimmed();
    if (!now.isEmpty() && now != QLatin1String("0") && !newest.isEmpty() &&
        newest != QLatin1String("0")) {
        const auto p = platform::ParseNumber(now);
        const auto p1 = platform::ParseNumber(newest);
        // A newest price such as "0.00" passes the text test above but parses to zero; this check
        // stops the division. Unparseable texts also leave ratioText empty.
        if (p && p1 && *p1 != 0.0) {
            const double x = (*p - *p1) / *p1 * 100.0;
            if (std::isfinite(x))
                out.ratioText = QStringLiteral("价格比率: ") +
                                platform::FormatFloat(QStringLiteral("0.00"), x) +
                                QStringLiteral("%");
        }
    }
    return out;
}

std::optional<PickedProduct> ReadPickedProduct(int modelId) {
    QSqlQuery q = platform::Database::instance().query(
        QStringLiteral("SELECT FBianma, FName, FXinghao, FGuige, FUnit, FFactoryPrice "
                       "FROM cqproduct WHERE FModelID=?"),
        {modelId});
    // If the product row no longer exists, the result is nullopt and the caller changes nothing.
    if (!q.next())
        return std::nullopt;
    PickedProduct p;
    p.code = core::VariantText(q.value(0));
    p.name = core::VariantText(q.value(1));
    p.model = core::VariantText(q.value(2));
    p.specification = core::VariantText(q.value(3));
    p.unit = core::VariantText(q.value(4));
    p.factoryPrice = core::VariantText(q.value(5));
    return p;
}

}  // namespace sales
