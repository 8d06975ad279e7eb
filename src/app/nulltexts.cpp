#include "app/nulltexts.h"

#include "platform/database.h"

#include <QStringList>

namespace app {

namespace {

const QStringList& quoteTextColumns() {
    static const QStringList columns = {
        QStringLiteral("fbillno"),     QStringLiteral("fcs"),         QStringLiteral("fcontractno"),
        QStringLiteral("faddress"),    QStringLiteral("fchepai"),     QStringLiteral("fzhidan"),
        QStringLiteral("fjingshou"),   QStringLiteral("fyewuyuan"),   QStringLiteral("fmemo"),
        QStringLiteral("fbianma"),     QStringLiteral("Fname"),       QStringLiteral("fxinghao"),
        QStringLiteral("fguige"),      QStringLiteral("funit"),       QStringLiteral("fcolor"),
        QStringLiteral("fpack"),       QStringLiteral("fcompany"),    QStringLiteral("fdescription"),
        QStringLiteral("FChallenge"),  QStringLiteral("FMaterialPrice")};
    return columns;
}

}  // namespace

void EmptyNullQuoteTexts(platform::Database& db) {
    QStringList anyNull;
    QStringList assignments;
    for (const QString& c : quoteTextColumns()) {
        anyNull << c + QStringLiteral(" IS NULL");
        assignments << QStringLiteral("%1=COALESCE(%1,'')").arg(c);
    }
    const QString condition = anyNull.join(QStringLiteral(" OR "));
    platform::Transaction tx(db);
    db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS cqsalequote_nulltexts "
                              "ON cqsalequote(FInterID) WHERE ") +
               condition);
    db.execute(QStringLiteral("UPDATE cqsalequote SET ") + assignments.join(QLatin1Char(',')) +
               QStringLiteral(" WHERE ") + condition);
    tx.commit();
}

}  // namespace app
