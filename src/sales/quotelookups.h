#pragma once
// Database lookups of the quote and bill line editors: the customer's last
// personal cost of a product, the recent sale prices of a product, the
// product row a pick reads.
#include "sales/quotearithmetic.h"

#include <QString>
#include <QVector>

#include <optional>

namespace sales {

// FGRCB of the customer's newest quote line of this model and specification, as the
// database renders it; empty when the customer is empty or has none.
QString LastPersonalCost(const QString& model, const QString& specification,
                         const QString& customer);

// The lookups of the quote rules against the open database.
QuoteLookups databaseQuoteLookups();

// The rules' context from SysParas, the database and the customer box.
QuoteContext databaseQuoteContext(const QString& customer);

// The recent-price panel "产品近5次销售价格": up to five distinct (date,
// price) pairs of quote lines of a product, newest first, and the ratio of
// the line's price to the newest one.
struct RecentPrices {
    struct Entry {
        QString date;
        QString price;
    };
    QVector<Entry> entries;  // at most 5
    QString ratioText;       // "价格比率: x%" or empty
};
RecentPrices LoadRecentPrices(const QString& model, const QString& specification,
                              const QString& price);
// The same from the earlier documents of a table (the quotes or the bills).
RecentPrices LoadRecentPrices(const QString& table, const QString& model,
                              const QString& specification, const QString& price);

inline const QString kRecentPricesCaption = QStringLiteral("产品近5次销售价格");
inline const QString kRecentPricesRatioHint = QStringLiteral("(即时价格-最近价格)/最近价格");

// The product row with this FModelID, or nothing when it is gone.
std::optional<PickedProduct> ReadPickedProduct(int modelId);

}  // namespace sales
