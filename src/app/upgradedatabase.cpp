// Brings an older database up to the current schema. Every check is a read and
// every change runs only when its item is missing, so a current file is left
// byte for byte as it was; all changes share one transaction.
#include "app/database_setup.h"
#include "app/deliveredschema.h"
#include "app/indexes.h"
#include "app/nulltexts.h"
#include "platform/database.h"

namespace app {

namespace {

// Rows are matched by name, not by number: a name already present is skipped even under another
// fitemid, and its stored value is left as it is. Each new row uses its number both as fitemid and
// as findex, so 18 to 21 also set the order.
void addParameterRows(platform::Database& db) {
    struct Row {
        int id;
        const char* name;
        const char* value;
    };
    static const Row kRows[] = {
        {18, "打印时自动保存", "0"},
        {19, "保存成功是否提示", "0"},
        {20, "送货单自动填写个人成本", "1"},
        {21, "报价单自动取个人成本价", "1"},
    };
    for (const Row& r : kRows) {
        const QString name = QString::fromUtf8(r.name);
        if (db.exists(QStringLiteral("SELECT fitemid FROM pisysparameter WHERE fname=?"), {name}))
            continue;
        db.execute(QStringLiteral("INSERT INTO pisysparameter(fitemid,fname,fparameter,fhide,findex) "
                                  "VALUES(?,?,?,0,?)"),
                   {r.id, name, QString::fromUtf8(r.value), r.id});
    }
}

// Table, column and type are pasted into the statement text, not bound, so only the fixed names
// below are passed. A column already there is kept unchanged, whatever its type.
void addColumn(platform::Database& db, const QString& table, const QString& column, const QString& type) {
    if (!db.hasColumn(table, column))
        db.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, column, type));
}

// The check on FInvoiceNo makes the shift below run at most once; without it every start would
// push columns 7 to 11 further right. Going down matters: going up, 7 would become 8, then both
// rows at 8 would become 9, and so on until all five sat at 12.
void addPaymentInvoiceGridRow(platform::Database& db) {
    const QString table = QStringLiteral("cqsaleshoukuan");
    if (db.exists(QStringLiteral("SELECT fitemid FROM picxGridsetting WHERE FTableName=? AND FFieldName=?"),
                  {table, QStringLiteral("FInvoiceNo")}))
        return;
    // Columns 7 to 11 move one place right, from the highest down.
    for (int index = 11; index >= 7; --index)
        db.execute(QStringLiteral("UPDATE picxGridsetting SET Findex=? WHERE FTableName=? AND FIndex=?"),
                   {index + 1, table, index});
    db.execute(QStringLiteral("INSERT INTO picxGridsetting(ftablename,ffieldname,fshowname,fwidth,findex) "
                              "VALUES(?,?,?,?,?)"),
               {table, QStringLiteral("FInvoiceNo"), QStringLiteral("发票号"), 64, 7});
}

// Unlike the invoice row, this one takes index 17 without moving any other grid row.
void addBillPersonalCostGridRow(platform::Database& db) {
    const QString table = QStringLiteral("cqsalebill");
    if (db.exists(QStringLiteral("SELECT fitemid FROM picxGridsetting WHERE FTableName=? AND FFieldName=?"),
                  {table, QStringLiteral("FGRCB")}))
        return;
    db.execute(QStringLiteral("INSERT INTO picxGridsetting(ftablename,ffieldname,fshowname,fwidth,falign,"
                              "findex) VALUES(?,?,?,?,?,?)"),
               {table, QStringLiteral("FGRCB"), QStringLiteral("个人成本"), 70, 1, 17});
}

// Each table is created from its statement only when missing; an existing one keeps its columns.
void addTables(platform::Database& db) {
    const bool hasChangePrice = db.hasTable(QStringLiteral("cqchangeprice"));
    const bool hasFriendHint = db.hasTable(QStringLiteral("cqfriendhint"));
    if (!hasChangePrice)
        db.execute(QString::fromUtf8(kCreateChangePrice));
    if (!hasFriendHint)
        db.execute(QString::fromUtf8(kCreateFriendHint));
}

// Needs addTables first, since cqfriendhint may only now exist. A tip row 1 that is already
// present is kept, edited or not.
void addWelcomeTip(platform::Database& db) {
    if (db.exists(QStringLiteral("SELECT finterid FROM cqfriendhint WHERE finterid=1")))
        return;
    db.execute(QStringLiteral("INSERT INTO cqfriendhint(finterid,fhint) VALUES(1,?)"), {kWelcomeTip});
}

}  // namespace

// The tables are created before the tip row written into one of them. A throw at any step leaves
// tx.commit unreached.
void UpgradeDatabase(platform::Database& db, const IndexProgress& indexProgress) {
    platform::Transaction tx(db);
    addParameterRows(db);
    addColumn(db, QStringLiteral("cqsaleshoukuan"), QStringLiteral("FInvoiceNo"),
              QStringLiteral("VARCHAR(50) COLLATE NOCASE"));
    addColumn(db, QStringLiteral("cqsaleshoukuan"), QStringLiteral("FTiChengPerent"), QStringLiteral("FLOAT"));
    addColumn(db, QStringLiteral("cqsaleshoukuan"), QStringLiteral("FTiCheng"), QStringLiteral("FLOAT"));
    addColumn(db, QStringLiteral("cqsalebill"), QStringLiteral("FGRCB"), QStringLiteral("FLOAT"));
    addPaymentInvoiceGridRow(db);
    addBillPersonalCostGridRow(db);
    addTables(db);
    addWelcomeTip(db);
    // Indexes the lookups need on large files; existing ones are left alone.
    EnsureIndexes(db, indexProgress);
    EmptyNullQuoteTexts(db, indexProgress);
    tx.commit();
}

// Runs the upgrade on the program's shared database.
void UpgradeDatabase() {
    UpgradeDatabase(platform::Database::instance());
}

}  // namespace app
