#include "core/salesroutines.h"

#include "core/datafunctions.h"
#include "core/sysparas.h"
#include "platform/database.h"
#include "platform/numfmt.h"

#include <QDate>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace core {

namespace {

platform::Database& db() {
    return platform::Database::instance();
}

QString amountPattern() {
    return SysParas.AmountFormat.isEmpty() ? QStringLiteral("0.00") : SysParas.AmountFormat;
}

// The product a model and specification name. Duplicates are possible (the
// duplicate check may only warn); the lowest key decides so the cost is stable.
std::optional<qlonglong> productByModelSpec(const QString& model, const QString& specification) {
    const QVariant id = db().scalar(QStringLiteral("SELECT FModelID FROM cqproduct WHERE FXinghao = ? AND "
                                                   "FGuige = ? ORDER BY FModelID LIMIT 1"),
                                    {TrimKey(model), TrimKey(specification)});
    if (!id.isValid() || id.isNull())
        return std::nullopt;
    return id.toLongLong();
}

struct BalanceColumns {
    const char* bill;
    const char* payment;
};

std::optional<BalanceColumns> balanceColumns(int mode) {
    switch (mode) {
    case ByCustomer:
        return BalanceColumns{"fcs", "fcs"};
    case ByContract:
        return BalanceColumns{"fcontractno", "fcontractno"};
    case ByInvoice:
        return BalanceColumns{"fchepai", "FInvoiceNo"};
    default:
        return std::nullopt;
    }
}

// Sums of bill and payment amounts whose column equals key, optionally only
// those dated before a day ("yyyy-MM-dd": a text compare leaves that day out,
// with or without a time of day).
std::pair<double, double> billAndPaymentSums(const BalanceColumns& cols, const QString& key,
                                             const QString& beforeDay = {}) {
    const QString dateCond = beforeDay.isEmpty() ? QString() : QStringLiteral(" AND fdate < ?");
    const QString sql =
        QStringLiteral("SELECT (SELECT COALESCE(SUM(famount), 0) FROM cqsalebill WHERE %1 = ?%3), "
                       "(SELECT COALESCE(SUM(famount), 0) FROM cqsaleshoukuan WHERE %2 = ?%3)")
            .arg(QLatin1String(cols.bill), QLatin1String(cols.payment), dateCond);
    QVariantList params{key};
    if (!beforeDay.isEmpty())
        params << beforeDay;
    params << key;
    if (!beforeDay.isEmpty())
        params << beforeDay;
    const QVariantList sums = db().firstRow(sql, params);
    if (sums.size() < 2)
        return {0.0, 0.0};
    return {sums.at(0).toDouble(), sums.at(1).toDouble()};
}

// The document numbers compare as their column does (COLLATE NOCASE folds
// ASCII letters only).
QString asciiLower(QString text) {
    for (QChar& c : text)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return text;
}

QString isoDay(const QString& dateText) {
    const QDate d = QDate::fromString(dateText.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        throw std::runtime_error(QStringLiteral("“%1”不是有效的日期").arg(dateText).toStdString());
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QString balanceBefore(const BalanceColumns& cols, const QString& key, const QString& dateText) {
    const auto [bills, payments] = billAndPaymentSums(cols, key, isoDay(dateText));
    return platform::FormatFloat(amountPattern(), bills - payments);
}

}  // namespace

QString GetProductMaterialCost(const QString& model, const QString& specification) {
    const auto product = productByModelSpec(model, specification);
    if (!product)
        return {};
    // A consumption row whose material is gone has no price and adds nothing.
    const QVariant sum = db().scalar(
        QStringLiteral("SELECT COALESCE(SUM((SELECT m.FPrice FROM cqmaterial m WHERE m.FItemID = "
                       "c.FMaterialID LIMIT 1) * c.FConsume), 0) FROM cqconsume c WHERE c.FModelID = ?"),
        {*product});
    return platform::FormatFloat(SysParas.PriceFormat, sum.toDouble() / 1000.0);
}

QString GetProductMaterialList(const QString& model, const QString& specification) {
    const auto product = productByModelSpec(model, specification);
    if (!product)
        return {};
    QSqlQuery q = db().query(QStringLiteral("SELECT m.FName, m.FPrice FROM cqconsume c JOIN cqmaterial m "
                                            "ON c.FMaterialID = m.FItemID WHERE c.FModelID = ? "
                                            "ORDER BY c.FModelID, c.FEntryID"),
                             {*product});
    QStringList pairs;
    while (q.next())
        pairs << VariantText(q.value(0)) + QLatin1Char(':') + VariantText(q.value(1));
    return pairs.join(QLatin1Char(','));
}

QString GetOutstandingAmount(const QString& key, int mode) {
    const auto cols = balanceColumns(mode);
    if (key.isEmpty() || !cols)
        return QStringLiteral("0");
    const auto [bills, payments] = billAndPaymentSums(*cols, key);
    return platform::FormatFloat(amountPattern(), bills - payments);
}

QString GetReceivedAmount(const QString& key, int mode) {
    const auto cols = balanceColumns(mode);
    if (key.isEmpty() || !cols)
        return QStringLiteral("0");
    const QVariant sum = db().scalar(
        QStringLiteral("SELECT COALESCE(SUM(famount), 0) FROM cqsaleshoukuan WHERE %1 = ?")
            .arg(QLatin1String(cols->payment)),
        {key});
    return platform::FormatFloat(amountPattern(), sum.toDouble());
}

QString GetCustomerBalanceBefore(const QString& customer, const QString& dateText) {
    return balanceBefore(*balanceColumns(ByCustomer), customer, dateText);
}

QString GetContractBalanceBefore(const QString& contractNo, const QString& dateText) {
    return balanceBefore(*balanceColumns(ByContract), contractNo, dateText);
}

void SyncQuoteOutQty() {
    platform::Database& d = db();
    platform::Transaction t(d);
    // Lines no bill line points to any more are open again. (Chosen by rowid
    // so that the search runs on the line index alone.)
    d.execute(QStringLiteral(
        "UPDATE cqsalequote SET FOutQty = 0 WHERE rowid IN (SELECT q.rowid FROM cqsalequote q "
        "WHERE q.FOutQty IS NOT 0 AND NOT (q.FInterID > 0 AND q.FEntryID > 0 AND EXISTS ("
        "SELECT 1 FROM cqsalebill b WHERE b.FQuoteInterID = q.FInterID AND b.FQuoteEntryID = q.FEntryID)))"));
    // The others get the delivered total; unchanged lines are not rewritten.
    d.execute(QStringLiteral(
        "UPDATE cqsalequote SET FOutQty = s.qty FROM ("
        "SELECT FQuoteInterID AS qi, FQuoteEntryID AS qe, COALESCE(SUM(fqty), 0) AS qty FROM cqsalebill "
        "WHERE FQuoteInterID > 0 AND FQuoteEntryID > 0 GROUP BY FQuoteInterID, FQuoteEntryID) AS s "
        "WHERE cqsalequote.FInterID = s.qi AND cqsalequote.FEntryID = s.qe "
        "AND cqsalequote.FOutQty IS NOT s.qty"));
    t.commit();
}

namespace {

// Each key once, in a stable order; keys <= 0 name no quote a link can reach
// but their lines are still set like the full sync sets them.
QList<qlonglong> distinctKeys(const QList<qlonglong>& keys) {
    QList<qlonglong> out = keys;
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace

void SyncQuoteOutQtyFor(const QList<qlonglong>& quoteInterIds) {
    const QList<qlonglong> keys = distinctKeys(quoteInterIds);
    if (keys.isEmpty())
        return;
    // The full sync's value for one line: the delivered total when the line's
    // key can be linked, else 0. Unchanged lines are not rewritten.
    static const QString delivered = QStringLiteral(
        "(CASE WHEN cqsalequote.FInterID > 0 AND cqsalequote.FEntryID > 0 THEN (SELECT "
        "COALESCE(SUM(b.fqty), 0) FROM cqsalebill b WHERE b.FQuoteInterID = cqsalequote.FInterID "
        "AND b.FQuoteEntryID = cqsalequote.FEntryID) ELSE 0 END)");
    static const QString sql = QStringLiteral("UPDATE cqsalequote SET FOutQty = %1 WHERE FInterID = ? "
                                              "AND FOutQty IS NOT %1")
                                   .arg(delivered);
    platform::Database& d = db();
    platform::Transaction t(d);
    for (qlonglong key : keys)
        d.execute(sql, {key});
    t.commit();
}

QList<qlonglong> QuotesLinkedFromBill(qlonglong billInterId) {
    QList<qlonglong> out;
    QSqlQuery q = db().query(QStringLiteral("SELECT DISTINCT FQuoteInterID FROM cqsalebill WHERE FInterID = ? "
                                            "AND FQuoteInterID > 0 AND FQuoteEntryID > 0"),
                             {billInterId});
    while (q.next())
        out << q.value(0).toLongLong();
    return out;
}

void SyncBillPersonalCost() {
    platform::Database& d = db();
    platform::Transaction t(d);
    // Only lines whose quote line still exists take its cost; the others keep
    // what they have rather than losing it to 0.
    d.execute(QStringLiteral(
        "UPDATE cqsalebill SET FGRCB = COALESCE(q.FGRCB, 0) FROM cqsalequote q "
        "WHERE cqsalebill.FQuoteInterID > 0 AND cqsalebill.FQuoteEntryID > 0 "
        "AND q.FInterID = cqsalebill.FQuoteInterID AND q.FEntryID = cqsalebill.FQuoteEntryID "
        "AND cqsalebill.FGRCB IS NOT COALESCE(q.FGRCB, 0)"));
    d.execute(QStringLiteral("UPDATE cqsalebill SET FGRCB = 0 WHERE FGRCB IS NULL"));
    t.commit();
}

void SyncBillPersonalCostFor(const QList<qlonglong>& quoteInterIds) {
    const QList<qlonglong> keys = distinctKeys(quoteInterIds);
    platform::Database& d = db();
    platform::Transaction t(d);
    for (qlonglong key : keys) {
        if (key <= 0)
            continue;  // no bill line links such a key
        d.execute(QStringLiteral(
                      "UPDATE cqsalebill SET FGRCB = COALESCE(q.FGRCB, 0) FROM cqsalequote q "
                      "WHERE cqsalebill.FQuoteInterID = ? AND cqsalebill.FQuoteEntryID > 0 "
                      "AND q.FInterID = cqsalebill.FQuoteInterID AND q.FEntryID = cqsalebill.FQuoteEntryID "
                      "AND cqsalebill.FGRCB IS NOT COALESCE(q.FGRCB, 0)"),
                  {key});
        d.execute(QStringLiteral("UPDATE cqsalebill SET FGRCB = 0 WHERE FQuoteInterID = ? "
                                 "AND FQuoteEntryID > 0 AND FGRCB IS NULL"),
                  {key});
    }
    t.commit();
}

QString GetNextDocumentNo(const QString& counterName, int width) {
    QString prefix;
    QString table;
    if (counterName == QStringLiteral("单据编号")) {
        prefix = SysParas.BillPrefix;
        table = QStringLiteral("cqsalebill");
    } else if (counterName == QStringLiteral("单据编号(报价)")) {
        prefix = SysParas.QuotePrefix;
        table = QStringLiteral("cqsalequote");
    } else if (counterName == QStringLiteral("单据编号(收款)")) {
        prefix = SysParas.ReceiptPrefix;
        table = QStringLiteral("cqsaleshoukuan");
    } else {
        return {};
    }
    const QVariant v =
        db().scalar(QStringLiteral("SELECT fparameter FROM pisysparameter WHERE fname = ?"), {counterName});
    if (!v.isValid())
        throw std::runtime_error(QStringLiteral("找不到单据编号计数器“%1”").arg(counterName).toStdString());
    bool ok = false;
    const qlonglong stored = VariantText(v).trimmed().toLongLong(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("单据编号计数器“%1”的值“%2”不是整数")
                                     .arg(counterName, VariantText(v))
                                     .toStdString());
    auto format = [&](qlonglong n) {
        const QString t = QString::number(n);
        return prefix + QString(qMax(0, width - t.length()), QLatin1Char('0')) + t;
    };
    qlonglong next = stored + 1;
    if (!db().exists(QStringLiteral("SELECT 1 FROM %1 WHERE fbillno = ? LIMIT 1").arg(table), {format(next)}))
        return format(next);

    // After a counter reset the stored documents keep their numbers, and a
    // taken number would be refused at every save: skip the taken ones and
    // move the counter past them, so later calls start behind them.
    QSet<QString> taken;
    QSqlQuery q = db().query(
        QStringLiteral("SELECT DISTINCT fbillno FROM %1 WHERE fbillno IS NOT NULL").arg(table));
    while (q.next())
        taken.insert(asciiLower(q.value(0).toString()));
    while (taken.contains(asciiLower(format(next))))
        ++next;
    // Only a save moves the counter: a number shown outside the save's
    // transaction may already be stale when written, and another writer's
    // counter would go back.
    if (db().inTransaction())
        db().execute(QStringLiteral("UPDATE pisysparameter SET fparameter = ? WHERE fname = ?"),
                     {QString::number(next - 1), counterName});
    return format(next);
}

}  // namespace core
