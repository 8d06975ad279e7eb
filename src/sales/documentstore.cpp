/*
 * Implements the save steps the document stores share against the kind's table. These are
 * numbering from a named counter row in pisysparameter, key allocation, header checks, and
 * inserting, deleting and reading a document's rows by FInterID. A save runs checkHeader, then
 * claim or claimInto, then insertRow for each row. claim removes a stored document's rows first,
 * so the inserts replace them. Table names come from the DocumentKind and are spliced into
 * statements; values are bound.
 */
#include "sales/documentstore.h"

#include "core/datafunctions.h"
#include "core/salesroutines.h"
#include "platform/database.h"

#include <QSqlQuery>

#include <algorithm>

namespace sales {

namespace {
platform::Database& db() {
    return platform::Database::instance();
}
}  // namespace

DocumentRefusal refuseSave(DocumentRefusal::Field field, const QString& message, int line,
                           int column) {
    DocumentRefusal r;
    r.field = field;
    r.message = message;
    r.line = line;
    r.column = column;
    return r;
}

QString DocumentStore::nextNumber() const {
    return core::GetNextDocumentNo(m_kind.counterName, 4);
}

bool DocumentStore::numberUsed(const QString& billNo, const QString& currentId) const {
    // A new document ("0") counts every row carrying the number. A stored one leaves out its own
    // rows, so document 12 resaved with its own number finds no clash.
    if (currentId == QLatin1String("0"))
        return core::GetRecordCount(m_kind.table, QStringLiteral("FBillNo"),
                                    QStringLiteral("FBillNo=?"), {billNo}) > 0;
    return core::GetRecordCount(m_kind.table, QStringLiteral("FBillNo"),
                                QStringLiteral("FBillNo=? AND FInterID<>?"),
                                {billNo, currentId.toLongLong()}) > 0;
}

DocumentRefusal DocumentStore::checkHeader(const QString& currentId, const QString& customer,
                                           const QString& billNo) const {
    using F = DocumentRefusal::Field;
    // Checks run in order and the first failure is returned, so an empty customer is reported
    // before any number problem.
    if (core::TrimKey(customer).isEmpty())
        return refuseSave(F::Customer, kCustomerRequired);
    const QString number = core::TrimKey(billNo);
    if (number.isEmpty())
        return refuseSave(F::BillNo, kNumberRequired);
    if (numberUsed(number, currentId))
        return refuseSave(F::BillNo, kNumberUsed);
    return {};
}

QString DocumentStore::nextKey() const {
    // The key must clear both this table and each table that names its keys, so a key still
    // referenced elsewhere is not handed out again. For example, an own next key of 8 and a
    // referencing table's next of 11 give 11.
    qlonglong key = core::GetNextId(m_kind.table, QStringLiteral("FInterID")).toLongLong();
    for (const auto& [table, column] : m_kind.keyReferences)
        key = std::max(key, core::GetNextId(table, column).toLongLong());
    return QString::number(key);
}

void DocumentStore::advanceCounter() const {
    const QString stored =
        core::GetFieldValue(QStringLiteral("pisysparameter"), QStringLiteral("fparameter"),
                            QStringLiteral("FName=?"), {m_kind.counterName});
    bool ok = false;
    // A counter value that is not an integer after trimming throws, so the save fails instead of
    // writing a made-up number.
    const qlonglong n = stored.trimmed().toLongLong(&ok);
    if (!ok)
        throw platform::SqlError(
            QStringLiteral("%1不是整数: %2").arg(m_kind.counterName, stored));
    // The counter rises by one per new document, for example stored 41 becomes 42.
    db().execute(QStringLiteral("UPDATE pisysparameter SET fparameter=? WHERE FName=?"),
                 {QString::number(n + 1), m_kind.counterName});
}

DocumentStore::Place DocumentStore::claim(const QString& currentId, const QString& shownBillNo,
                                          bool checkNumber) const {
    Place p;
    p.isNew = currentId == QLatin1String("0");
    if (!p.isNew) {
        p.interId = currentId;
        p.billNo = core::TrimKey(shownBillNo);
        // A stored document keeps its shown number, only trimmed. Its rows are deleted now, and
        // the save inserts them again.
        deleteRows(p.interId);
        return p;
    }
    // The number is computed again now; the one shown was not reserved.
    p.billNo = nextNumber();
    // Without checkNumber a taken number is used anyway. With it the caller gets numberTaken, no
    // key is drawn and the counter is left unchanged.
    if (checkNumber && numberUsed(p.billNo, currentId)) {
        p.numberTaken = true;
        return p;
    }
    p.interId = nextKey();
    advanceCounter();
    return p;
}

bool DocumentStore::claimInto(DocumentSaveResult& out, const QString& currentId,
                              const QString& shownBillNo) const {
    const Place place = claim(currentId, shownBillNo, true);
    if (place.numberTaken) {
        out.refusal = refuseSave(DocumentRefusal::Field::BillNo, kNumberUsed);
        return false;
    }
    out.interId = place.interId;
    out.billNo = place.billNo;
    return true;
}

void DocumentStore::insertRow(const QStringList& columns, const QVariantList& values) const {
    QVariantList bound;
    bound.reserve(values.size());
    for (const QVariant& v : values)
        bound << (v.typeId() == QMetaType::QString ? platform::textValue(v.toString()) : v);
    // One placeholder per column: three columns give "?,?,?," and chopping the last comma leaves
    // "?,?,?".
    const QString marks = QStringLiteral("?,").repeated(int(columns.size())).chopped(1);
    db().execute(QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                     .arg(m_kind.table, columns.join(QLatin1Char(',')), marks),
                 bound);
}

void DocumentStore::deleteRows(const QString& interId) const {
    db().execute(QStringLiteral("DELETE FROM %1 WHERE FInterID=?").arg(m_kind.table),
                 {interId.toLongLong()});
}

QList<QVariantList> DocumentStore::readRows(const QString& interId,
                                            const QStringList& columns) const {
    QList<QVariantList> rows;
    // Rows come back in FEntryID order, and each row holds the asked columns in the asked order,
    // so callers index them by position.
    QSqlQuery q = db().query(QStringLiteral("SELECT %1 FROM %2 WHERE FInterID=? ORDER BY FEntryID ASC")
                                 .arg(columns.join(QLatin1Char(',')), m_kind.table),
                             {interId.toLongLong()});
    const int n = int(columns.size());
    while (q.next()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row << q.value(i);
        rows << row;
    }
    return rows;
}

}  // namespace sales
