/*
 * Holds the data rules for raw materials in cqmaterial, where material rows are those with
 * FParentID<>0 and the other rows act as classes. It supplies the ListKind the list window uses,
 * and validates and saves a material inside a transaction. It also loads one material, changes a
 * price with a log entry in cqchangeprice, and deletes a material only when no other table
 * references it. Every call uses the shared Database instance.
 */
#include "masterdata/materialrules.h"

#include "core/classtrees.h"
#include "core/datafunctions.h"
#include "platform/database.h"
#include "platform/numfmt.h"

#include <QSqlQuery>

namespace masterdata {

namespace {

platform::Database& db() {
    return platform::Database::instance();
}

// Price and density get a plain trim so ParseNumber and storage see the bare digits; the other
// texts go through TrimKey.
MaterialFields trimmed(const MaterialFields& f) {
    // The price and the density are numbers; the texts are keys.
    using core::TrimKey;
    return {TrimKey(f.name), f.price.trimmed(), TrimKey(f.unit), TrimKey(f.engName),
            f.midu.trimmed(), TrimKey(f.allName), TrimKey(f.memo)};
}

// Whether another material (of any class) carries exactly this short name.
// The database matches without regard to letter case; every row it finds is
// compared, so a case variant never hides an exact duplicate.
bool materialNameUsed(const QString& name, int excludeId) {
    // FParentID<>0 leaves class rows out, so a class never blocks a material name.
    QString sql = QStringLiteral("SELECT FName FROM cqmaterial WHERE FParentID<>0 AND FName=?");
    QVariantList params{name};
    // Passing the edited record's id keeps it from matching its own name; add mode passes 0, so
    // nothing is excluded.
    if (excludeId > 0) {
        sql += QStringLiteral(" AND FItemID<>?");
        params << excludeId;
    }
    QSqlQuery q = db().query(sql, params);
    while (q.next())
        if (q.value(0).toString() == name)
            return true;
    return false;
}

}  // namespace

const ListKind& materialListKind() {
    // The lambda runs once on the first call; the returned reference stays valid for the program's
    // lifetime.
    static const ListKind kind = [] {
        ListKind k;
        k.gridKey = k.table = QStringLiteral("cqmaterial");
        k.keyColumn = QStringLiteral("FItemID");
        k.classKind = ClassKind::MaterialClass;
        k.loadTree = &core::LoadMaterialClassTree;
        k.sheetName = QStringLiteral("原材料");
        // Class rows and hidden materials (fhide nonzero) are kept out of every list.
        k.itemFilter = QStringLiteral("FParentID<>0 AND fhide=0");
        k.classColumn = QStringLiteral("FParentID");
        k.classOrder = QStringLiteral("findex, fitemid asc");
        ListTexts& t = k.texts;
        t.caption = QStringLiteral("原材价格");
        t.gridTitle = QStringLiteral("   原材料列表   ");
        t.addClassHint = QStringLiteral("新增原材料分类");
        t.editClassHint = QStringLiteral("编辑原材料分类");
        t.deleteClassHint = QStringLiteral("删除原材料分类");
        t.addItemHint = QStringLiteral("新增原材料");
        t.deleteItemHint = QStringLiteral("删除原材料");
        t.classDeleteQuestion = QStringLiteral("确实要删除原材料分类【%1】吗？");
        t.classDeleteRefusal = QStringLiteral("原材料分类【%1】下存在原材料，不能删除此原材料分类！");
        t.itemDeleteQuestion = kMaterialDeleteQuestion;
        return k;
    }();
    return kind;
}

std::optional<MaterialRefusal> saveMaterial(const MaterialSave& request, int* newId) {
    const MaterialFields f = trimmed(request.fields);
    // Checks run in a fixed order — name, price, unit, class — and the first failure is returned
    // with its field. An empty name with a bad price reports only the name. An empty price fails
    // ParseNumber and gets the price message.
    if (f.name.isEmpty())
        return MaterialRefusal{MaterialField::Name, QStringLiteral("必须输入【材料简称】！")};
    const std::optional<double> price = platform::ParseNumber(f.price);
    if (!price)
        return MaterialRefusal{MaterialField::Price, QStringLiteral("必须输入【价格】！")};
    if (f.unit.isEmpty())
        return MaterialRefusal{MaterialField::Unit, QStringLiteral("必须输入【单位】！")};
    if (request.classId < 0)
        return MaterialRefusal{MaterialField::Class, QStringLiteral("必须选择【原材料分类】！")};

    // The duplicate check and the write share one transaction; a refusal or a throw leaves before
    // commit.
    platform::Transaction tx(db());
    if (materialNameUsed(f.name, request.addMode ? 0 : request.recordId))
        return MaterialRefusal{MaterialField::Name, QStringLiteral("【材料简称】已经使用，请重新输入！")};
    using platform::textValue;
    int id = request.recordId;
    if (request.addMode) {
        // Class rows and materials share the key range.
        id = core::GetNextId(QStringLiteral("cqmaterial"), QStringLiteral("FItemID")).toInt();
        // FIndex is numbered within the chosen class only, so each class keeps its own order,
        // which the list's classOrder sorts on.
        const int index = core::GetNextId(QStringLiteral("cqmaterial"), QStringLiteral("FIndex"),
                                          QStringLiteral("FParentID=?"), {request.classId})
                              .toInt();
        // FHide is written as 0, so the new material passes the list filter.
        db().execute(QStringLiteral("INSERT INTO cqmaterial(FItemID,FParentID,FName,FAllName,FEngName,FMidu,"
                                    "FUnit,FPrice,FMemo,FHide,FIndex) VALUES(?,?,?,?,?,?,?,?,?,0,?)"),
                     {id, request.classId, textValue(f.name), textValue(f.allName), textValue(f.engName),
                      textValue(f.midu), textValue(f.unit), *price, textValue(f.memo), index});
    } else {
        // The update also moves the material to the selected class. FParentID<>0 keeps a class row
        // from being overwritten.
        const int n = db().execute(
            QStringLiteral("UPDATE cqmaterial SET FName=?, FAllName=?, FEngName=?, FMidu=?, FUnit=?, FPrice=?, "
                           "FMemo=?, FParentID=? WHERE FItemID=? AND FParentID<>0"),
            {textValue(f.name), textValue(f.allName), textValue(f.engName), textValue(f.midu),
             textValue(f.unit), *price, textValue(f.memo), request.classId, request.recordId});
        // Any affected-row count other than 1, such as 0 for a missing or class id, throws before
        // commit.
        if (n != 1)
            throw platform::SqlError(QStringLiteral("原材料不存在（FItemID=%1）").arg(request.recordId));
    }
    tx.commit();
    // newId is written only on success; in edit mode it receives the unchanged record id.
    if (newId)
        *newId = id;
    return std::nullopt;
}

std::optional<MaterialFields> loadMaterial(int itemId) {
    QSqlQuery q = db().query(QStringLiteral("SELECT FName,FPrice,FUnit,FEngName,FMidu,FAllName,FMemo "
                                            "FROM cqmaterial WHERE FItemID=? AND FParentID<>0"),
                             {itemId});
    // No row, including a class id, gives nullopt.
    if (!q.next())
        return std::nullopt;
    MaterialFields f;
    QString* out[] = {&f.name, &f.price, &f.unit, &f.engName, &f.midu, &f.allName, &f.memo};
    // The seven targets follow the SELECT's column order.
    for (int i = 0; i < 7; ++i)
        *out[i] = core::VariantText(q.value(i));
    return f;
}

int materialClass(int itemId) {
    // Reads FParentID of a material row; class rows are excluded by the filter.
    return db().scalar(QStringLiteral("SELECT FParentID FROM cqmaterial WHERE FItemID=? AND FParentID<>0"),
                       {itemId})
        .toInt();
}

PriceChange changeMaterialPrice(int itemId, const QString& typed, const QString& user, const QDateTime& when) {
    PriceChange change;
    platform::Transaction tx(db());
    QSqlQuery q = db().query(QStringLiteral("SELECT FPrice, FName FROM cqmaterial WHERE FItemID=? AND FParentID<>0"),
                             {itemId});
    if (!q.next()) {
        change.result = PriceChangeResult::NoMaterial;
        return change;
    }
    const QVariant stored = q.value(0);
    const QString name = core::TrimKey(q.value(1).toString());
    // The old price is captured before any check, so every result after NoMaterial carries it.
    change.oldPrice = core::VariantText(stored);
    // A blank entry and a negative number both end as Refused, with nothing written.
    if (typed.trimmed().isEmpty()) {
        change.result = PriceChangeResult::Refused;
        return change;
    }
    const std::optional<double> price = platform::ParseNumber(typed);
    if (!price) {
        change.result = PriceChangeResult::NotANumber;
        return change;
    }
    if (*price < 0) {
        change.result = PriceChangeResult::Refused;
        return change;
    }
    change.newPrice = *price;
    // A null stored price always counts as a change. If stored 12.5 and "12.50" parses to 12.5,
    // the result is Unchanged and nothing is written.
    if (!stored.isNull() && stored.toDouble() == *price) {
        change.result = PriceChangeResult::Unchanged;
        return change;
    }
    // The row was already confirmed as a material by the SELECT above, in the same transaction.
    db().execute(QStringLiteral("UPDATE cqmaterial SET FPrice=? WHERE FItemID=?"), {*price, itemId});
    const QString key = core::GetNextId(QStringLiteral("cqchangeprice"), QStringLiteral("finterid"));
    // The log keeps the typed text as the new price, not the parsed number, and the time as
    // formatted text.
    db().execute(QStringLiteral("INSERT INTO cqchangeprice(finterid,ftime,fuser,fmatname,foldprice,fnewprice) "
                                "VALUES(?,?,?,?,?,?)"),
                 {key.toLongLong(), when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                  platform::textValue(user), platform::textValue(name), platform::textValue(change.oldPrice),
                  platform::textValue(typed)});
    tx.commit();
    change.result = PriceChangeResult::Changed;
    return change;
}

bool deleteMaterialIfUnused(int itemId) {
    platform::Transaction tx(db());
    // The relation table is what the original guard counted; the consumption
    // table is what structure costs read, so a material used there stays too.
    if (db().exists(QStringLiteral("SELECT 1 FROM cqrelate WHERE FMaterialID=? LIMIT 1"), {itemId}) ||
        db().exists(QStringLiteral("SELECT 1 FROM cqconsume WHERE FMaterialID=? LIMIT 1"), {itemId}))
        return false;
    db().execute(QStringLiteral("DELETE FROM cqmaterial WHERE FItemID=? AND FParentID<>0"), {itemId});
    tx.commit();
    return true;
}

QList<QStringList> changeLogRows() {
    QList<QStringList> rows;
    // Rows come newest first by finterid, six columns each in the SELECT's order, each turned to
    // trimmed text.
    QSqlQuery q = db().query(QStringLiteral("SELECT finterid,ftime,fmatname,foldprice,fnewprice,fuser "
                                            "FROM cqchangeprice ORDER BY finterid DESC"));
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < 6; ++i)
            row << core::VariantText(q.value(i)).trimmed();
        rows << row;
    }
    return rows;
}

void clearChangeLog() {
    // Removes every log row without any condition.
    db().execute(QStringLiteral("DELETE FROM cqchangeprice"));
}

}  // namespace masterdata
