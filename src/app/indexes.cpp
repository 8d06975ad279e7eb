#include "app/indexes.h"

#include "platform/database.h"

namespace app {

QStringList IndexStatements() {
    return {
        // Document lines by key (load, renumber, largest key, delivery links).
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsalequote_doc ON cqsalequote(FInterID, FEntryID)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsalebill_doc ON cqsalebill(FInterID, FEntryID)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsaleshoukuan_doc ON cqsaleshoukuan(finterid)"),
        // Delivered quantities per quote line (covering: no table read).
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsalebill_quote "
                       "ON cqsalebill(FQuoteInterID, FQuoteEntryID, fqty)"),
        // Balances by customer, contract and invoice, also before a day (covering).
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsalebill_cs ON cqsalebill(fcs, FDate, famount)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsalebill_contract "
                       "ON cqsalebill(fcontractno, FDate, famount)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsalebill_invoice ON cqsalebill(fchepai, famount)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsaleshoukuan_cs "
                       "ON cqsaleshoukuan(fcs, fdate, famount)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsaleshoukuan_contract "
                       "ON cqsaleshoukuan(fcontractno, fdate, famount)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqsaleshoukuan_invoice "
                       "ON cqsaleshoukuan(FInvoiceNo, famount)"),
        // Structure cost: product by model and specification, its consumption,
        // the material prices.
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqproduct_modelspec "
                       "ON cqproduct(FXinghao, FGuige, FModelID)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqproduct_class ON cqproduct(FClassID, FIndex)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqconsume_model ON cqconsume(FModelID, FEntryID)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqmaterial_item ON cqmaterial(FItemID)"),
    };
}

void EnsureIndexes(platform::Database& db) {
    platform::Transaction t(db);
    for (const QString& sql : IndexStatements())
        db.execute(sql);
    t.commit();
}

}  // namespace app
