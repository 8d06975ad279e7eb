#include "app/indexes.h"

#include "platform/database.h"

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
        // Structure cost: product by model and specification, its consumption,
        // the material prices.
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqproduct_modelspec "
                       "ON cqproduct(FXinghao, FGuige, FModelID)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqproduct_class_order ON cqproduct(FClassID, FIndex)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cqconsume_model_entry ON cqconsume(FModelID, FEntryID)"),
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
