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

// Rows are mended this many row numbers at a time, so that a large file
// shows its progress.
constexpr qint64 kRowsPerStep = 20000;

}  // namespace

void EmptyNullQuoteTexts(platform::Database& db, const std::function<void(int, int)>& progress) {
    QStringList anyNull;
    QStringList assignments;
    for (const QString& c : quoteTextColumns()) {
        anyNull << c + QStringLiteral(" IS NULL");
        assignments << QStringLiteral("%1=COALESCE(%1,'')").arg(c);
    }
    const QString condition = anyNull.join(QStringLiteral(" OR "));
    const QString index = QStringLiteral("cqsalequote_nulltexts");
    platform::Transaction tx(db);
    const bool indexed =
        db.exists(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='index' AND name=?"), {index});
    // With the index only the rows it holds are looked at; without it (a
    // file never mended) every row may need it.
    const QVariantList range =
        indexed ? db.firstRow(QStringLiteral("SELECT MIN(rowid), MAX(rowid) FROM cqsalequote INDEXED BY %1 WHERE %2")
                                  .arg(index, condition))
                : db.firstRow(QStringLiteral("SELECT MIN(rowid), MAX(rowid) FROM cqsalequote"));
    const bool any = range.size() == 2 && !range.at(0).isNull();
    const qint64 first = any ? range.at(0).toLongLong() : 0;
    const qint64 last = any ? range.at(1).toLongLong() : -1;
    const int steps = int((last - first + kRowsPerStep) / kRowsPerStep) + (indexed ? 0 : 1);
    int done = 0;
    auto report = [&] {
        if (progress && steps > 0)
            progress(done, steps);
    };
    const QString update = QStringLiteral("UPDATE cqsalequote SET ") + assignments.join(QLatin1Char(',')) +
                           QStringLiteral(" WHERE rowid >= ? AND rowid < ? AND (") + condition +
                           QStringLiteral(")");
    for (qint64 from = first; from <= last; from += kRowsPerStep) {
        report();
        db.execute(update, {from, from + kRowsPerStep});
        ++done;
    }
    if (!indexed) {
        report();
        // Built after the mend, it holds exactly the rows with a NULL text:
        // none, until an older program writes one again.
        db.execute(QStringLiteral("CREATE INDEX %1 ON cqsalequote(FInterID) WHERE ").arg(index) + condition);
        ++done;
    }
    if (done > 0)
        report();
    tx.commit();
}

}  // namespace app
