#include "app/indexes.h"

#include "platform/database.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

namespace app {

QStringList IndexStatements() {
    return {
        // Document lines by key (load, renumber, largest key).
        // Quote lines by key; with the delivered quantity and personal cost the
        // two sync routines read no table rows.
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsalequote_linesync "
                       "ON cqsalequote(FInterID, FEntryID, FOutQty, FGRCB)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsalebill_line ON cqsalebill(FInterID, FEntryID)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsaleshoukuan_key ON cqsaleshoukuan(finterid)"),
        // Bill lines by the quote line they deliver (covering for both syncs),
        // and the few without a personal cost.
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsalebill_quotelink "
                       "ON cqsalebill(FQuoteInterID, FQuoteEntryID, fqty, FGRCB)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsalebill_nocost ON cqsalebill(FGRCB) WHERE FGRCB IS NULL"),
        // Balances by customer, contract and invoice, also before a day (covering).
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsalebill_cs_date ON cqsalebill(fcs, FDate, famount)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsalebill_contract_date "
                       "ON cqsalebill(fcontractno, FDate, famount)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsalebill_invoice_amount ON cqsalebill(fchepai, famount)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsaleshoukuan_cs_date "
                       "ON cqsaleshoukuan(fcs, fdate, famount)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsaleshoukuan_contract_date "
                       "ON cqsaleshoukuan(fcontractno, fdate, famount)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsaleshoukuan_invoice_amount "
                       "ON cqsaleshoukuan(FInvoiceNo, famount)"),
        // The payment window's lists of a customer's contract and invoice
        // numbers, also of one invoice (covering, read in key order).
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsalebill_cs_invoice_contract "
                       "ON cqsalebill(fcs, fchepai, fcontractno)"),
        // Structure cost: product by model and specification, its consumption,
        // the material prices.
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqproduct_modelspec "
                       "ON cqproduct(FXinghao, FGuige, FModelID)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqproduct_class_order ON cqproduct(FClassID, FIndex)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqconsume_model_entry ON cqconsume(FModelID, FEntryID)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqmaterial_item ON cqmaterial(FItemID)"),
        // The duplicate-number check of every document kind.
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsalequote_billno ON cqsalequote(fbillno, FInterID)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsalebill_billno ON cqsalebill(fbillno, FInterID)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsaleshoukuan_billno ON cqsaleshoukuan(fbillno, finterid)"),
        // Date ranges of the search, statistics and payment lists.
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsalequote_date ON cqsalequote(FDate)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsalebill_date ON cqsalebill(FDate)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsaleshoukuan_date ON cqsaleshoukuan(fdate)"),
        // Recent prices (newest first) on every cell move, and the model and
        // specification lists; the customer's last personal cost (covering).
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsalequote_modelspec_date "
                       "ON cqsalequote(fxinghao, fguige, fdate, fprice)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsalequote_modelspec_cs "
                       "ON cqsalequote(fxinghao, fguige, fcs, fdate, FGRCB)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsalebill_modelspec_date "
                       "ON cqsalebill(fxinghao, fguige, fdate, fprice)"),
        // Contract lists and the quote import's open contract lines.
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsalequote_contract ON cqsalequote(fcontractno)"),
        // The header name lists, read whole as DISTINCT when a window opens.
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsalequote_zhidan ON cqsalequote(fzhidan)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsalequote_jingshou ON cqsalequote(fjingshou)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsalequote_yewuyuan ON cqsalequote(fyewuyuan)"),
        // The customer boxes: the visible customers' names (covering, in order).
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_picuslink_name ON picuslink(fname, FParentID, FHide)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsalebill_zhidan ON cqsalebill(fzhidan)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsalebill_jingshou ON cqsalebill(fjingshou)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsalebill_yewuyuan ON cqsalebill(fyewuyuan)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsaleshoukuan_zhidan ON cqsaleshoukuan(fzhidan)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsaleshoukuan_jingshou ON cqsaleshoukuan(fjingshou)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsaleshoukuan_yewuyuan ON cqsaleshoukuan(fyewuyuan)"),
        // The line cells' lists, read each time a cell's editor opens: names
        // of the product library and of earlier documents, earlier companies.
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqproduct_name ON cqproduct(FName)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsalequote_name ON cqsalequote(Fname)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsalebill_name ON cqsalebill(Fname)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsalequote_company ON cqsalequote(fcompany)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsalebill_company ON cqsalebill(fcompany)"),
    };
}

QString IndexName(const QString& statement) {
    static const QRegularExpression name(QStringLiteral("IF NOT EXISTS (\\w+) ON"));
    return name.match(statement).captured(1);
}

QStringList MissingIndexStatements(const platform::Database& db) {
    QSet<QString> present;
    QSqlQuery q = db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"));
    while (q.next())
        present.insert(q.value(0).toString().toLower());
    QStringList out;
    for (const QString& sql : IndexStatements())
        if (!present.contains(IndexName(sql).toLower()))
            out << sql;
    return out;
}

void EnsureIndexes(platform::Database& db, const std::function<void(int, int)>& progress) {
    const QStringList missing = MissingIndexStatements(db);
    if (missing.isEmpty())
        return;
    platform::Transaction t(db);
    for (int i = 0; i < missing.size(); ++i) {
        if (progress)
            progress(i, missing.size());
        db.execute(missing[i]);
    }
    if (progress)
        progress(missing.size(), missing.size());
    t.commit();
}

}  // namespace app
